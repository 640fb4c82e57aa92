// RptDevelopmentSalesInstallments: the sale installments of one calendar
// year spread over its twelve months, per company, development and sale.
//
// Up to two reports in one run, each on pages of its own (pTipo, an
// inclusion expression over the types; empty = both):
//   0  "PREVISÃO DE RECEBIMENTOS": open and partly paid installments due in
//      the year, in the month of their due date, less what was settled of them
//   1  "CONTROLE DE RECEBIMENTOS": the settlements dated in the year, in
//      their month
// Only sales with a property in a development take part; a sale whose
// properties lie in two developments is shown under each of them.
//
// What the layout receives:
//   page header   pNomeEmpresa, pInscrFederalEmpresa, pTituloRelatorio
//   8, 9          the development (pEmpreendExibir), then its column captions
//   10            a sale: RVenda, RJan … RDez, RTotal
//   13            each property of the sale: pDescricao
//   11, 12        the development total (pTotal "Total", TJan … TDez,
//                 TTotal) and a separator; at the end the separator and the
//                 grand total of the type ("Total Geral")
// While a sale or development is being added up, its month keys hold the
// running sums as plain numbers; they are formatted just before printing.
#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "common/CompanyHeader.h"
#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_development_sales_installments {

// One installment (type 0) or settlement (type 1) of a sale in a development.
struct TMapperRel : host::MapperBase {
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField VALOR{this, "VALOR"};
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField MES{this, "MES"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
};

// One property of a sale.
struct TnMapperImovel : host::MapperBase {
  host::MappedField CodigoImovel{this, "CodigoImovel"};
  host::MappedField DSTpImovel{this, "DSTpImovel"};
  host::MappedField Complemento{this, "Complemento"};
  host::MappedField DescrEstrutura{this, "DescrEstrutura"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
};

class TRptDevelopmentSalesInstallments : public host::TnrwBaseDll {
 public:
  explicit TRptDevelopmentSalesInstallments(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;

 private:
  // A sale's line is one company, development and sale.
  using TChaveVenda = std::tuple<int, int, int>;

  void LerParametros();
  bool TipoIncluido(int tipo) const;
  void ImprimirTipoRelatorio();
  void AbrirConsultas();
  std::string MontarSQL() const;
  std::string MontarSQLImoveis() const;
  std::string Situacoes() const;
  std::string PeriodoSQL(const std::string& coluna) const;
  void PublicarCabecalho();

  void Percorrer();
  TChaveVenda ChaveVenda() const;
  void Somar(const std::string& chave, double valor);
  void ImprimirVenda();
  void ImprimirImoveisVenda(int empresa, int venda);
  void ImprimirTotalEmpreendimento();
  void ImprimirTotalGeral();
  void ZerarMesesVenda();
  void ZerarMesesEmpreendimento();
  void Publicar(const std::string& key, const std::string& text);

  int FTipoRelatorioImp = 0;
  std::string FTipoRelatorio;
  std::string FCompetencia;
  std::string FCodigoEmpreend;
  std::string FCodigoEscrit;
  host::TnClientDataSetPtr FCdsImovel;
  host::TnClientDataSetPtr FCds;
  TnMapperImovel* FMapImovel = nullptr;
  TMapperRel* FMapperRel = nullptr;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  int FAno = 0;
  report_common::TCabecalhoEmpresa FEmpresa;
  // Whether the current development has printed a sale: it then closes with
  // its total whatever the total adds up to.
  bool FEmpreendComVendas = false;
  std::array<double, 13> FTotalGeral{};  // months 1 to 12
};

}  // namespace rpt_development_sales_installments
