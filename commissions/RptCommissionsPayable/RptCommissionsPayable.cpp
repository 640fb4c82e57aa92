/*
 * Prints the commissions payable listing. It reads the report parameters, builds and runs one
 * SELECT, orders the resulting dataset for the chosen grouping, and then walks the rows once,
 * publishing each row's values before printing its sections. A TQuebraGrupo decides group changes
 * and calls back into this class to print group headers and subtotals. Installment changes are
 * found by comparing each row's company, sale and installment with the previous row. LerParametros
 * must run before MontarSQL and DefinirOrdenacao, because both read the fields it fills.
 */
#include "commissions/RptCommissionsPayable/RptCommissionsPayable.h"

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_commissions_payable {

using namespace host;

namespace {

// The two grouping modes. Any other pTipoQuebra value, such as 2, prints no column or group
// headers, and ChaveGrupo returns "" for it, so all rows fall into a single group with one
// subtotal.
constexpr int kPorVencimento = 0;
constexpr int kPorAngariador = 1;

// Layout section numbers passed to RepPrintSection. The group, installment and column sections
// come in an agent variant and a due-date variant.
constexpr int kColunasAngariador = 8;
constexpr int kParcelaAngariador = 9;
constexpr int kColunasVencimento = 10;
constexpr int kParcelaVencimento = 11;
constexpr int kLinha = 12;
constexpr int kFechamentoParcela = 13;
constexpr int kGrupoAngariador = 14;
constexpr int kGrupoVencimento = 15;
constexpr int kTotalGrupo = 16;
constexpr int kTotalGeral = 17;

const char* const kFormatoCodigo = "0000";
const char* const kFormatoValor = "##,###,##0.00";

// The statement ends open at "IP.RESPONSAVEL = " and MontarSQL completes it. Owners are
// left-joined, so an installment gets one row per responsible owner, and a property without owners
// still gets one row with empty owner fields. PARCELAS is the highest installment number of the
// sale over all statuses. SALDOPAGAR is the commission minus its write-offs, for example 1000 -
// 400 = 600, and equals the commission when there are none.
const char* const kSelect =
    "SELECT CP.CODIGOESCRIT , CP.CODIGOVENDA , VI.CODIGOIMOVEL , CP.CODIGOPESSOAFIN CODIGOPESSOAFINAng, "
    "PS.NOME NomeAng , CP.CODIGOCORRETOR , PC.NOME NomeCorretor , CP.CODIGOCOMISSAOPAG , CP.SITUACAODOC "
    ", CP.DATAVENCIMENTO , CP.VALORCOMISSAO , (SELECT MAX(VP.CODIGOCOMISSAOPAG) FROM VENDACOMISSAOPAGAR "
    "VP WHERE VP.CODIGOESCRIT = CP.CODIGOESCRIT AND VP.CODIGOVENDA = CP.CODIGOVENDA) AS PARCELAS , "
    "CP.VALORCOMISSAO - COALESCE((SELECT SUM(VB.VALORBAIXA) FROM VENDACOMISSAOPAGARBAIXA VB WHERE "
    "VB.CODIGOESCRIT = CP.CODIGOESCRIT AND VB.CODIGOVENDA = CP.CODIGOVENDA AND VB.CODIGOCOMISSAOPAG = "
    "CP.CODIGOCOMISSAOPAG), 0) AS SALDOPAGAR , coalesce(TP.DSTPIMOVEL, '') || ' - ' || "
    "coalesce(VD.DSTIPOLOGRADORO, '') || ' ' || coalesce(VD.NOMELOGRADORO, '') || ', ' || "
    "coalesce(IM.NRENDERECO, '') || ' ' || coalesce(VD.COMPLEMENTO, '') || ' ' || "
    "coalesce(IM.COMPLEMENTO, '') || ' - ' || coalesce(VD.NOMEBAIRRO, '') || ' ' || "
    "coalesce(VD.NOMEMUNICIPIO, '') || ' - ' || coalesce(VD.SIGLAESTADO, '') || ' - ' || "
    "coalesce(EP.NOMEEMPRE, '') as DSIMOVEL , PS2.CODIGOPESSOAFIN CODIGOPESSOAFINProp , PS2.NOME "
    "NomeProp FROM VENDACOMISSAOPAGAR CP INNER join PessoaFinanceiro PS ON PS.CODIGOPESSOAFIN = "
    "CP.CODIGOPESSOAFIN LEFT join PessoaFinanceiro PC ON PC.CODIGOPESSOAFIN = CP.CODIGOCORRETOR join "
    "VENDAIMOVEL VI ON VI.CODIGOESCRIT = CP.CODIGOESCRIT AND VI.CODIGOVENDA = CP.CODIGOVENDA join IMOVEL "
    "IM ON IM.CODIGOESCRIT = CP.CODIGOESCRIT AND IM.CODIGOIMOVEL = VI.CODIGOIMOVEL left join VENDERECO "
    "VD on VD.CODIGOENDERECO = IM.CODIGOENDERECO left join TPIMOVEL TP on TP.CODIGOTPIMOVEL = "
    "IM.CODIGOTPIMOVEL left join EMPREENDIMENTO EP on EP.CODIGOESCRIT = IM.CODIGOESCRIT and "
    "EP.CODIGOEMPREEND = IM.CODIGOEMPREEND left join IMOVELPESSOA IP on IP.CODIGOESCRIT = "
    "IM.CODIGOESCRIT and IP.CODIGOIMOVEL = IM.CODIGOIMOVEL and IP.RESPONSAVEL = ";

}  // namespace

std::string TRptCommissionsPayable::Versao() { return "[versao: 1.1.88.0]"; }

// The base list is computed and then discarded. The returned list leaves out both column headers
// (8, 10) and the grand total (17).
std::vector<int> TRptCommissionsPayable::CriarListaSectionsParaZebrar() {
  (void)TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {kParcelaAngariador, kParcelaVencimento, kLinha,     kFechamentoParcela,
          kGrupoAngariador,   kGrupoVencimento,   kTotalGrupo};
}

void TRptCommissionsPayable::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptCommissionsPayable::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptCommissionsPayable::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptCommissionsPayable::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // Every time the layout prints section 1, the column header for the current mode follows it,
  // including on pages opened by a company break.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptCommissionsPayable::ImprimirCabecalhoColunas(TObject*, int section) {
  // Only section 1 triggers a column header, and modes other than 0 and 1 print none.
  if (section != 1) return;
  if (FTipoQuebra == kPorVencimento) RepPrintSection(kColunasVencimento);
  else if (FTipoQuebra == kPorAngariador) RepPrintSection(kColunasAngariador);
}

