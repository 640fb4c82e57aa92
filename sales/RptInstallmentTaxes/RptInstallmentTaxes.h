// RptInstallmentTaxes: the revenue of each property sold from the installment
// payments received in a range of months, and the taxes due on it: the RET
// single tax for developments that adopted the special regime, PIS and COFINS
// for the others.
//
// Receipts are the settlements of the sale's installments; which surcharges
// and discounts count as revenue follows the bookkeeping options. A sale's
// receipts are split over its properties in proportion to each property's
// value in the sale. Synthetic (pTipoRelatorio 1): one line per development;
// analytic (2): one line per property and RET rate, grouped by development,
// with a subtotal each. Grand totals close the report; pQuebraEmpresa 1 gives
// each company pages of its own.
//
// The report class bears the name of the sales-by-period class; the two live
// in separate libraries and namespaces.
//
// What the layout receives:
//   page header   pNomeEmpresa, pInscrFederalEmpresa, pPeriodoInicialExibir,
//                 pPeriodoFinalExibir
//   8             synthetic column headers (at the start and after every
//                 company page break)
//   14, 10        analytic: the development (pNomeEmpreend), its column headers
//   9             a line: R1 development or property, R2 sale value, R3
//                 receipts, R4 RET, R5 PIS, R6 COFINS; analytic R7 sale and R8
//                 its date on the sale's first row under a development header
//   13, 11        analytic development subtotal (pDescrTotal "Total") and a
//                 separator; 13 also the grand total ("Total Geral" analytic,
//                 "Total" synthetic)
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "common/CompanyHeader.h"
#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_installment_taxes {

// The bookkeeping options: 1 = the component counts as revenue.
struct TnMapperEfd : host::MapperBase {
  host::MappedField VALORDESCONTOEFD{this, "VALORDESCONTOEFD"};
  host::MappedField VALORMULTAEFD{this, "VALORMULTAEFD"};
  host::MappedField VALORJUROEFD{this, "VALORJUROEFD"};
  host::MappedField VALORACRESCIMOEFD{this, "VALORACRESCIMOEFD"};
  host::MappedField OPCAOSISTEMA{this, "OPCAOSISTEMA"};
};

// One company, sale, property and RET rate with the sale's receipts at that rate.
struct TMapperParcela : host::MapperBase {
  host::MappedField DATAVENDA{this, "DATAVENDA"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField ENDERECO1{this, "ENDERECO1"};
  host::MappedField ENDERECO2{this, "ENDERECO2"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField RENDERECO{this, "RENDERECO"};
  host::MappedField VALORTOTALVENDA{this, "VALORTOTALVENDA"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCFEDERALEMPRESA{this, "INSCFEDERALEMPRESA"};
  host::MappedField TOTALPARCELASRECEB{this, "TOTALPARCELASRECEB"};
  host::MappedField VALORVENDA{this, "VALORVENDA"};
  host::MappedField ADESAORET{this, "ADESAORET"};
  host::MappedField ALIQRET{this, "ALIQRET"};
  host::MappedField ALIQPIS{this, "ALIQPIS"};
  host::MappedField ALIQCOFINS{this, "ALIQCOFINS"};
};

class TRptSalesByPeriod : public host::TnrwBaseDll {
 public:
  explicit TRptSalesByPeriod(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  std::vector<int> CriarListaSectionsTrocaCor() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  // A sale within its company, and a property within its sale.
  using TChaveVenda = std::tuple<int, int>;
  using TChaveImovel = std::tuple<int, int, int>;

  struct TTotais {
    double venda = 0, recebido = 0, ret = 0, pis = 0, cofins = 0;
  };

  void LerParametros();
  std::string MontarSQL() const;
  void PublicarEmpresa();
  void Percorrer();
  // Works out the share, the receipts and the taxes of the current row;
  // false when the sale has no value to split its receipts by.
  bool CalcularValores();
  std::string DescricaoImovel() const;
  void FecharEmpreendimento(int codigo, const std::string& nome, const TTotais& totais);
  void ImprimirTotalGeral();
  void PublicarTotais(const TTotais& totais);
  bool Analitico() const { return FParTipoRelatorio == 2; }
  TMapperParcela& Parcela() { return *FParcela; }
  void Publicar(const std::string& key, const std::string& text);

  int FParTipoRelatorio = 1;
  TTotais FTotalGeral;
  double FBaixaImovel = 0;
  double FValorRet = 0;
  double FValorPIS = 0;
  double FValorCOFINS = 0;
  host::TDateTime FParPeriodoInicial = 0;
  host::TDateTime FParPeriodoFinal = 0;
  std::string FParCodigoImovelIncl;
  std::string FParCodigoEmpreendIncl;
  std::string FParCodigoEscrit;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  host::TnClientDataSetPtr FCdsCfgEFD;
  host::TnClientDataSetPtr FCdsDados;
  TnMapperEfd* FCfgEfd = nullptr;
  TMapperParcela* FParcela = nullptr;
  report_common::TCabecalhoEmpresa FEmpresa;
};

}  // namespace rpt_installment_taxes
