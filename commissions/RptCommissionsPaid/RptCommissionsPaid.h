// Commissions paid: the payments of sale commissions made in a period. Each
// payment of a commission installment prints one line (sale, responsible
// owner, installment out of the count, status, due date and amount, the
// listing agent and broker or the payment date, amount paid, discount,
// interest plus fine and net amount) and under it one line per property and
// owner. Rows are grouped by payment date (pTipoQuebra 0) or by listing
// agent (1); each group closes with its totals and the report with the
// totals of the period. pQuebraEmpresa 1 starts a new page for each company.
//
// A payment is identified by company, sale, installment and payment number:
// two payments of one installment are two lines and both count; the owner
// and property lines of one payment count once. Every group that printed a
// line closes, whatever its amounts add up to. A grouping other than 0 or 1
// and an initial date after the final one are refused before any query.
#pragma once

#include <string>
#include <vector>

#include "common/CompanyHeader.h"
#include "common/GroupBreak.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_commissions_paid {

struct TMapperBaixasComissoes : host::MapperBase {
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOCOMISSAOPAG{this, "CODIGOCOMISSAOPAG"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
  host::MappedField SITUACAODOC{this, "SITUACAODOC"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField VALORCOMISSAO{this, "VALORCOMISSAO"};
  host::MappedField DATABAIXA{this, "DATABAIXA"};
  host::MappedField VALORBAIXA{this, "VALORBAIXA"};
  host::MappedField VALORJURO{this, "VALORJURO"};
  host::MappedField VALORMULTA{this, "VALORMULTA"};
  host::MappedField VALORDESCONTO{this, "VALORDESCONTO"};
  host::MappedField CODIGOPESSOAPROPRIETARIO{this, "CODIGOPESSOAPROPRIETARIO"};
  host::MappedField NOMEPESSOAPROPRIETARIO{this, "NOMEPESSOAPROPRIETARIO"};
  host::MappedField DESCRTIPOIMOVEL{this, "DESCRTIPOIMOVEL"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField NRENDERECO{this, "NRENDERECO"};
  host::MappedField COMPLEMENTO{this, "COMPLEMENTO"};
  host::MappedField ENDERECO2{this, "ENDERECO2"};
  host::MappedField ENDERECO1{this, "ENDERECO1"};
  host::MappedField CODIGOPESSOAANGARIADOR{this, "CODIGOPESSOAANGARIADOR"};
  host::MappedField NOMEPESSOAANGARIADOR{this, "NOMEPESSOAANGARIADOR"};
  host::MappedField CODIGOCORRETOR{this, "CODIGOCORRETOR"};
  host::MappedField NOMEPESSOACORRETOR{this, "NOMEPESSOACORRETOR"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField NROPARCELAS{this, "NROPARCELAS"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
};

class TRptCommissionsPaid : public host::TnrwBaseDll {
 public:
  explicit TRptCommissionsPaid(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  // A payment line: the company, sale, installment and payment it shows.
  struct TPagamento {
    int escrit = 0, venda = 0, parcela = 0, baixa = 0;
    bool operator==(const TPagamento&) const = default;
  };

  void Publicar(const std::string& key, const std::string& text);
  void LerParametros();
  std::string CampoQuebra() const;
  std::string MontarOrdenacao() const;
  std::string MontarSQL() const;
  void AbrirConsulta();
  void PublicarEmpresa();
  void ImprimirCabecalhoGrupo();
  void FecharGrupo();
  void ImprimirParcela();
  void ImprimirImovel();
  void SomarTotais();
  void ZerarTotaisGrupo();
  void ImprimirTotalPeriodo();
  double ValorLiquido();
  std::string DescricaoImovel();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);

  host::TnClientDataSetPtr FCdsBaixasComissoes;
  host::TDateTime FParDataInicial = 0;
  host::TDateTime FParDataFinal = 0;
  int FParTipoQuebra = 0;
  std::string FParCodigoPessoaAngariadorIncl;
  std::string FParCodigoCorretorIncl;
  std::string FParCodigoEscrit;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  TMapperBaixasComissoes* FMapperBaixasComissoes = nullptr;
  double FTotalValorPago = 0;
  double FTotalDesconto = 0;
  double FTotalJuroMulta = 0;
  double FTotalGeral = 0;
  double FTotalPeriodoValorPago = 0;
  double FTotalPeriodoDesconto = 0;
  double FTotalPeriodoJuroMulta = 0;
  double FTotalPeriodoGeral = 0;
  report_common::TCabecalhoEmpresa FCabecalhoEmpresa;
  report_common::TQuebraGrupo FQuebra;
};

}  // namespace rpt_commissions_paid
