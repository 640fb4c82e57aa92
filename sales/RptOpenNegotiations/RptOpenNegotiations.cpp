/*
 * Builds and prints the open negotiations report. LerParametros reads and checks the form
 * parameters. AbrirConsultas runs the main query assembled by MontarSQL, the company query and the
 * wanted types query. ImprimirInterno then walks the main rows once, printing group headers, rows
 * and totals through the report's sections. Condicoes gives the main query its FROM and WHERE, and
 * the types query reuses that text inside EXISTS, so both see the same interests. Values reach the
 * layout only through Publicar, which sets named report parameters; each Publicar must come before
 * the RepPrintSection that shows it.
 */
#include "sales/RptOpenNegotiations/RptOpenNegotiations.h"

#include <cstdint>

#include "common/SalesJoins.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_open_negotiations {

using namespace host;

namespace {

const char* const kTitulo = "Negociações em Andamento";
const char* const kMensagemQuebra =
    "Quebra inválida: informe 0 (tipo de negociação), 1 (angariador) ou 2 (sem quebra). Verifique!";
const char* const kMensagemTipoInteresse =
    "Tipo de interesse inválido: informe 0 (venda), 1 (locação) ou ambos. Verifique!";

// These are the stored TIPONEGOCIACAOCH values: DescricaoTipoInteresse shows kVenda as Venda and
// kLocacao as Locação, and ListaTiposInteresse turns them into SQL literals for the kinds filter.
const char* const kVenda = "2;3;0";
const char* const kLocacao = "2;3;1";

// These are the only pTipoQuebra values accepted. LerParametros refuses anything outside 0..2, so
// the switches over FParTipoQuebra below meet only these three.
enum TipoQuebra { qbTipoNegociacao = 0, qbAngariador = 1, qbNenhuma = 2 };

// Codes are zero padded: Codigo(2) gives "0002" and Pessoa(70, "Leo Interessado") gives "00070 -
// Leo Interessado". Valor keeps two decimals, as in the tests' 1.052.500,00.
std::string Codigo(int v) { return FormatFloat("0000", v); }
std::string Pessoa(int codigo, const std::string& nome) { return FormatFloat("00000", codigo) + " - " + nome; }
std::string Valor(double v) { return FormatFloat("##,###,##0.00", v); }

// Turns a form expression such as "70;72" or "0..1" into a condition on one column. Condicoes
// appends the result directly to its WHERE text.
std::string Filtro(const std::string& coluna, const std::string& expressao) {
  return FilterInterval({coluna}, expressao, {1}, true, 0);
}

// "lower - upper" of a wanted range, empty when neither bound is given.
std::string Faixa(const MappedField& de, const MappedField& ate, const std::string& formato) {
  // A zero bound counts as unset. Rooms 0 and 4 still print as "0000 - 0004", while 0 and 0 print
  // nothing.
  if (!(de.AsFloat() > 0 || ate.AsFloat() > 0)) return "";
  return FormatFloat(formato, de.AsFloat()) + " - " + FormatFloat(formato, ate.AsFloat());
}

// The integers from..to joined by commas: the contact types of one kind.
std::string TiposContato(int de, int ate) {
  std::string lista;
  // Both ends are included: TiposContato(0, 4) lists 0 through 4, and TiposContato(7, 9) lists 7,
  // 8 and 9.
  for (int tipo = de; tipo <= ate; ++tipo) Add(lista, IntToStr(tipo), ",");
  return lista;
}

// The first contact of the interested person among the given types, in the
// order the contacts were recorded.
std::string Contato(const std::string& tipos, const std::string& coluna) {
  // FIRST 1 with ORDER BY SEQCONTATO takes the lowest sequence among the matching types. A person
  // with a type 2 contact at sequence 1 and a type 0 contact at sequence 3 shows the sequence 1
  // value. The subquery refers to IT, so it works only inside the main query.
  return " (SELECT FIRST 1 PC.VALOR FROM PESSOACONTATO PC WHERE PC.CODIGOPESSOAFIN=IT.CODIGOPESSOAFIN AND "
         "PC.TIPOCONTATO IN (" + tipos + ") ORDER BY PC.SEQCONTATO) " + coluna + " ";
}

}  // namespace

