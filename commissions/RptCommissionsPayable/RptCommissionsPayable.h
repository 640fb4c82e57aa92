// Commissions payable: the open and partly paid commission installments of
// property sales, one line per installment with its listing agent, broker,
// status, due date, amount and balance, and under it one line per responsible
// owner of the property. Rows are grouped by due date (pTipoQuebra 0) or by
// listing agent (1), each group closes with a subtotal and the report with a
// grand total; pQuebraEmpresa 1 starts a new page for each company.
//
// An installment listed on several owner lines counts once in the totals.
// Every group that printed a line closes with its subtotal, whatever its
// amounts add up to.
#pragma once

#include <string>
#include <vector>

#include "common/CompanyHeader.h"
#include "common/GroupBreak.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_commissions_payable {

struct TMapComissPag : host::MapperBase {
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField CODIGOPESSOAFINAng{this, "CODIGOPESSOAFINAng"};
  host::MappedField NOMEAng{this, "NOMEAng"};
  host::MappedField CODIGOCORRETOR{this, "CODIGOCORRETOR"};
  host::MappedField NOMECorretor{this, "NOMECorretor"};
  host::MappedField CODIGOPESSOAFINProp{this, "CODIGOPESSOAFINProp"};
  host::MappedField NOMEProp{this, "NOMEProp"};
  host::MappedField CODIGOCOMISSAOPAG{this, "CODIGOCOMISSAOPAG"};
  host::MappedField SITUACAODOC{this, "SITUACAODOC"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField VALORCOMISSAO{this, "VALORCOMISSAO"};
  host::MappedField PARCELAS{this, "PARCELAS"};
  host::MappedField SALDOPAGAR{this, "SALDOPAGAR"};
  host::MappedField DSIMOVEL{this, "DSIMOVEL"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
};

class TRptCommissionsPayable : public host::TnrwBaseDll {
 public:
  explicit TRptCommissionsPayable(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  TMapComissPag& Mapper() { return FCdsComissaoPagar->Mapper<TMapComissPag>(); }
  void Publicar(const std::string& key, const std::string& text);

  void LerParametros();
  void PublicarTitulo();
  std::string MontarSQL() const;
  void DefinirOrdenacao();
  void PublicarEmpresa();
  void PublicarValoresLinha();
  std::string ChaveGrupo();
  void ImprimirCabecalhoGrupo();
  void ImprimirCabecalhoParcela();
  void FecharParcela();
  void SomarTotaisGrupo();
  void ImprimirTotalGrupo();
  void ImprimirTotalGeral();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);

  double FTotalComissao = 0;
  double FTotalPagar = 0;
  double FTotalGeralComissao = 0;
  double FTotalGeralPagar = 0;
  int FTipoQuebra = 0;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  host::TDateTime FDataInicial = 0;
  host::TDateTime FDataFinal = 0;
  host::TnClientDataSetPtr FCdsComissaoPagar;
  std::string FAngariador;
  std::string FCorretor;
  std::string FCodigoEscrit;

  // The walk's state: the installment of the previous row (company, sale,
  // number), whether an installment awaits its closing section, and the
  // company and group breaks.
  int FOldCodigoEscrit = 0;
  int FOldCodigoVenda = 0;
  int FOldCodigoComissaoPag = 0;
  bool FParcelaAberta = false;
  report_common::TCabecalhoEmpresa FCabecalhoEmpresa;
  report_common::TQuebraGrupo FQuebra;
};

}  // namespace rpt_commissions_payable
