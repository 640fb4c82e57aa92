/*
 * Prints the deed control report for one company: it reads and checks the parameters, runs one
 * query that unions the purchase deeds (type 0) and the registrations (type 1) of the sales in a
 * period, and prints one line of three bands per sale and property. ImprimirInterno sets the order
 * of the steps. LerParametros fills the FPar fields that MontarSQL and MontarConsulta read. The
 * result set in FCdsEscrituras, read through the mapper in FMapEscrituras, then drives
 * ImprimirEscrituras. Bands get their values only as named report parameters set through Publicar,
 * and DepoisConfigurar hooks section printing so the column headers follow each page header.
 */
#include "sales/RptDeedControl/RptDeedControl.h"

#include "common/SalesJoins.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_deed_control {

using namespace host;

namespace {

const char* const kMensagemPeriodo = "Data inicial do período de vendas não pode ser maior que a data final. Verifique!";

// Pads codes to four digits with leading zeros: sale 1 gives "0001" and property 101 gives "0101".
// In the tests, a property with no owner shows "0000".
std::string Codigo(int v) { return FormatFloat("0000", v); }

std::string Filtro(const std::string& coluna, const std::string& expressao) {
  return FilterInterval({coluna}, expressao, {1}, true, 0);
}

// One half of the query: the deeds of one type, aliased `esc`. The company
// is the person whose code is the company code; a company without its person
// row still lists its deeds, with an empty header.
std::string Metade(const std::string& esc) {
  // The text ends in "CODIGOESCRIT = ", so the caller must append the company value next. COALESCE
  // keeps one missing address part from blanking the whole DSIMOVEL. For number 100 with both
  // complements empty, "100" + " " + "" + " " + "" + " - " gives "100   - Centro ...".
  return "SELECT  VD.CODIGOVENDA ,IM.CODIGOIMOVEL ," + esc + ".TIPOESCRITURA ," + esc + ".OFICIO ," + esc +
         ".LIVRO ," + esc + ".FOLHA ," + esc +
         ".DATA ,COALESCE(TI.DSTPIMOVEL, '') || ' ' || COALESCE(VE.DSTIPOLOGRADORO, '') || ' ' || "
         "COALESCE(VE.NOMELOGRADORO, '') || ', ' || COALESCE(IM.NRENDERECO, '') || ' ' || "
         "COALESCE(VE.COMPLEMENTO, '') || ' ' || COALESCE(IM.COMPLEMENTO, '') || ' - ' || "
         "COALESCE(VE.NOMEBAIRRO, '') || ' ' || COALESCE(VE.NOMEMUNICIPIO, '') || ' - ' || "
         "COALESCE(VE.SIGLAESTADO, '') AS DSIMOVEL ,EP.CODIGOEMPREEND ,EP.NOMEEMPRE "
         ",PP.CODIGOPESSOAFIN CODIGOPESSOAPROPRIETARIO ,PP.NOME NOMEPESSOAPROPRIETARIO "
         ",PE.NOME NOMEEMPRESA ,PE.INSCFEDERAL INSCRFEDERALEMPRESA FROM VENDAESCRITURA " + esc +
         " JOIN VENDA VD ON VD.CODIGOESCRIT = " + esc + ".CODIGOESCRIT AND VD.CODIGOVENDA = " + esc +
         ".CODIGOVENDA JOIN IMOVEL IM ON IM.CODIGOESCRIT = " + esc + ".CODIGOESCRIT AND IM.CODIGOIMOVEL = " + esc +
         ".CODIGOIMOVEL LEFT JOIN TPIMOVEL TI ON TI.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL "
         "LEFT JOIN VENDERECO VE ON VE.CODIGOENDERECO = IM.CODIGOENDERECO "
         "LEFT JOIN EMPREENDIMENTO EP ON EP.CODIGOESCRIT = IM.CODIGOESCRIT AND EP.CODIGOEMPREEND = IM.CODIGOEMPREEND" +
         report_common::JoinProprietarioResponsavel("IP", esc + ".CODIGOESCRIT", esc + ".CODIGOIMOVEL") +
         "LEFT JOIN PESSOAFINANCEIRO PP ON PP.CODIGOPESSOAFIN = IP.CODIGOPESSOAFIN "
         "LEFT JOIN PESSOAFINANCEIRO PE ON PE.CODIGOPESSOAFIN = VD.CODIGOESCRIT WHERE " + esc + ".CODIGOESCRIT = ";
}

}  // namespace

std::string TRptDeedControl::Versao() { return "[versao: 1.1.103.0]"; }

std::vector<int> TRptDeedControl::CriarListaSectionsParaZebrar() { return {9, 10, 11}; }