std::string TRptOpenNegotiations::Versao() { return "[versao: 1.1.88.0]"; }

std::vector<int> TRptOpenNegotiations::CriarListaSectionsParaZebrar() {
  TnrwBaseDll::CriarListaSectionsParaZebrar();
  // The list holds the three interest row sections chosen in ImprimirInteresse (9, 11 and 13) and
  // the group and total sections 14, 15 and 16.
  return {9, 11, 13, 14, 15, 16};
}

// The owner filter applies only to proposals: its editor is enabled exactly
// while proposals are chosen.
void TRptOpenNegotiations::DoParamChange(TObject*, TnpqParamItem* param) {
  // SameText makes the name match ignore case. A change to any other parameter leaves the editor
  // as it is.
  if (!param || !SameText(param->Name(), "pImprimirPropostas")) return;
  const int propostas = Report->GetParams()->EdFindFieldControl("pImprimirPropostas")->GetAsInteger();
  // Any value other than 1, including an empty one, disables the editor.
  Report->GetParams()->EdEnabledField("pCodigoPessoaFinProp", propostas == 1);
}

void TRptOpenNegotiations::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptOpenNegotiations::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptOpenNegotiations::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // Every printed section passes through ImprimirCabecalhoColunas. That is how column headers
  // follow section 1 without the print loop asking for them.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// Proposals have no column headers; the interest listing's depend on the grouping.
void TRptOpenNegotiations::ImprimirCabecalhoColunas(TObject*, int section) {
  // Section 10, 12 or 8 goes out after each section 1, so a page opened by a group break gets its
  // column headers again. The tests see a 10 before each 14.
  if (FParImprimirPropostas || section != 1) return;
  switch (FParTipoQuebra) {
    case qbTipoNegociacao: RepPrintSection(10); break;
    case qbAngariador: RepPrintSection(12); break;
    case qbNenhuma: RepPrintSection(8); break;
    default: break;
  }
}

void TRptOpenNegotiations::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

void TRptOpenNegotiations::LerParametros() {
  FParCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FParCodigoPessoaAngariador = Trim(RepParam("pCodigoPessoaAngariador"));
  FParCodigoPessoaInteressada = Trim(RepParam("pCodigoPessoaInteressada"));
  // The 64-bit value is cut to its low 32 bits before the range check. "-1" stays -1 and is
  // refused, and an absent or unparsable value becomes 0, which groups by kind of negotiation.
  FParTipoQuebra = static_cast<int32_t>(static_cast<uint32_t>(StrToInt64Def(RepParam("pTipoQuebra"), 0)));
  FParTipoInteresse = Trim(RepParam("pTipoInteresse"));
  FParCodigoPessoaFinPropIncl = Trim(RepParam("pCodigoPessoaFinProp"));
  FParImprimirPropostas = StrToIntDef(RepParam("pImprimirPropostas"), 0) == 1;

  // Either would leave the statement without a grouping, an ordering or kinds.
  if (FParTipoQuebra < qbTipoNegociacao || FParTipoQuebra > qbNenhuma) {
    throw EnParam(Report->GetParams()->Param("pTipoQuebra"), kMensagemQuebra);
  }
  if (ListaTiposInteresse().empty()) {
    throw EnParam(Report->GetParams()->Param("pTipoInteresse"), kMensagemTipoInteresse);
  }
}

// This is the value whose change starts a new group. Without grouping it is the constant "1", so
// all rows share one key and ImprimirInterno never breaks.
std::string TRptOpenNegotiations::ExpressaoQuebra() const {
  switch (FParTipoQuebra) {
    case qbTipoNegociacao: return "IT.TIPONEGOCIACAOCH";
    case qbAngariador: return "IT.CODIGOUSUARIO";
    default: return "1";
  }
}