void TRptCommissionsPayable::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

// An empty or unparsable pDataInicial becomes 0, which means no lower bound on the due date. A
// missing pTipoQuebra gives mode 0, by due date.
void TRptCommissionsPayable::LerParametros() {
  FCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  FDataInicial = StrToDateDef(RepParam("pDataInicial"), 0);
  FDataFinal = StrToDateDef(RepParam("pDataFinal"), 0);
  FTipoQuebra = StrToIntDef(RepParam("pTipoQuebra"), 0);
  FAngariador = Trim(RepParam("pAngariador"));
  FCorretor = Trim(RepParam("pCodigoCorretor"));
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));
}

void TRptCommissionsPayable::PublicarTitulo() {
  // With no start date the title names only the end date.
  if (FDataInicial > 0)
    Publicar("pTituloRelatorio", "Comissões a Pagar Entre " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));
  else
    Publicar("pTituloRelatorio", "Comissões a Pagar Até " + DateToStr(FDataFinal));
}

std::string TRptCommissionsPayable::MontarSQL() const {
  std::string sql = kSelect;
  // Completes the RESPONSAVEL comparison left open at the end of kSelect.
  sql += THelperEnumStr::TDicSimNao(1);
  sql += " ";
  sql += "left join PessoaFinanceiro PS2 ";
  sql += "on PS2.CODIGOPESSOAFIN = IP.CODIGOPESSOAFIN ";
  sql += "WHERE ";
  // The two statuses are joined with ";" into one value list, so only rows with status 1 or 2 are
  // listed, and a status-3 installment is dropped.
  const std::string situacoes =
      ValorParaSQL(Variant(1), TFieldType::ftInteger) + ";" + ValorParaSQL(Variant(2), TFieldType::ftInteger);
  sql += FilterInterval({"CP.SITUACAODOC"}, situacoes, {1}, false, 0, -1) + " ";
  if (!FCodigoEscrit.empty()) sql += FilterInterval({"CP.CODIGOESCRIT"}, FCodigoEscrit, {1}, true, 0, -1);
  if (FDataInicial > 0)
    sql += "AND CP.DATAVENCIMENTO >= " + ValorParaSQL(Variant::FromDate(FDataInicial), TFieldType::ftDate);
  // The upper bound is always added, even when no start date was given.
  sql += "AND CP.DATAVENCIMENTO <= " + ValorParaSQL(Variant::FromDate(FDataFinal), TFieldType::ftDate);
  if (!FAngariador.empty()) sql += FilterInterval({"CP.CODIGOPESSOAFIN"}, FAngariador, {2}, true, 0, -1);
  if (!FCorretor.empty()) sql += FilterInterval({"CP.CODIGOCORRETOR"}, FCorretor, {2}, true, 0, -1);
  // This ordering only groups rows by company; the row order the walk uses comes from the index
  // that DefinirOrdenacao sets.
  sql += " order by CP.CODIGOESCRIT ";
  return sql;
}

