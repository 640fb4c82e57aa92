// What the receipts an agency prints on the money of a sale have in common
// (commissions paid to listing agents, commissions collected, transfers paid
// to owners).
//
// Their main query starts with the receipt, the settlement and the agency
// (SelectEmpresaRecibo), joins the sale's properties with their type and
// responsible owner (JuncaoImoveisVenda) and the agency's default address
// (JuncaoEnderecoEmpresa). Both are LEFT joins: a sale without properties, a
// property without a type or owner, or an agency without a default address
// still prints its receipts, and no settlement drops out of a receipt's total.
// A sale without properties gives one row whose CODIGOIMOVEL is null.
//
// The agency is published once, from the first row (PublicarEmpresaRecibo):
// the image "LOGOEMPRESA", pNomeEmpresa, pInscricaoEstadual (the federal
// registration), pEnderecoEmpresa, pTelefone, pCidadeImobiliaria and
// pUFImobiliaria.
#pragma once

#include <string>

#include "host/data/mapper.h"

namespace host {
class TnrwReport;
}

namespace report_common {

// The contact types whose first value is the agency's phone: "0,1,2,3,4".
std::string ListaTiposContato();

// "select RB.CODIGOESCRIT ,RB.NUMERORECIBO ,<baixa>.DATABAIXA ,<baixa>.VALORBAIXA"
// and the agency's columns, ending with a blank: the receipt table is RB, the
// settlement table `baixa`, the agency E, its person PE and its address VE.
std::string SelectEmpresaRecibo(const std::string& baixa);

// The agency E and its person PE, for the settlement table `baixa`.
std::string JuncaoEmpresa(const std::string& baixa);

// The agency's default address PEE / VE.
std::string JuncaoEnderecoEmpresa();

// The sale V's properties VI, I with their type TI and the first responsible
// owner PPROP.
std::string JuncaoImoveisVenda();

struct TMapEmpresaRecibo : host::MapperBase {
  host::MappedField LOGO{this, "LOGO"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCFEDERALEMPRESA{this, "INSCFEDERALEMPRESA"};
  host::MappedField TELEFONEEMPRESA{this, "TELEFONEEMPRESA"};
  host::MappedField ENDERECO1{this, "ENDERECO1"};
  host::MappedField NRENDERECO{this, "NRENDERECO"};
  host::MappedField ENDERECO2{this, "ENDERECO2"};
  host::MappedField COMPLEMENTO{this, "COMPLEMENTO"};
  host::MappedField NOMEMUNICIPIO{this, "NOMEMUNICIPIO"};
  host::MappedField SIGLAESTADO{this, "SIGLAESTADO"};
};

// Publishes the agency of the current row.
void PublicarEmpresaRecibo(host::TnrwReport* report, host::TnClientDataSet& rows);

// Blank lines that fill a receipt of `eventos` lines up to ten; at least one.
int LinhasEmBranco(int eventos);

}  // namespace report_common