std::string TRptOpenNegotiations::ListaTiposInteresse() const {
  std::string lista;
  // Each kind is added only when pTipoInteresse includes its code. "0;1" and "0..1" give both
  // literals joined by a comma, "0" gives only the sale one, and "2" gives nothing, which
  // LerParametros refuses.
  if (CheckInInclusion(Variant(0), FParTipoInteresse, {1})) lista = ValorParaSQL(Variant(kVenda), TFieldType::ftString);
  if (CheckInInclusion(Variant(1), FParTipoInteresse, {1})) {
    lista += (lista.empty() ? "" : ",") + ValorParaSQL(Variant(kLocacao), TFieldType::ftString);
  }
  return lista;
}

// The proposals of one interest follow in the order they were recorded.
std::string TRptOpenNegotiations::Ordenacao() const {
  std::string ordem;
  switch (FParTipoQuebra) {
    // DESC on the stored kind puts kLocacao before kVenda, so rentals come first. Within a group,
    // persons follow by name and then by interest code.
    case qbTipoNegociacao: ordem = "IT.TIPONEGOCIACAOCH DESC, PS.NOME, IT.CODIGOINTERESSADO"; break;
    case qbAngariador: ordem = "IT.CODIGOUSUARIO, PS.NOME, IT.CODIGOINTERESSADO"; break;
    default: ordem = "PS.NOME, IT.CODIGOINTERESSADO"; break;
  }
  // The proposal order is appended only when proposals are listed, because ITA is joined only
  // then.
  return FParImprimirPropostas ? ordem + ", ITA.CODIGOANOTACAO" : ordem;
}

// The proposals of the interests with their properties; a property is its
// company's, and so are its owners.
std::string TRptOpenNegotiations::JuncoesPropostas() const {
  // In proposal mode the join to ITA is inner, so an interest with no proposal gives no row. The
  // property side is left joined, so a proposal without a property still prints, with empty
  // property columns.
  if (!FParImprimirPropostas) return "";
  return "JOIN INTERESSADOANOTACAO ITA ON ITA.CODIGOINTERESSADO=IT.CODIGOINTERESSADO "
         "LEFT JOIN IMOVEL I ON I.CODIGOESCRIT=ITA.CODIGOESCRIT AND I.CODIGOIMOVEL=ITA.CODIGOIMOVEL "
         "LEFT JOIN TPIMOVEL TPI ON TPI.CODIGOTPIMOVEL=I.CODIGOTPIMOVEL" +
         report_common::JoinProprietarioResponsavel("IP", "I.CODIGOESCRIT", "I.CODIGOIMOVEL") +
         "LEFT JOIN PESSOAFINANCEIRO PP ON PP.CODIGOPESSOAFIN=IP.CODIGOPESSOAFIN "
         "LEFT JOIN VENDERECO EN ON EN.CODIGOENDERECO=I.CODIGOENDERECO ";
}

// FROM and WHERE of the interests (or proposals) listed; the property types
// query selects with the very same text.
std::string TRptOpenNegotiations::Condicoes() const {
  // The owner filter refers to I, which exists only with the proposal joins, hence the proposal
  // mode check. It matches any owner of the property in the same company with TIPOVINCULO 1, not
  // only the responsible owner shown.
  std::string filtro_proprietario;
  if (FParImprimirPropostas && !FParCodigoPessoaFinPropIncl.empty()) {
    filtro_proprietario = " AND EXISTS (SELECT 1 FROM IMOVELPESSOA IM2 WHERE IM2.CODIGOESCRIT=I.CODIGOESCRIT AND "
                          "IM2.CODIGOIMOVEL=I.CODIGOIMOVEL AND IM2.TIPOVINCULO=1 " +
                          Filtro("IM2.CODIGOPESSOAFIN", FParCodigoPessoaFinPropIncl) + ") ";
  }
  // The person or the user of an interest may be missing: the interest is still open.
  std::string sql = std::string(" FROM INTERESSADO IT ") + "LEFT join PessoaFinanceiro PS " +
                    "ON PS.CODIGOPESSOAFIN = IT.CODIGOPESSOAFIN " + "LEFT JOIN USUARIO US " +
                    "ON US.CODIGOUSUARIO = IT.CODIGOUSUARIO " + JuncoesPropostas() +
                    " WHERE IT.DATACONCLUSAO IS NULL " + filtro_proprietario + " AND IT.TIPONEGOCIACAOCH IN (" +
                    ListaTiposInteresse() + ") ";
  // An empty parameter adds no condition, so every user and every interested person is kept.
  if (!FParCodigoPessoaAngariador.empty()) sql += Filtro("IT.CODIGOUSUARIO", FParCodigoPessoaAngariador);
  if (!FParCodigoPessoaInteressada.empty()) sql += Filtro("IT.CODIGOPESSOAFIN", FParCodigoPessoaInteressada);
  return sql;
}