// Grouped by agent, agents are sorted by name, then code, so that two agents
// of the same name stay two groups. Sale and installment come last so that the
// owner lines of one installment stay together: the installment is counted on
// its first line only.
void TRptCommissionsPayable::DefinirOrdenacao() {
  // In due-date mode a day lists its installments by agent name, then by sale. In modes other than
  // 0 and 1 no index is set, and rows stay in the query's order.
  if (FTipoQuebra == kPorVencimento)
    FCdsComissaoPagar->SetIndexFieldNames("CODIGOESCRIT;DATAVENCIMENTO;NOMEAng;CODIGOVENDA;CODIGOCOMISSAOPAG");
  else if (FTipoQuebra == kPorAngariador)
    FCdsComissaoPagar->SetIndexFieldNames(
        "CODIGOESCRIT;NOMEAng;CODIGOPESSOAFINAng;DATAVENCIMENTO;CODIGOVENDA;CODIGOCOMISSAOPAG");
}

// Runs for every row with that row's company; the tests expect only one company lookup per
// company.
void TRptCommissionsPayable::PublicarEmpresa() { FCabecalhoEmpresa.Publicar(Mapper().CODIGOESCRIT.AsInteger()); }

// Runs before the break handling in the walk, so a group or installment header printed for a row
// already shows that row's values, such as the due date of the group's first row.
void TRptCommissionsPayable::PublicarValoresLinha() {
  Publicar("pCodigoVenda", FormatFloat(kFormatoCodigo, Mapper().CODIGOVENDA.AsInteger()));
  Publicar("pCodigoAngariador", FormatFloat(kFormatoCodigo, Mapper().CODIGOPESSOAFINAng.AsInteger()));
  Publicar("pDescAngariador", Mapper().NOMEAng.AsString());
  // A broker code below 1 leaves the text empty; in the tests, a broker of 0 and a NULL broker
  // both produce "".
  if (Mapper().CODIGOCORRETOR.AsInteger() < 1)
    Publicar("pDescCorretor", "");
  else
    Publicar("pDescCorretor", "  |  Corretor: " + FormatFloat(kFormatoCodigo, Mapper().CODIGOCORRETOR.AsInteger()) +
                                  " - " + Mapper().NOMECorretor.AsString());
  Publicar("pCodigoImovel", FormatFloat(kFormatoCodigo, Mapper().CODIGOIMOVEL.AsInteger()));
  Publicar("pDescImovel", Mapper().DSIMOVEL.AsString());
  // A property without owners yields "0000 - ".
  Publicar("pProprietario", FormatFloat(kFormatoCodigo, Mapper().CODIGOPESSOAFINProp.AsInteger()) + " - " +
                                Capitalize(Mapper().NOMEProp.AsString()));
  // For example, installment 2 of a sale whose highest installment number is 2 reads "0002 /
  // 0002".
  Publicar("pParcela", FormatFloat(kFormatoCodigo, Mapper().CODIGOCOMISSAOPAG.AsInteger()) + " / " +
                           FormatFloat(kFormatoCodigo, Mapper().PARCELAS.AsInteger()));
  Publicar("pSituacao", TFprListDescricao::PegarSituacaoDoc(Mapper().SITUACAODOC.AsInteger()));
  Publicar("pVencimento", Mapper().DATAVENCIMENTO.AsString());
  Publicar("pComissao", FormatFloat(kFormatoValor, Mapper().VALORCOMISSAO.AsFloat()));
  Publicar("pSaldoPagar", FormatFloat(kFormatoValor, Mapper().SALDOPAGAR.AsFloat()));
}

// This is the key that FQuebra compares between rows. Mode 1 uses the agent's code rather than the
// name, so two agents with the same name form separate groups.
std::string TRptCommissionsPayable::ChaveGrupo() {
  if (FTipoQuebra == kPorVencimento) return Mapper().DATAVENCIMENTO.AsString();
  if (FTipoQuebra == kPorAngariador) return Mapper().CODIGOPESSOAFINAng.AsString();
  return "";
}

// Without a grouping the rows form one group, which has no header.
void TRptCommissionsPayable::ImprimirCabecalhoGrupo() {
  if (FTipoQuebra == kPorVencimento) RepPrintSection(kGrupoVencimento);
  else if (FTipoQuebra == kPorAngariador) RepPrintSection(kGrupoAngariador);
}

void TRptCommissionsPayable::ImprimirCabecalhoParcela() {
  if (FTipoQuebra == kPorVencimento) RepPrintSection(kParcelaVencimento);
  else if (FTipoQuebra == kPorAngariador) RepPrintSection(kParcelaAngariador);
}

