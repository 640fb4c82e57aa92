// Transfers paid: for one company, the payments of transfers made to property
// owners in a period. Each transfer payment prints one line (sale, property,
// installment out of the count, the owner or the payment date, the
// transfer's status and due date, what the buyer paid of the installment,
// transfer amount, amount paid, interest plus fine, discount and net amount)
// and under it one line per property of the sale. Rows are grouped by owner
// (pTipoQuebra 0) or by payment date (1); each group closes with its totals
// and the report with the totals of the period. pRecebidas 0 lists only the
// installments the buyer has paid something of; 1 lists all.
//
// A payment is identified by owner, sale, installment and payment number, so
// two payments of one installment on one day are two lines. Owners are
// grouped by code: two owners of one name are two groups. A group shows its
// header before its first printed line and closes after its last; a group
// none of whose rows print shows nothing. A grouping or receipt filter other
// than 0 or 1 is refused before any query.
#pragma once

#include <string>
#include <vector>

#include "common/GroupBreak.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_transfers_paid {

struct TMapperBaixasRepasses : host::MapperBase {
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOPARCELA{this, "CODIGOPARCELA"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
  host::MappedField QTDPARCELA{this, "QTDPARCELA"};
  host::MappedField VALORBAIXA{this, "VALORBAIXA"};
  host::MappedField DATABAIXA{this, "DATABAIXA"};
  host::MappedField VALORJURO{this, "VALORJURO"};
  host::MappedField VALORMULTA{this, "VALORMULTA"};
  host::MappedField VALORDESCONTO{this, "VALORDESCONTO"};
  host::MappedField SITUACAOREPASSE{this, "SITUACAOREPASSE"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField VALORREPASSE{this, "VALORREPASSE"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField VALORPARCELA{this, "VALORPARCELA"};
  host::MappedField VALORRECEBIDO{this, "VALORRECEBIDO"};
  host::MappedField SITUACAOPARCELA{this, "SITUACAOPARCELA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField NRENDERECO{this, "NRENDERECO"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField ENDERECO1{this, "ENDERECO1"};
  host::MappedField COMPLEMENTO{this, "COMPLEMENTO"};
  host::MappedField ENDERECO2{this, "ENDERECO2"};
  host::MappedField NOME_PROPRIETARIO{this, "NOME_PROPRIETARIO"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
};

class TRptTransfersPaid : public host::TnrwBaseDll {
 public:
  explicit TRptTransfersPaid(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  // A payment line: the owner, sale, installment and payment it shows.
  struct TPagamento {
    int proprietario = 0, venda = 0, parcela = 0, baixa = 0;
    bool operator==(const TPagamento&) const = default;
  };

  void Publicar(const std::string& key, const std::string& text);
  void LerParametros();
  void PublicarTitulo();
  std::string CampoQuebra() const;
  std::string MontarSQL() const;
  void AbrirConsulta();
  void DefinirOrdenacao();
  void PublicarEmpresa();
  bool Imprime();
  void ImprimirCabecalhoGrupo();
  void ImprimirTotalGrupo();
  void ImprimirParcela();
  void ImprimirImovelExtra();
  void SomarTotais();
  void ZerarTotaisGrupo();
  void ImprimirTotalPeriodo();
  std::string DescricaoImovel();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);

  host::TnClientDataSetPtr FCdsBaixasRepasses;
  host::TDateTime FParDataInicial = 0;
  host::TDateTime FParDataFinal = 0;
  int FParCodigoEscrit = 0;
  int FParTipoQuebra = 0;
  int FParRecebidas = 0;
  std::string FParCodigoProprietario;
  TMapperBaixasRepasses* FMapperBaixasRepasses = nullptr;
  double FTotalDesconto = 0, FTotalJuroMulta = 0, FTotalValorPago = 0, FTotalTotal = 0;
  double FTotalPeriodoDesconto = 0, FTotalPeriodoJuroMulta = 0, FTotalPeriodoValorPago = 0, FTotalPeriodoTotal = 0;
  report_common::TQuebraGrupo FQuebra;
};

}  // namespace rpt_transfers_paid