std::string TRptOpenNegotiations::MontarSQL() const {
  std::string colunas;
  // Without proposals, the proposal columns are filled with typed constants. Both forms of the
  // query then yield the field names that TMapperNegociacoesAndamento maps.
  if (!FParImprimirPropostas) {
    colunas =
        ",cast(0 as integer)VLRPROPOSTACOMPRALOC ,cast(0 as integer) VLRPROPOSTAPROPR ,cast('' as varchar(1)) "
        "OBSERVACAO ,cast(0 as integer) CODIGOIMOVEL ,cast('' as varchar(1)) ENDERLOGRADIMOVEL ,cast(0 as integer) "
        "ENDERNUMEROIMOVEL ,cast('' as varchar(1)) CIDADEESTADOIMOVEL ,cast('' as varchar(1)) COMPLEMENTOENDER "
        ",cast('' as varchar(1)) COMPLEMENTOIMOVEL ,cast(0 as integer) NEGOCIACAO ,cast('' as varchar(1)) DSTPIMOVEL "
        ",cast(0 as integer) CODIGOPESSOAFINPROP ,cast('' as varchar(1)) NOMEPROPRIETARIO ,cast('' as varchar(1)) "
        "TELEFONEINTERESSADO ,cast('' as varchar(1)) EMAILINTERESSADO ";
  } else {
    // The phone is the first recorded contact of types 0 to 4, and the e-mail the first of types 7
    // to 9.
    colunas =
        ",ITA.VLRPROPOSTACOMPRALOC ,ITA.VLRPROPOSTAPROPR ,ITA.OBSERVACAO ,I.CODIGOIMOVEL ,EN.ENDERECO1 "
        "ENDERLOGRADIMOVEL  ,I.NRENDERECO ENDERNUMEROIMOVEL ,EN.ENDERECO2 CIDADEESTADOIMOVEL ,EN.COMPLEMENTO "
        "COMPLEMENTOENDER ,I.COMPLEMENTO COMPLEMENTOIMOVEL ,I.NEGOCIACAO ,TPI.DSTPIMOVEL ,PP.CODIGOPESSOAFIN "
        "CODIGOPESSOAFINPROP ,PP.NOME NOMEPROPRIETARIO , " +
        Contato(TiposContato(0, 4), "TELEFONEINTERESSADO") + ", " + Contato(TiposContato(7, 9), "EMAILINTERESSADO");
  }
  // CAMPOQUEBRA is compared from row to row by ImprimirInterno. The rows arrive sorted by
  // Ordenacao, which keeps each group's rows together.
  return "SELECT " + ExpressaoQuebra() + " CAMPOQUEBRA " + ", IT.CODIGOINTERESSADO AS INTERESSE " +
         ", IT.CODIGOPESSOAFIN " + ", PS.NOME AS NOMEPESSOA " + ", IT.TIPONEGOCIACAOCH " + ", IT.CODIGOUSUARIO " +
         ", US.NOMEUSUARIO " + ", IT.VALORDE " + ", IT.VALORATE " + ", IT.QTDQUARTOSDE " + ", IT.QTDQUARTOSATE " +
         ", IT.QTDGARAGEMDE " + ", IT.QTDGARAGEMATE " + ", IT.AREADE " + ", IT.AREAATE " + colunas + Condicoes() +
         " ORDER BY " + Ordenacao();
}

