// Commissions receivable: the open and partly received installments of the
// commissions the company is to receive for its sales, due in a window. Each
// installment prints one line (sale, responsible owner, installment out of
// the count, paying person or due date, status, amount and balance to
// receive) and under it one line per property and owner. Rows are grouped by
// paying person (pTipoQuebra 0) or by due date (1); each group closes with
// its totals and the report with the totals of the period. pQuebraEmpresa 1
// starts a new page for each company.
//
// An installment is identified by company, sale and number: its owner lines
// count once. A grouping other than 0 or 1 is refused before any query.
#pragma once

#include <string>
#include <vector>

#include "common/CompanyHeader.h"
#include "common/GroupBreak.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_commissions_receivable {

struct TMapperComissoesReceber : host::MapperBase {
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  // The parts of the property's description.
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField DSTIPOLOGRADORO{this, "DSTIPOLOGRADORO"};
  host::MappedField NOMELOGRADORO{this, "NOMELOGRADORO"};
  host::MappedField NRENDERECO{this, "NRENDERECO"};
  host::MappedField COMPLEND{this, "COMPLEND"};
  host::MappedField COMPLIMO{this, "COMPLIMO"};
  host::MappedField NOMEBAIRRO{this, "NOMEBAIRRO"};
  host::MappedField NOMEMUNICIPIO{this, "NOMEMUNICIPIO"};
  host::MappedField SIGLAESTADO{this, "SIGLAESTADO"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField CODIGOPROPRIETARIO{this, "CODIGOPROPRIETARIO"};
  host::MappedField NOMEPROPRIETARIO{this, "NOMEPROPRIETARIO"};
  host::MappedField CODIGOPESSOAPAG{this, "CODIGOPESSOAPAG"};
  host::MappedField NOMEPESSOAPAG{this, "NOMEPESSOAPAG"};
  host::MappedField QTDPARCELA{this, "QTDPARCELA"};
  host::MappedField CODIGOPARCELA{this, "CODIGOPARCELA"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField VALORPARCELA{this, "VALORPARCELA"};
  host::MappedField SITUACAODOC{this, "SITUACAODOC"};
  host::MappedField SALDORECEBER{this, "SALDORECEBER"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
};

class TRptCommissionsReceivable : public host::TnrwBaseDll {
 public:
  explicit TRptCommissionsReceivable(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  // An installment line: the company, sale and installment it shows.
  struct TParcela {
    int escrit = 0, venda = 0, parcela = 0;
    bool operator==(const TParcela&) const = default;
  };

  void Publicar(const std::string& key, const std::string& text);
  void LerParametros();
  void PublicarTitulo();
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
  void ImprimirTotalPeriodo();
  std::string DescricaoImovel();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);

  host::TnClientDataSetPtr FCdsComissoesReceber;
  host::TDateTime FParDataInicial = 0;
  host::TDateTime FParDataFinal = 0;
  int FParTipoQuebra = 0;
  std::string FParCodigoPessoa;
  std::string FParCodigoEscrit;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  TMapperComissoesReceber* FMapperComissoesReceber = nullptr;
  double FTotalValorParcela = 0;
  double FTotalSaldoAReceber = 0;
  double FTotalPeriodoValorParcela = 0;
  double FTotalPeriodoSaldoAReceber = 0;
  report_common::TCabecalhoEmpresa FCabecalhoEmpresa;
  report_common::TQuebraGrupo FQuebra;
};

}  // namespace rpt_commissions_receivable