// Grouped by agent an installment has no closing section.
void TRptCommissionsPayable::FecharParcela() {
  // FParcelaAberta prevents a closing section before the first installment and a second one after
  // a group has already closed the installment.
  if (FParcelaAberta && FTipoQuebra != kPorAngariador) RepPrintSection(kFechamentoParcela);
  FParcelaAberta = false;
}

// Called once per installment, on its first owner line only, so an installment shown on two owner
// lines is added once.
void TRptCommissionsPayable::SomarTotaisGrupo() {
  FTotalComissao += Mapper().VALORCOMISSAO.AsFloat();
  FTotalPagar += Mapper().SALDOPAGAR.AsFloat();
}

// A group that printed lines closes with its last installment and its
// subtotal, whatever its amounts add up to.
void TRptCommissionsPayable::ImprimirTotalGrupo() {
  // The open installment is closed first, so its section 13 prints before subtotal 16.
  FecharParcela();
  Publicar("pTotalPagar", FormatFloat(kFormatoValor, FTotalPagar));
  Publicar("pTotalComissao", FormatFloat(kFormatoValor, FTotalComissao));
  RepPrintSection(kTotalGrupo);
  // The subtotal is moved into the grand total and then reset. In the zero-sum test, groups of
  // 0/-50 and 100/100 give a grand total of 100/50.
  FTotalGeralComissao += FTotalComissao;
  FTotalGeralPagar += FTotalPagar;
  FTotalComissao = 0;
  FTotalPagar = 0;
}

void TRptCommissionsPayable::ImprimirTotalGeral() {
  Publicar("pTotalPagar", FormatFloat(kFormatoValor, FTotalGeralPagar));
  Publicar("pTotalComissao", FormatFloat(kFormatoValor, FTotalGeralComissao));
  RepPrintSection(kTotalGeral);
}

void TRptCommissionsPayable::ImprimirInterno() {
  LerParametros();
  PublicarTitulo();
  // The destroyer releases the dataset on every return, including the early return when the result
  // is empty.
  FCdsComissaoPagar = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  DestruirAoSair destruir{FCdsComissaoPagar};
  // An empty result prints no section, but the title has already been published.
  if (FCdsComissaoPagar->IsEmpty()) return;

  DefinirOrdenacao();
  FCabecalhoEmpresa.Configurar(Report->GetParams(), FCodigoEscrit, FQuebraEmpresa);
  int linha = 0;
  // Totals and the open-installment flag are cleared before the walk.
  FTotalComissao = FTotalPagar = FTotalGeralComissao = FTotalGeralPagar = 0;
  FParcelaAberta = false;
  // The company break closes the group and opens the next on the new page,
  // with its header even when its key equals the last key of the previous
  // company.
  FQuebra = report_common::TQuebraGrupo(FQuebraEmpresa, {.abrir = [this] { ImprimirCabecalhoGrupo(); },
                                                         .fechar = [this] { ImprimirTotalGrupo(); },
                                                         .fim_pagina = [this] { RepEndOfPage(true); }});
  // Total row count, used only for the progress display.
  const int total = FCdsComissaoPagar->RecordCount();
  FCdsComissaoPagar->First();
  // Zeroing these makes the first row, whose codes are nonzero, open an installment.
  FOldCodigoEscrit = FOldCodigoVenda = FOldCodigoComissaoPag = 0;

  while (!FCdsComissaoPagar->Eof()) {
    PublicarEmpresa();
    PublicarValoresLinha();
    const int escrit = Mapper().CODIGOESCRIT.AsInteger();
    const int venda = Mapper().CODIGOVENDA.AsInteger();
    const int parcela = Mapper().CODIGOCOMISSAOPAG.AsInteger();

    // Group changes are handled before installment changes. A new key therefore closes the
    // previous group, including its last installment, and prints the new group header before the
    // first installment header, giving sequences such as 13, 16, 15, 11.
    FQuebra.Linha(escrit, ChaveGrupo());

    // Sale and installment numbers restart in every company.
    if (escrit != FOldCodigoEscrit || venda != FOldCodigoVenda || parcela != FOldCodigoComissaoPag) {
      FecharParcela();
      ImprimirCabecalhoParcela();
      SomarTotaisGrupo();
      FParcelaAberta = true;
    }
    // Every row prints one line, so an installment prints once for each of its owners.
    RepPrintSection(kLinha);

    ++linha;
    Report->CSLShowProgress(linha, total);
    FOldCodigoVenda = venda;
    FOldCodigoComissaoPag = parcela;
    FOldCodigoEscrit = escrit;
    FCdsComissaoPagar->Next();
  }
  // Closes the last group with its subtotal, so the grand total is always the final section.
  FQuebra.Fim();
  ImprimirTotalGeral();
}

}  // namespace rpt_commissions_payable

REGISTER_REPORT_CLASS(rpt_commissions_payable::TRptCommissionsPayable);