void TRptOpenNegotiations::AbrirConsultas() {
  FCdsNegociacoesAndamento = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  FMapperNegociacoesAndamento = &FCdsNegociacoesAndamento->Mapper<TMapperNegociacoesAndamento>();
  // This query is bound by :pCodigoEscrit; PublicarCabecalho reads its name and federal
  // registration for the page heading.
  FCdsEmpresa = ExecutarSQL(
      "SELECT EM.CODIGOESCRIT , PE.NOME AS NOMEEMPRESA , PE.INSCFEDERAL FROM ESCRITORIO EM join PessoaFinanceiro PE "
      "ON (PE.CODIGOPESSOAFIN = EM.CODIGOESCRIT) WHERE EM.CODIGOESCRIT = :pCodigoEscrit",
      Variant::Array({Variant(FParCodigoEscrit)}), true, false, 10, "", nullptr, true);
  // The types of the interests listed, selected by the listing's own
  // conditions rather than a list of their codes, which has no bound.
  FCdsTipoImovel = ExecutarSQL(
      "SELECT ITP.CODIGOINTERESSADO , ITP.CODIGOTPIMOVEL , TP.DSTPIMOVEL FROM INTERESSADOTPIMOVEL ITP INNER JOIN "
      "TPIMOVEL TP ON TP.CODIGOTPIMOVEL = ITP.CODIGOTPIMOVEL WHERE EXISTS (SELECT 1 " + Condicoes() +
          " AND IT.CODIGOINTERESSADO = ITP.CODIGOINTERESSADO) ORDER BY ITP.CODIGOINTERESSADO, ITP.CODIGOTPIMOVEL ",
      Variant(), true, false, -1, "", nullptr, true);
  FMapperTipoImovel = &FCdsTipoImovel->Mapper<TMapperTipoImovel>();
  // DescricaoTiposImovel needs this index to FindKey an interest's types. The query's ORDER BY
  // keeps each interest's types in code order.
  FCdsTipoImovel->SetIndexFieldNames("CODIGOINTERESSADO");
}

void TRptOpenNegotiations::ImprimirInterno() {
  LerParametros();
  // This is declared after LerParametros, so refused parameters throw before any query runs.
  DestruirAoSair finalmente{FCdsNegociacoesAndamento, FCdsEmpresa, FCdsTipoImovel};
  AbrirConsultas();
  TnClientDataSet& cds = *FCdsNegociacoesAndamento;
  TMapperNegociacoesAndamento& m = *FMapperNegociacoesAndamento;
  // The method returns before PublicarCabecalho, so with no open interest no section prints and no
  // heading value is published.
  if (cds.IsEmpty()) return;
  PublicarCabecalho();
  // All four totals start at zero on each run. The group pair is reset again at every group break.
  FTotalValorDe = 0;
  FTotalValorAte = 0;
  FTotalPeriodoValorDe = 0;
  FTotalPeriodoValorAte = 0;

  const int total = cds.RecordCount();
  int linha = 0;
  cds.First();
  // The first group's header prints before the loop, because the break test fires only when the
  // key changes.
  std::string grupo = m.CAMPOQUEBRA.AsString();
  ImprimirCabecalhoGrupo();
  for (; !cds.Eof(); cds.Next()) {
    if (m.CAMPOQUEBRA.AsString() != grupo) {
      // In interest mode the previous group's totals print before they are reset. With grouping 0
      // and the tests' data this gives 2.500,00 for the rentals, then 1.050.000,00 for the two
      // purchases.
      if (!FParImprimirPropostas) {
        ImprimirTotalGrupo();
        FTotalValorDe = 0;
        FTotalValorAte = 0;
      }
      // This is set before the new group's header, so each group begins on a new page.
      Report->SetCSLIsPageEnd(true);
      ImprimirCabecalhoGrupo();
      // The first proposal of a new group follows its header directly, with no fit check.
      if (FParImprimirPropostas) Report->RepPrintSection(22);
      grupo = m.CAMPOQUEBRA.AsString();
    } else if (FParImprimirPropostas) {
      // The band and its proposal stay on one page.
      if (!Report->DelphiCanPrintSection(std::vector<int>{22, 1, 18, 1})) RepEndOfPage(true);
      Report->RepPrintSection(22);
    }
    if (FParImprimirPropostas) {
      ImprimirProposta();
    } else {
      ImprimirInteresse();
      SomarTotais();
    }
    // Progress advances once per row, against the row count read before the loop.
    Report->CSLShowProgress(++linha, total);
  }
  // The last group has no later key change, so its total and the overall total print after the
  // loop. Proposal mode prints no totals.
  if (!FParImprimirPropostas) {
    ImprimirTotalGrupo();
    ImprimirTotalGeral();
  }
}