void TRptDeedControl::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptDeedControl::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptDeedControl::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptDeedControl::DepoisConfigurar(TObject*) {
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptDeedControl::ImprimirCabecalhoColunas(TObject*, int section) {
  // Section 8 holds the column headers and prints right after section 1, so each page header is
  // followed by them; the tests expect "p1:1 p1:8" before the first line.
  if (section == 1) Report->RepPrintSection(8);
}

void TRptDeedControl::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

void TRptDeedControl::LerParametros() {
  // A missing or unreadable company code becomes 0, and unreadable dates become 0, so two empty
  // dates pass the period check below.
  FParCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FParDataInicial = StrToDateTimeDef(RepParam("pDataInicial"), 0);
  FParDataFinal = StrToDateTimeDef(RepParam("pDataFinal"), 0);
  FParEmpreendimento = Trim(RepParam("pCodigoEmpreend"));
  FParCodigoVenda = Trim(RepParam("pCodigoVenda"));
  if (!(FParDataFinal >= FParDataInicial)) throw Exception(kMensagemPeriodo);
}

// The conditions both halves of the query share.
std::string TRptDeedControl::MontarSQL() const {
  // The period filters the sale date, inclusive at both ends, not the deed dates.
  std::string sql = " AND VD.DATAVENDA BETWEEN  " + ValorParaSQL(Variant::FromDate(FParDataInicial), TFieldType::ftDate) +
                    " AND " + ValorParaSQL(Variant::FromDate(FParDataFinal), TFieldType::ftDate);
  if (!FParEmpreendimento.empty()) sql += Filtro("EP.CODIGOEMPREEND", FParEmpreendimento);
  if (!FParCodigoVenda.empty()) sql += Filtro("VD.CODIGOVENDA", FParCodigoVenda);
  return sql;
}

std::string TRptDeedControl::MontarConsulta() const {
  const std::string condicoes = MontarSQL();
  const std::string empresa = ValorParaSQL(Variant(FParCodigoEscrit), TFieldType::ftInteger);
  // The same company and conditions go into both halves. ORDER BY 1, 2, 3 sorts by sale, property
  // and deed type, so the two deeds of a property are adjacent, with the purchase deed (0) first.
  return Metade("ESP") + empresa + " AND ESP.TIPOESCRITURA = " + ValorParaSQL(Variant(0)) + condicoes +
         " UNION ALL " + Metade("ESD") + empresa + " AND ESD.TIPOESCRITURA = " + ValorParaSQL(Variant(1)) +
         condicoes + " ORDER BY 1, 2, 3 ";
}

void TRptDeedControl::ImprimirInterno() {
  LerParametros();
  DestruirAoSair finalmente{FCdsEscrituras};
  FCdsEscrituras = ExecutarSQL(MontarConsulta(), Variant(), true, false, -1, "", nullptr, true);
  FMapEscrituras = &FCdsEscrituras->Mapper<TMapperRel>();
  FCdsEscrituras->SetIndexFieldNames("CODIGOVENDA;CODIGOIMOVEL");
  // With no rows, nothing prints and the company header values are never published.
  if (FCdsEscrituras->IsEmpty()) return;
  ImprimirEscrituras();
}

// The deeds of one sale and property fill one line: the row of each type sets
// its own three keys; the line prints when the next row is another sale or
// property, or after the last row.
void TRptDeedControl::ImprimirEscrituras() {
  TMapperRel& m = *FMapEscrituras;
  FCdsEscrituras->First();
  Publicar("pNomeEmpresa", m.NOMEEMPRESA.AsString());
  Publicar("pInscrFederalEmpresa", m.INSCRFEDERALEMPRESA.AsString());
  int venda_ant = 0;
  while (!FCdsEscrituras->Eof()) {
    const int venda = m.CODIGOVENDA.AsInteger();
    const int imovel = m.CODIGOIMOVEL.AsInteger();
    // R1 is cleared after each printed line and set again only when the sale changes, so the code
    // shows on the first line of a sale only. Properties 101 and 102 of sale 1 give "0001", then
    // empty.
    if (venda != venda_ant) Publicar("R1", Codigo(venda));
    Publicar("R2", Codigo(m.CODIGOPESSOAPROPRIETARIO.AsInteger()));
    Publicar("R3", m.NOMEPESSOAPROPRIETARIO.AsString());
    Publicar("R4", Codigo(imovel));
    const std::string empreendimento = m.NOMEEMPRE.AsString();
    Publicar("R5", m.DSIMOVEL.AsString() + (empreendimento.empty() ? "" : " - " + empreendimento));
    const bool escritura = m.TIPOESCRITURA.AsInteger() == 0;
    const TDateTime data = m.DATA.AsDateTime();
    Publicar(escritura ? "R6" : "R9", m.OFICIO.AsString());
    Publicar(escritura ? "R7" : "R10", m.LIVRO.AsString() + " / " + m.FOLHA.AsString());
    Publicar(escritura ? "R8" : "R11", data == 0 ? "" : FormatDateTime("dd/mm/yyyy", data));
    venda_ant = venda;
    FCdsEscrituras->Next();
    // After Next, m already reads the following row; a different sale or property, or the end,
    // closes the current line.
    if (FCdsEscrituras->Eof() || m.CODIGOVENDA.AsInteger() != venda || m.CODIGOIMOVEL.AsInteger() != imovel) {
      for (int section : {9, 10, 11}) Report->RepPrintSection(section);
      // R2 to R5 are not cleared because every row sets them again. The deed keys are cleared so
      // that a property with one deed type only, like property 103 of sale 2, shows blanks for the
      // other type.
      for (const char* key : {"R1", "R6", "R7", "R8", "R9", "R10", "R11"}) Publicar(key, "");
    }
  }
}

}  // namespace rpt_deed_control

REGISTER_REPORT_CLASS(rpt_deed_control::TRptDeedControl);
