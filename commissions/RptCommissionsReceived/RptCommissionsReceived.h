// Commissions received: the receipts of sale commissions collected in a
// period. Each receipt of a commission installment prints one line (sale,
// responsible owner, installment out of the count, status, due date and
// amount, the listing agent or the receipt date, amount received, discount,
// interest plus fine and net amount) and under it one line per property and
// owner. Rows are grouped by listing agent (pTipoQuebra 1) or by receipt
// date (2); each group closes with its totals and the report with the totals
// of the period. pQuebraEmpresa 1 starts a new page for each company.
//
// A receipt is identified by company, sale, installment and receipt number:
// its property and owner lines count once. Every group closes on its key
// change, whatever its receipts add up to. A grouping other than 1 or 2 and
// an initial date after the final one are refused before any query.
#pragma once

#include <string>
#include <vector>

#include "common/CompanyHeader.h"
#include "common/GroupBreak.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_commissions_received {

struct TMapperComissoesRecebidas : host::MapperBase {
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOCOMISSAOREC{this, "CODIGOCOMISSAOREC"};
  host::MappedField SITUACAODOC{this, "SITUACAODOC"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField VALOR{this, "VALOR"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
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
  host::MappedField QTDPARCELA{this, "QTDPARCELA"};
  host::MappedField CODIGOPESSOAANGARIADOR{this, "CODIGOPESSOAANGARIADOR"};
  host::MappedField NOMEPESSOAANGARIADOR{this, "NOMEPESSOAANGARIADOR"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
};

class TRptCommissionsReceived : public host::TnrwBaseDll {
 public:
  explicit TRptCommissionsReceived(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  // A receipt line: the company, sale, installment and receipt it shows.
  struct TRecebimento {
    int escrit = 0, venda = 0, parcela = 0, baixa = 0;
    bool operator==(const TRecebimento&) const = default;
  };

  void Publicar(const std::string& key, const std::string& text);
  void LerParametros();
  std::string CampoQuebra() const;
  std::string MontarOrdenacao() const;
  std::string MontarSQL() const;
  void AbrirConsulta();
  void PublicarEmpresa();
  void ImprimirCabecalhoGrupo();
  void ImprimirTotalGrupo();
  void ImprimirParcela();
  void ImprimirImovel();
  void SomarTotais();
  void ZerarTotaisGrupo();
  void ImprimirTotalPeriodo();
  double ValorLiquido();
  std::string DescricaoImovel();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);

  host::TnClientDataSetPtr FCdsComissoesRecebidas;
  TMapperComissoesRecebidas* FMapperComissoesRecebidas = nullptr;
  int FParTipoQuebra = 0;
  std::string FParCodigoPessoaAngariador;
  std::string FParCodigoEscrit;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  host::TDateTime FParDataInicial = 0;
  host::TDateTime FParDataFinal = 0;
  double FTotalValorRecebido = 0;
  double FTotalDesconto = 0;
  double FTotalJuroMulta = 0;
  double FTotalGeral = 0;
  double FTotalPeriodoValorRecebido = 0;
  double FTotalPeriodoDesconto = 0;
  double FTotalPeriodoJuroMulta = 0;
  double FTotalPeriodoGeral = 0;
  report_common::TCabecalhoEmpresa FCabecalhoEmpresa;
  report_common::TQuebraGrupo FQuebra;
};

}  // namespace rpt_commissions_received