void TRptOpenNegotiations::PublicarCabecalho() {
  Publicar("pNomeEmpresa", FCdsEmpresa->FieldByName("NOMEEMPRESA").AsString());
  Publicar("pInscrFederal", FCdsEmpresa->FieldByName("INSCFEDERAL").AsString());
  Publicar("pTitulo", kTitulo);
}

void TRptOpenNegotiations::ImprimirCabecalhoGrupo() {
  TMapperNegociacoesAndamento& m = *FMapperNegociacoesAndamento;
  // Only the two grouped modes get a header; without grouping nothing prints here. The header text
  // comes from the current row, which is the group's first.
  if (FParTipoQuebra == qbTipoNegociacao) {
    Publicar("pDescInteresse", DescricaoTipoInteresse());
    Report->RepPrintSection(FParImprimirPropostas ? 20 : 14);
  } else if (FParTipoQuebra == qbAngariador) {
    Publicar("pCodigoPessoaAngariadorExibir", Codigo(m.CODIGOUSUARIO.AsInteger()));
    Publicar("pDescAngariador", m.NOMEUSUARIO.AsString());
    Report->RepPrintSection(FParImprimirPropostas ? 19 : 15);
  }
}

std::string TRptOpenNegotiations::DescricaoTipoInteresse() {
  const std::string tipo = FMapperNegociacoesAndamento->TIPONEGOCIACAOCH.AsString();
  if (tipo == kVenda) return "Venda";
  if (tipo == kLocacao) return "Locação";
  return "";
}

std::string TRptOpenNegotiations::DescricaoTiposImovel() {
  std::string tipos;
  const int interesse = FMapperNegociacoesAndamento->INTERESSE.AsInteger();
  // The result is empty when the interest has no wanted types. Otherwise the walk stops at the
  // first row of another interest. Types 2 and 1 print as "Apartamento,Casa", because the query
  // sorts by type code.
  if (!FCdsTipoImovel->FindKey({Variant(interesse)})) return tipos;
  for (; !FCdsTipoImovel->Eof() && FMapperTipoImovel->CODIGOINTERESSADO.AsInteger() == interesse;
       FCdsTipoImovel->Next()) {
    Add(tipos, FMapperTipoImovel->DSTPIMOVEL.AsString(), ",", true);
  }
  return tipos;
}

void TRptOpenNegotiations::ImprimirInteresse() {
  TMapperNegociacoesAndamento& m = *FMapperNegociacoesAndamento;
  Publicar("R1", Pessoa(m.CODIGOPESSOAFIN.AsInteger(), m.NOMEPESSOA.AsString()));
  Publicar("R2", m.INTERESSE.AsString());
  Publicar("R3", DescricaoTipoInteresse());
  Publicar("R4", Codigo(m.CODIGOUSUARIO.AsInteger()) + " - " + m.NOMEUSUARIO.AsString());
  Publicar("R5", DescricaoTiposImovel());
  // No decimals are forced here: 2500 prints as "2.500", while the totals go through Valor.
  Publicar("R10", FormatFloat("##,###,###.##", m.VALORDE.AsFloat()));
  Publicar("R11", FormatFloat("##,###,###.##", m.VALORATE.AsFloat()));
  Publicar("R12", Faixa(m.QTDQUARTOSDE, m.QTDQUARTOSATE, "0000"));
  Publicar("R13", Faixa(m.QTDGARAGEMDE, m.QTDGARAGEMATE, "0000"));
  Publicar("R14", Faixa(m.AREADE, m.AREAATE, "##,###,##0.0000"));
  // The row section follows the grouping: 9 without grouping, 11 by kind and 13 by user.
  Report->RepPrintSection(FParTipoQuebra == qbNenhuma ? 9 : FParTipoQuebra == qbTipoNegociacao ? 11 : 13);
}

