// What the purchase-and-sale contract and the brokerage contract share: their
// parameters, the sales they print, the properties and sellers of those sales
// with their qualification texts, the sale-date keys and the party slots.
//
// A contract names its parties in numbered slots of the layout (pDadosVendedor1
// … pDadosVendedor5, say). A sale with more parties of a kind than the contract
// has slots for is refused, naming the sale and the kind of party: a contract
// that silently leaves out a buyer or a property is worse than none. Parties
// come in a fixed order: properties by code, sellers by share then code, buyers
// by share (largest first) then code, guarantors by code.
//
// Every address of a party is its default one (PADRAO = 1), so that a person
// with two addresses still fills one slot; a party without one is printed with
// empty address pieces.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/data/dataset.h"
#include "host/data/mapper.h"
#include "host/runtime/datetime.h"
#include "host/runtime/variant.h"

namespace host {
class TnrwBaseDll;
class TnpqPowerParam;
}  // namespace host

namespace report_common {

// The parameters of a contract. Ler reads them (empty or invalid numbers and
// dates are 0, texts trimmed) and publishes pDescricaoQtdVias, the number of
// copies in words within parentheses, and the witnesses as the user typed
// them (pTestemunha1, pCPFTestemunha1, pTestemunha2, pCPFTestemunha2), since
// the layout prints only published values.
struct TParametrosContrato {
  host::TDateTime FDataInicial = 0;
  host::TDateTime FDataFinal = 0;
  int FCodigoEscrit = 0;
  int FQtdVias = 0;
  std::string FTestemunha1, FCPFTestemunha1, FTestemunha2, FCPFTestemunha2;
  std::string FCodigoVenda, FCodigoProprietario, FCodigoComprador, FCodigoImovel;

  void Ler(host::TnrwBaseDll& report);
  // The witnesses' block prints when one witness has both a name and a CPF.
  bool ImprimeTestemunhas() const;
};

// The conditions that follow the fixed start of a contract's sales query
// ("… WHERE V.CODIGOESCRIT = :pCodigoEscrit AND V.DATACANCELAMENTO IS NULL
// AND V.TIPOVENDA = :pTipoVenda "), the ORDER BY by sale code included, with
// the values of its named parameters in order of first appearance. Each sale
// date bound applies on its own when only one is given.
struct TFiltroVendas {
  std::string sql;
  host::Variant params;
};
TFiltroVendas MontarFiltroVendas(const TParametrosContrato& p);

// The properties of every sale of the office (parameter :pCodigoEscrit), with
// registry data, areas and the county of the registry office.
extern const char* const kSqlImoveisContrato;
// The sellers of every sale of the office, with nationality, profession and
// default address.
extern const char* const kSqlVendedoresContrato;

struct TnMapperImovel : host::MapperBase {
  host::MappedField CodigoImovel{this, "CodigoImovel"};
  host::MappedField CodigoVenda{this, "CodigoVenda"};
  host::MappedField CodigoEscrit{this, "CodigoEscrit"};
  host::MappedField ValorVenda{this, "ValorVenda"};
  host::MappedField DsTipoImovel{this, "DsTipoImovel"};
  host::MappedField Complemento{this, "Complemento"};
  host::MappedField Livro{this, "Livro"};
  host::MappedField Folha{this, "Folha"};
  host::MappedField Matricula{this, "Matricula"};
  host::MappedField TotalMConstruido{this, "TotalMConstruido"};
  host::MappedField TotalMQuadrado{this, "TotalMQuadrado"};
  host::MappedField AreaUtil{this, "AreaUtil"};
  host::MappedField NomeCartorio{this, "NomeCartorio"};
  host::MappedField NomeMunicipio{this, "NomeMunicipio"};
  host::MappedField SiglaEstado{this, "SiglaEstado"};
};

struct TnMapperVendedores : host::MapperBase {
  host::MappedField CodigoPessoaFin{this, "CodigoPessoaFin"};
  host::MappedField Nome{this, "Nome"};
  host::MappedField TipoInscFederal{this, "TipoInscFederal"};
  host::MappedField InscFederal{this, "InscFederal"};
  host::MappedField DsNacionalidade{this, "DsNacionalidade"};
  host::MappedField DsProfissao{this, "DsProfissao"};
  host::MappedField Valor{this, "Valor"};
  host::MappedField DsTipoLogradoro{this, "DsTipoLogradoro"};
  host::MappedField NomeLogradoro{this, "NomeLogradoro"};
  host::MappedField NomeBairro{this, "NomeBairro"};
  host::MappedField CEP{this, "CEP"};
  host::MappedField NomeMunicipio{this, "NomeMunicipio"};
  host::MappedField SiglaEstado{this, "SiglaEstado"};
};

// Person kinds of TipoInscFederal.
constexpr int kPessoaFisica = 1;
constexpr int kPessoaJuridica = 2;

// "Apartamento, devidamente registrado ás folha(s) 203, do Livro 2-RG, …m²".
std::string DescricaoImovel(const TnMapperImovel& m);
// The seller's qualification: individual, company, or empty for another kind.
std::string QualificacaoVendedor(const TnMapperVendedores& m);

// pDataVenda (the date's text), pDiaVenda (day without leading zero),
// pMesVenda (month name) and pAnoVenda (four digits).
void PublicarDataVenda(host::TnpqPowerParam* params, const host::MappedField& data_venda);

// One key of a party slot: the key is the prefix followed by the slot number;
// a joined value ends with "; " in every slot but the last filled one, so that
// the layout may run the slots together as one list.
struct TChaveSlot {
  std::string prefixo;
  std::function<std::string()> valor;  // read on the party's row
  bool juntar = false;
};

// The parties of one kind of every sale of the office, indexed on
// "CODIGOESCRIT;CODIGOVENDA" so that each sale's parties are one range.
class TPartesContrato {
 public:
  // kind names the party in the plural for the refusal ("compradores").
  TPartesContrato(host::TnClientDataSet* partes, int limite, std::string tipo);

  // The number of parties of the sale; raises Exception naming the sale and
  // the kind when there are more than the slots.
  int Verificar(int codigo_escrit, int codigo_venda);

  // Publishes the sale's parties in slots 1 … limit and empties the slots
  // left over, so that nothing of a previous contract survives.
  void Publicar(host::TnpqPowerParam* params, int codigo_escrit, int codigo_venda,
                const std::vector<TChaveSlot>& chaves);

  int Limite() const { return limite_; }

 private:
  void Restringir(int codigo_escrit, int codigo_venda);
  host::TnClientDataSet* partes_;
  int limite_;
  std::string tipo_;
};

}  // namespace report_common
