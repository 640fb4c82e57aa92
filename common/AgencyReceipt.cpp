/*
 * Builds the SQL pieces that the agency receipts share, and copies the agency's data into the
 * report's parameters. The select and join texts hard-code their aliases (RB, E, PE, PEE, VE, and
 * V for the sale), so a caller's query must use those names. PublicarEmpresaRecibo reads whatever
 * row is current in the caller's result set.
 */
#include "common/AgencyReceipt.h"

#include "host/data/services.h"
#include "host/report/report.h"
#include "host/runtime/convert.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"

namespace report_common {

using namespace host;

namespace {
// A receipt is filled with blank lines up to this many lines.
constexpr int kLinhasRecibo = 10;
}  // namespace

// Builds "0 1 2 3 4 ", trims the trailing blank and then turns each blank into a comma, so the IN
// list ends without an empty entry.
std::string ListaTiposContato() {
  std::string lista;
  for (int tipo = 0; tipo <= 4; ++tipo) lista += IntToStr(tipo) + " ";
  lista = Trim(lista);
  for (char& c : lista)
    if (c == ' ') c = ',';
  return lista;
}

// The phone comes from a FIRST 1 subselect, so an agency with several matching contacts still
// yields one row per settlement.
std::string SelectEmpresaRecibo(const std::string& baixa) {
  return "select RB.CODIGOESCRIT ,RB.NUMERORECIBO ," + baixa + ".DATABAIXA ," + baixa +
         ".VALORBAIXA ,E.LOGO ,PE.NOME NOMEEMPRESA ,PE.INSCFEDERAL INSCFEDERALEMPRESA "
         ",(SELECT FIRST 1 C.VALOR FROM PESSOACONTATO C WHERE C.CODIGOPESSOAFIN=PE.CODIGOPESSOAFIN "
         "AND C.TIPOCONTATO IN (" +
         ListaTiposContato() +
         ")) TELEFONEEMPRESA "
         ",VE.ENDERECO1 "
         ",PEE.NRENDERECO "
         ",VE.ENDERECO2 "
         ",VE.COMPLEMENTO "
         ",VE.NOMEMUNICIPIO "
         ",VE.SIGLAESTADO ";
}

// These are inner joins: a settlement drops out if its office has no agency row, or if no person
// carries the office's code.
std::string JuncaoEmpresa(const std::string& baixa) {
  return "JOIN ESCRITORIO E "
         "ON E.CODIGOESCRIT=" +
         baixa +
         ".CODIGOESCRIT "
         "JOIN PESSOAFINANCEIRO PE "
         "ON PE.CODIGOPESSOAFIN=E.CODIGOESCRIT ";
}

std::string JuncaoEnderecoEmpresa() {
  return "left JOIN PESSOAENDERECO PEE "
         "ON PEE.CODIGOPESSOAFIN=PE.CODIGOPESSOAFIN "
         "AND PEE.PADRAO=1 "
         "left JOIN VENDERECO VE "
         "ON VE.CODIGOENDERECO=PEE.CODIGOENDERECO ";
}

// The FIRST 1 subselect keeps a single owner per property, so several responsible owners do not
// repeat that property's row.
std::string JuncaoImoveisVenda() {
  return "LEFT JOIN VENDAIMOVEL VI "
         "ON VI.CODIGOESCRIT = V.CODIGOESCRIT "
         "AND VI.CODIGOVENDA = V.CODIGOVENDA "
         "LEFT JOIN IMOVEL I "
         "ON I.CODIGOESCRIT=V.CODIGOESCRIT "
         "AND I.CODIGOIMOVEL=VI.CODIGOIMOVEL "
         "LEFT JOIN TPIMOVEL TI "
         "ON TI.CODIGOTPIMOVEL=I.CODIGOTPIMOVEL "
         "LEFT JOIN PESSOAFINANCEIRO PPROP "
         "ON PPROP.CODIGOPESSOAFIN = (SELECT FIRST 1 IP.CODIGOPESSOAFIN "
         "FROM IMOVELPESSOA IP "
         "WHERE IP.CODIGOESCRIT=V.CODIGOESCRIT "
         "AND IP.CODIGOIMOVEL=VI.CODIGOIMOVEL "
         "AND IP.RESPONSAVEL = 1) ";
}

void PublicarEmpresaRecibo(TnrwReport* report, TnClientDataSet& rows) {
  auto& empresa = rows.Mapper<TMapEmpresaRecibo>();
  TnpqPowerParam* params = report->GetParams();
  report->ImageByName("LOGOEMPRESA").SetImage(CarregarLogoEmpresa(report, empresa.LOGO));
  params->SetValues("pNomeEmpresa", empresa.NOMEEMPRESA.AsString());
  params->SetValues("pInscricaoEstadual", empresa.INSCFEDERALEMPRESA.AsString());
  // The parts are glued with fixed separators, so an empty number or complement still leaves ", nº
  // " or doubled blanks in the address.
  params->SetValues("pEnderecoEmpresa", empresa.ENDERECO1.AsString() + ", nº " + empresa.NRENDERECO.AsString() + " " +
                                            empresa.COMPLEMENTO.AsString() + " " + empresa.ENDERECO2.AsString());
  params->SetValues("pTelefone", SetMascaraTelefone(1, empresa.TELEFONEEMPRESA.AsString()));
  params->SetValues("pCidadeImobiliaria", empresa.NOMEMUNICIPIO.AsString());
  params->SetValues("pUFImobiliaria", empresa.SIGLAESTADO.AsString());
}

// With 3 events this gives 7 blank lines; with 10 or more it gives 1.
int LinhasEmBranco(int eventos) { return eventos >= kLinhasRecibo ? 1 : kLinhasRecibo - eventos; }

}  // namespace report_common