// Each value is added both to the group totals, which are reset at each break, and to the report
// totals, which print once at the end.
void TRptOpenNegotiations::SomarTotais() {
  const double de = FMapperNegociacoesAndamento->VALORDE.AsFloat();
  const double ate = FMapperNegociacoesAndamento->VALORATE.AsFloat();
  FTotalValorDe += de;
  FTotalPeriodoValorDe += de;
  FTotalValorAte += ate;
  FTotalPeriodoValorAte += ate;
}

void TRptOpenNegotiations::ImprimirTotalGrupo() {
  // Without grouping there is a single group, so only the overall total in section 17 prints.
  if (FParTipoQuebra == qbNenhuma) return;
  Publicar("R10", Valor(FTotalValorDe));
  Publicar("R11", Valor(FTotalValorAte));
  Report->RepPrintSection(16);
}

void TRptOpenNegotiations::ImprimirTotalGeral() {
  Publicar("R10", Valor(FTotalPeriodoValorDe));
  Publicar("R11", Valor(FTotalPeriodoValorAte));
  Report->RepPrintSection(17);
}

void TRptOpenNegotiations::ImprimirProposta() {
  TMapperNegociacoesAndamento& m = *FMapperNegociacoesAndamento;
  // A proposal without a property shows an empty property column instead of a code and address.
  Publicar("R1", m.CODIGOIMOVEL.IsNull() ? ""
                                         : FormatFloat("00000", m.CODIGOIMOVEL.AsInteger()) + " " +
                                               m.ENDERLOGRADIMOVEL.AsString() + ", " + m.ENDERNUMEROIMOVEL.AsString() +
                                               " " + m.CIDADEESTADOIMOVEL.AsString());
  Publicar("pLabelTipo", "Tipo:");
  Publicar("R2", DescricaoTipoInteresse());
  Publicar("pLabelAng", "Angariador:");
  Publicar("R15", Codigo(m.CODIGOUSUARIO.AsInteger()) + " - " + m.NOMEUSUARIO.AsString());
  // The group header already names what the grouping is by.
  if (FParTipoQuebra == qbAngariador) {
    Publicar("pLabelAng", "");
    Publicar("R15", "");
  } else if (FParTipoQuebra == qbTipoNegociacao) {
    Publicar("pLabelTipo", "");
    Publicar("R2", "");
  }
  Publicar("R3", m.DSTPIMOVEL.AsString());
  Publicar("R4", Faixa(m.QTDQUARTOSDE, m.QTDQUARTOSATE, "0000"));
  Publicar("R5", Faixa(m.QTDGARAGEMDE, m.QTDGARAGEMATE, "0000"));
  Publicar("R6", Faixa(m.AREADE, m.AREAATE, "##,###,##0.0000"));
  Publicar("R7", m.CODIGOPESSOAFINPROP.IsNull()
                     ? ""
                     : Codigo(m.CODIGOPESSOAFINPROP.AsInteger()) + " - " + m.NOMEPROPRIETARIO.AsString());
  Publicar("R8", Pessoa(m.CODIGOPESSOAFIN.AsInteger(), m.NOMEPESSOA.AsString()));
  std::string contato = m.TELEFONEINTERESSADO.AsString();
  // The e-mail is joined with " / " only when a phone was found. A person with only an e-mail
  // shows it alone.
  if (!m.EMAILINTERESSADO.IsNull()) {
    contato += (Trim(contato).empty() ? "" : " / ") + m.EMAILINTERESSADO.AsString();
  }
  Publicar("R9", contato);
  Publicar("R10", Valor(m.VALORDE.AsFloat()));
  Publicar("R11", Valor(m.VALORATE.AsFloat()));
  Publicar("R12", Valor(m.VLRPROPOSTAPROPR.AsFloat()));
  Publicar("R13", Valor(m.VLRPROPOSTACOMPRALOC.AsFloat()));
  Publicar("R14", m.OBSERVACAO.AsString());
  // Without grouping the proposal prints as section 24, otherwise as 18.
  Report->RepPrintSection(FParTipoQuebra == qbNenhuma ? 24 : 18);
}

}  // namespace rpt_open_negotiations

REGISTER_REPORT_CLASS(rpt_open_negotiations::TRptOpenNegotiations);
