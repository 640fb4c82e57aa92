// RptDeedControl: the deeds registered for the properties sold by one company
// in a period of sale dates.
//
// One line per sale and property: the sale code (on the first line of each
// sale only), the responsible owner, the property with its address and
// development, and side by side the registry data (notary office, book and
// page, date) of the purchase deed (type 0) and of its registration (type 1).
// It can be restricted to developments and to sales; both deed types obey the
// same filters.
//
// A property with several responsible owners shows the one with the lowest
// person code, on one line.
#pragma once

#include <string>
#include <vector>

#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_deed_control {

// The deeds query: one row per deed of a sold property.
struct TMapperRel : host::MapperBase {
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField TIPOESCRITURA{this, "TIPOESCRITURA"};
  host::MappedField OFICIO{this, "OFICIO"};
  host::MappedField LIVRO{this, "LIVRO"};
  host::MappedField FOLHA{this, "FOLHA"};
  host::MappedField DATA{this, "DATA"};
  host::MappedField DSIMOVEL{this, "DSIMOVEL"};
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField CODIGOPESSOAPROPRIETARIO{this, "CODIGOPESSOAPROPRIETARIO"};
  host::MappedField NOMEPESSOAPROPRIETARIO{this, "NOMEPESSOAPROPRIETARIO"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
};

class TRptDeedControl : public host::TnrwBaseDll {
 public:
  explicit TRptDeedControl(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  void LerParametros();
  std::string MontarSQL() const;
  std::string MontarConsulta() const;
  void ImprimirEscrituras();
  void Publicar(const std::string& key, const std::string& text);

  int FParCodigoEscrit = 0;
  host::TDateTime FParDataInicial = 0;
  host::TDateTime FParDataFinal = 0;
  std::string FParEmpreendimento;
  std::string FParCodigoVenda;
  host::TnClientDataSetPtr FCdsEscrituras;
  TMapperRel* FMapEscrituras = nullptr;  // owned by FCdsEscrituras
};

}  // namespace rpt_deed_control
