// RptPropertyTaxHistory: the municipal property tax (IPTU) of an office's
// properties over up to eight consecutive years, side by side.
//
// One line per property that has a tax row in the years (development, code,
// structure, complement and one amount per year column), then the total of
// each year. Column i (1 to 8) holds the year final − 8 + i, so the final year
// is always the last column; columns before the initial year stay blank.
//
// What the layout receives:
//   page header   pDescrEscrit, pInscrFedEscrit; R1..R8 the year captions
//   8             one property: R9 development, R10 property, R11 structure,
//                 R12 complement, R13..R20 the amounts of the eight columns
//   9             the totals line: R13..R20
//
// While the form is open the property picker offers only the properties of
// the developments already chosen (FiltrarImoveisPorEmpreendimento).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_property_tax_history {

// One tax amount: a property in a year.
struct TnMapperIptu : host::MapperBase {
  host::MappedField CodigoImovel{this, "CodigoImovel"};
  host::MappedField AnoIptu{this, "AnoIptu"};
  host::MappedField ValorIptu{this, "ValorIptu"};
};

// One property with at least one tax row in the years.
struct TnMapperImovel : host::MapperBase {
  host::MappedField CodigoImovel{this, "CodigoImovel"};
  host::MappedField CodigoEmpreend{this, "CodigoEmpreend"};
  host::MappedField NomeEmpre{this, "NomeEmpre"};
  host::MappedField DescrEstrutura{this, "DescrEstrutura"};
  host::MappedField Complemento{this, "Complemento"};
};

// Ordering of the properties (pOrdenar).
enum class TnOrdenar : std::uint8_t { orEmpreendimento = 0, orImovel = 1 };

class TRptPropertyTaxHistory : public host::TnrwBaseDll {
 public:
  explicit TRptPropertyTaxHistory(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  // Hands the property picker its filter (FiltrarImoveisPorEmpreendimento).
  void DepoisConfigurar(host::TObject* parent) override;

  // The property picker's filter: with a company and developments chosen, the
  // filter text is narrowed to the properties of those developments of that
  // company; otherwise it is left as it is.
  void FiltrarImoveisPorEmpreendimento(host::TObject* sender, std::string& filtro);

 private:
  static void FiltroImoveis(host::TnrwReport* report, std::string& filtro);
  void LerParametros();
  void ValidarAno(const char* parametro, int ano);
  std::string Condicoes() const;
  void AbrirConsultas();
  void PublicarCabecalho();
  void ImprimirImovel();
  void ImprimirTotais();
  // The value of column i (1 to 8) of a line: blank before the initial year.
  std::string ValorColuna(int coluna, double valor) const;

  host::TnClientDataSetPtr FCdsIptu;
  host::TnClientDataSetPtr FCdsImovel;
  TnMapperIptu* FIptu = nullptr;
  TnMapperImovel* FImovel = nullptr;
  std::array<double, 9> FArrayTotais{};  // entries 1 to 8
  int FProgresso = 0;
  int FProgressoTotal = 0;
  int FColunaValorIniciar = 0;
  int FAnoInicial = 0;
  int FAnoFinal = 0;
  int FCodigoEscrit = 0;
  TnOrdenar FOrdenar = TnOrdenar::orEmpreendimento;
  std::string FCodigoEmpreend;
  std::string FCodigoImovel;
};

}  // namespace rpt_property_tax_history
