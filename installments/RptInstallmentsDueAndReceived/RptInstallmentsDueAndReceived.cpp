/*
 * Builds and prints a receivables report over sale installments in three kinds (due, received, or
 * both) and two models (analytic and synthetic). LerParametros reads and checks the form values.
 * MontarSQL builds one query whose rows are installment × settlement × property, and
 * ImprimirInterno walks those rows company by company and group by group: it reads each
 * installment's rows into a TParcela, then prints its line or lines. Group and grand totals build
 * up in TTotais, with key sets so that an installment or settlement spread over several rows
 * counts once. Text reaches the layout through Publicar, which must set each value before
 * RepPrintSection prints the section that shows it.
 */
#include "installments/RptInstallmentsDueAndReceived/RptInstallmentsDueAndReceived.h"

#include <cmath>

#include "common/PropertyDescription.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_installments_due_and_received {

using namespace host;

namespace {

// Report kinds (pTipoRel).
constexpr int kAReceber = 0;
constexpr int kRecebidas = 1;
constexpr int kAReceberERecebidas = 2;

// Groupings (pTipoQuebra).
constexpr int kPorPessoa = 0;
constexpr int kPorData = 1;
constexpr int kPorEmpreendimento = 2;

// Sections of the layout.
constexpr int kCabecalhoPagina = 1;
constexpr int kColunasAReceber = 8;
constexpr int kLinhaAReceber = 9;
constexpr int kTextoAReceber = 10;
constexpr int kTotalAReceber = 11;
constexpr int kColunasRecebidas = 12;
constexpr int kLinhaRecebida = 13;
constexpr int kTextoRecebidas = 14;
constexpr int kTotalRecebidas = 15;
constexpr int kColunasAmbas = 16;
constexpr int kLinhaAmbas = 17;
constexpr int kTextoAmbas = 18;
constexpr int kTotalAmbas = 19;
constexpr int kCabecalhoGrupo = 20;
constexpr int kColunasSinteticoAReceber = 21;
constexpr int kLinhaSinteticaAReceber = 22;
constexpr int kTotalSinteticoAReceber = 23;
constexpr int kColunasSinteticoRecebidas = 24;
constexpr int kLinhaSinteticaRecebida = 25;
constexpr int kTotalSinteticoRecebidas = 26;
constexpr int kColunasSinteticoAmbas = 27;
constexpr int kLinhaSinteticaAmbas = 28;
constexpr int kTotalSinteticoAmbas = 29;
constexpr int kObservacao = 30;
constexpr int kSeparadorTotalGeral = 31;
constexpr int kColunasAReceberComEncargos = 32;
constexpr int kLinhaAReceberComEncargos = 33;
constexpr int kTotalAReceberComEncargos = 34;

// Installment kinds (TIPOPROCESSO).
constexpr int kEntrada = 0;

// kFormatoValor is used for amounts, totals and percentages; kFormatoEncargo for the estimated
// charges and the currency variation.
const char* const kFormatoValor = "##,###,##0.00";
const char* const kFormatoEncargo = "#,##0.00";

std::string Valor(double v) { return FormatFloat(kFormatoValor, v); }
std::string Data(TDateTime d) { return FormatDateTime("dd/mm/yyyy", d); }

// A variation in the other currency: a loss in parentheses, a gain with a
// trailing blank so that both line up.
std::string TextoVariacaoMoeda(double x) {
  // Formats the absolute value, so the sign appears only as parentheses: -12.5 gives the text of
  // 12.5 in parentheses after a blank, while 12.5 gives it followed by a blank, and both come out
  // the same width.
  const std::string texto = FormatFloat(kFormatoEncargo, std::fabs(x));
  return x >= 0 ? texto + " " : " (" + texto + ")";
}

// A share of base in percent; empty when there is no base to divide by.
std::string Percentual(double valor, double base) {
  // The base is rounded to cents before the zero test, so a base of 0.004 counts as none.
  // Otherwise, 1300 of 1500 gives 86.666…, formatted to two decimals with a percent sign.
  if (RoundValor(base, 2) == 0) return "";
  return Valor(valor / base * 100) + "%";
}

}  // namespace

std::string TRptInstallmentsDueAndReceived::Versao() { return "[versao: 1.1.106.0]"; }

// Calls the base, then returns its own list. The analytic column headers 8, 12, 16 and 32 are not
// in it.
std::vector<int> TRptInstallmentsDueAndReceived::CriarListaSectionsParaZebrar() {
  TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {9, 10, 11, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34};
}

// Reads model and kind from the editors on every change, because each branch needs the current
// value of the other editor too.
void TRptInstallmentsDueAndReceived::DoParamChange(TObject*, TnpqParamItem* param) {
  TnpqPowerParam* params = Report->GetParams();
  const int modelo = params->EdFindFieldControl("pModelo")->GetAsInteger();
  const int tipo = params->EdFindFieldControl("pTipoRel")->GetAsInteger();
  // Receipt dates apply to kinds 1 and 2, due dates to kinds 0 and 2. Only each window's final
  // date becomes required; its initial date stays optional.
  if (SameText(param->Name(), "pTipoRel")) {
    const bool recebimento = tipo == kRecebidas || tipo == kAReceberERecebidas;
    params->EdEnabledField("pDataInicialRec", recebimento);
    params->EdEnabledField("pDataFinalRec", recebimento);
    params->EdRequiredField("pDataFinalRec", recebimento);
    const bool vencimento = tipo == kAReceber || tipo == kAReceberERecebidas;
    params->EdEnabledField("pDataInicialVenc", vencimento);
    params->EdEnabledField("pDataFinalVenc", vencimento);
    params->EdRequiredField("pDataFinalVenc", vencimento);
    HabilitarJuroMulta(modelo, tipo);
  } else if (SameText(param->Name(), "pCodigoPessoaFin")) {
    // Properties are picked among those of the chosen paying persons.
    const bool comPessoa = !Trim(params->EdFindFieldControl("pCodigoPessoaFin")->GetAsString()).empty();
    // A blank person disables the property editor and clears it, so a property chosen for an
    // earlier person is not left behind as a filter.
    TnFraControle* imovel = params->EdFindFieldControl("pCodImovel");
    imovel->SetEnabled(comPessoa);
    if (!comPessoa) imovel->Clear();
  } else if (SameText(param->Name(), "pModelo")) {
    // The observation applies only to the analytic model 1. The charges depend on both model and
    // kind, so this branch updates them as well.
    params->EdEnabledField("pExibirObs", modelo == 1);
    params->EdRequiredField("pExibirObs", modelo == 1);
    HabilitarJuroMulta(modelo, tipo);
  }
}

// The charges are estimated only in the analytic model of the due kind.
void TRptInstallmentsDueAndReceived::HabilitarJuroMulta(int modelo, int tipo) {
  // Charge estimation runs only in analytic model 1 of kind 0; any other combination disables and
  // un-requires the option.
  const bool habilitar = modelo == 1 && tipo == kAReceber;
  Report->GetParams()->EdEnabledField("pExibirJuroMulta", habilitar);
  Report->GetParams()->EdRequiredField("pExibirJuroMulta", habilitar);
}

void TRptInstallmentsDueAndReceived::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptInstallmentsDueAndReceived::DoParamExit(TObject*, TnpqParamItem*) {}

// After the base setup, every printed section is routed to ImprimirCabecalhoColunas, which acts
// only on the page header.
void TRptInstallmentsDueAndReceived::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// ---- parameters ----

void TRptInstallmentsDueAndReceived::LerParametros() {
  // Every text parameter is trimmed. An empty one means no filter, and MontarSQL skips it.
  FParCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  // Kind and grouping must be in range before anything else uses them; pModelo is checked just
  // below.
  FParTipoRel = LerInteiroObrigatorio(
      "pTipoRel", kAReceberERecebidas,
      "Tipo de relatório inválido: informe 0 (a receber), 1 (recebidas) ou 2 (a receber e recebidas). Verifique!");
  // A date that is empty or cannot be read becomes 0, which later code takes to mean "not given".
  FParDataInicialRec = StrToDateDef(RepParam("pDataInicialRec"), 0);
  FParDataFinalRec = StrToDateDef(RepParam("pDataFinalRec"), 0);
  FParDataInicialVenc = StrToDateDef(RepParam("pDataInicialVenc"), 0);
  FParDataFinalVenc = StrToDateDef(RepParam("pDataFinalVenc"), 0);
  FParCodigoPessoa = Trim(RepParam("pCodigoPessoaFin"));
  FParTipoQuebra = LerInteiroObrigatorio(
      "pTipoQuebra", kPorEmpreendimento,
      "Quebra inválida: informe 0 (pessoa de pagamento), 1 (data) ou 2 (empreendimento). Verifique!");
  FParCodigoImovel = Trim(RepParam("pCodImovel"));
  FParModelo = Trim(RepParam("pModelo"));
  if (FParModelo != "1" && FParModelo != "2")
    throw EnParam(Report->GetParams()->Param("pModelo"),
                  "Modelo inválido: informe 1 (analítico) ou 2 (sintético). Verifique!");
  FCodigoProprietario = Trim(RepParam("pCodigoProprietario"));
  FCodigoParcela = Trim(RepParam("pCodigoParcela"));
  // The observation is shown only in the analytic model, and only when the parameter matches the
  // dictionary's yes text.
  FExibirObs = Analitico() && RepParam("pExibirObs") == THelperEnumStr::TDicSimNao(1);
  FCodigoEmpreend = Trim(RepParam("pCodigoEmpreend"));
  // Any value other than 1, including empty or unreadable text, turns the charge estimate off.
  FExibirJuroMulta = StrToIntDef(RepParam("pExibirJuroMulta"), 0) == 1;
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));
  ValidarParametros();
}

// A choice read as an integer from 0 to maximo; anything else (empty text
// included) is refused at the parameter before any query runs.
int TRptInstallmentsDueAndReceived::LerInteiroObrigatorio(const std::string& nome, int maximo,
                                                          const std::string& mensagem) {
  // Example: "3" for pTipoRel, whose maximum is 2, is refused; "x" becomes -1 through the default
  // and is refused; "  1 " is trimmed and read as 1.
  const std::string texto = Trim(RepParam(nome));
  const int invalido = -1;
  const int valor = StrToIntDef(texto, invalido);
  if (texto.empty() || valor < 0 || valor > maximo) throw EnParam(Report->GetParams()->Param(nome), mensagem);
  return valor;
}

void TRptInstallmentsDueAndReceived::ValidarParametros() {
  // Both window checks run for every kind. An initial date with an empty final date (0) fails
  // here, not at the required-date checks below.
  if (FParDataFinalRec < FParDataInicialRec)
    throw Exception("Data inicial do recebimento não pode ser maior que a data final. Verifique!");
  if (FParDataFinalVenc < FParDataInicialVenc)
    throw Exception("Data inicial de vencimento não pode ser maior que a data final. Verifique!");
  // The window a kind lists by needs its end: without it nothing could match.
  if (FParTipoRel != kAReceber && FParDataFinalRec == 0)
    throw EnParam(Report->GetParams()->Param("pDataFinalRec"), "Informe a data final do recebimento. Verifique!");
  // Kinds 0 and 2 filter by due date and need its final date; kinds 1 and 2 need the receipt final
  // date checked just above.
  if (FParTipoRel != kRecebidas && FParDataFinalVenc == 0)
    throw EnParam(Report->GetParams()->Param("pDataFinalVenc"), "Informe a data final de vencimento. Verifique!");
}

// ---- the query ----

std::string TRptInstallmentsDueAndReceived::JuncaoBaixas() const {
  // The join decides the row shape: kind 0 has one row per installment, kind 1 only rows with a
  // settlement, and kind 2 a row per settlement or a single row without one.
  switch (FParTipoRel) {
    case kAReceber:
      // One row per installment, with the sum of its settlements.
      return "LEFT JOIN (SELECT PB2.CODIGOESCRIT, PB2.CODIGOVENDA, PB2.CODIGOPARCELA, 0 CODIGOBAIXA, 0 DATABAIXA, "
             "0 VALORDESCONTO, 0 VALORJURO, 0 VALORMULTA, 0 VALORACRESCIMOCONTRATUAL, 0 VALORVARIACAOMOEDA, "
             "SUM(PB2.VALORBAIXA) VALORBAIXA FROM VENDAPARCELARECEBERBAIXA PB2 GROUP BY PB2.CODIGOESCRIT, "
             "PB2.CODIGOVENDA, PB2.CODIGOPARCELA) PB ";
    // An inner join drops installments that have no settlement, since kind 1 lists only receipts.
    case kRecebidas:
      return "INNER JOIN VENDAPARCELARECEBERBAIXA PB ";
    // Kind 2 keeps installments without settlements; their PB columns come back null, and
    // ParcelaImpressa lists them.
    default:
      return "LEFT JOIN VENDAPARCELARECEBERBAIXA PB ";
  }
}

// The receipt condition is built for kinds 1 and 2 and stays empty in kind 0. Kind 1 filters by it
// alone. The other kinds combine the due window with it, passing the OR joiner and that text to
// TemDados.
std::string TRptInstallmentsDueAndReceived::CondicaoDatas() const {
  std::string recebimento;
  // A final date is always present by this point, since ValidarParametros demanded it for these
  // kinds; the initial date is added only when given.
  if (FParTipoRel != kAReceber) {
    std::string janela =
        "(PB.DATABAIXA <= " + ValorParaSQL(Variant::FromDate(FParDataFinalRec), TFieldType::ftDate) + ") ";
    if (FParDataInicialRec > 0)
      janela +=
          " AND (PB.DATABAIXA >= " + ValorParaSQL(Variant::FromDate(FParDataInicialRec), TFieldType::ftDate) + ")";
    recebimento = " (" + janela + ") ";
  }
  // Kind 1 returns early because it never filters by due date, so FParDataFinalVenc may be 0 here.
  if (FParTipoRel == kRecebidas) return " AND " + recebimento;
  std::string vencimento =
      "(PR.DATAVENCIMENTO <= " + ValorParaSQL(Variant::FromDate(FParDataFinalVenc), TFieldType::ftDate) + ") ";
  if (FParDataInicialVenc > 0)
    vencimento +=
        " AND (PR.DATAVENCIMENTO >= " + ValorParaSQL(Variant::FromDate(FParDataInicialVenc), TFieldType::ftDate) + ") ";
  // Worked example for kind 0 with only a final date d: " AND (((PR.DATAVENCIMENTO <= d) ) " plus
  // what TemDados returns for the empty receipt text, then ")".
  return " AND ((" + vencimento + ") " + TemDados(" OR ", recebimento, "") + ")";
}

// The value behind each group header; it is selected as CAMPOQUEBRA, and VerificarQuebraGrupo
// compares it as text.
std::string TRptInstallmentsDueAndReceived::CampoQuebra() const {
  if (FParTipoQuebra == kPorPessoa) return "PC.CODIGOPESSOAFIN";
  // Grouping by date uses the receipt date in kind 1, because those rows are about settlements,
  // and the due date in the other kinds.
  if (FParTipoQuebra == kPorData) return FParTipoRel == kRecebidas ? "PB.DATABAIXA" : "PR.DATAVENCIMENTO";
  return "coalesce(IM.CODIGOEMPREEND, 0)";
}

// Company, group, then the full identity of a row: sale, installment,
// settlement, property.
std::string TRptInstallmentsDueAndReceived::MontarOrdenacao() const {
  // The company comes first, so VerificarQuebraEmpresa sees each company as one run of rows. The
  // group key follows, so groups stay contiguous. Sale, installment and settlement keep the rows
  // of one settlement together, which LerParcela relies on.
  std::string ordem = "PR.CODIGOESCRIT, ";
  if (FParTipoQuebra == kPorPessoa)
    ordem += "PC.CODIGOPESSOAFIN,PR.CODIGOVENDA,PR.CODIGOPARCELA,PB.CODIGOBAIXA";
  else if (FParTipoQuebra == kPorData)
    ordem += FParTipoRel == kRecebidas
                 ? "PB.DATABAIXA,PR.CODIGOVENDA,PR.CODIGOPARCELA,PB.CODIGOBAIXA,PC.CODIGOPESSOAFIN"
                 : "PR.DATAVENCIMENTO,PR.CODIGOVENDA,PR.CODIGOPARCELA,PB.CODIGOBAIXA,PC.CODIGOPESSOAFIN";
  else
    ordem += "IM.CODIGOEMPREEND,PR.CODIGOVENDA,PR.CODIGOPARCELA,PB.CODIGOBAIXA,PC.CODIGOPESSOAFIN";
  // Ordering by property last keeps the property rows of one settlement next to each other, in a
  // fixed order.
  return ordem + ",IM.CODIGOIMOVEL";
}

// Builds the whole query from the read parameters, so LerParametros must have run first.
std::string TRptInstallmentsDueAndReceived::MontarSQL() const {
  const auto inteiro = [](int n) { return ValorParaSQL(Variant(n), TFieldType::ftInteger); };
  std::string situacoes;
  // The statuses each kind admits are handed to FilterInterval as a ';'-separated list: 1;2 for
  // kind 0, 2;3 for kind 1, and all three for kind 2.
  if (FParTipoRel == kAReceber)
    situacoes = inteiro(1) + ";" + inteiro(2);
  else if (FParTipoRel == kRecebidas)
    situacoes = inteiro(2) + ";" + inteiro(3);
  else
    situacoes = inteiro(1) + ";" + inteiro(2) + ";" + inteiro(3);

  // The settlements of the installment before this one and in all: a balance
  // counts every settlement, also those the windows leave out.
  const std::string somaBaixas =
      "(SELECT COALESCE(SUM(BA.VALORBAIXA), 0) FROM VENDAPARCELARECEBERBAIXA BA "
      "WHERE BA.CODIGOESCRIT = PR.CODIGOESCRIT AND BA.CODIGOVENDA = PR.CODIGOVENDA "
      "AND BA.CODIGOPARCELA = PR.CODIGOPARCELA";

  // Columns missing in an outer join come back null and are handled at read time. QTDPARCELA falls
  // back to 1 for an installment without a series, and the currency and quotation columns fall
  // back to 0.
  std::string sql = "SELECT PR.CODIGOESCRIT , " + CampoQuebra() + " CAMPOQUEBRA " +
                    ",EMP.NOME AS NOMEEMPRESA "
                    ",EMP.INSCFEDERAL AS INSCRFEDERALEMPRESA "
                    ",PR.CODIGOVENDA "
                    ",PB.CODIGOBAIXA "
                    ",IM.CODIGOIMOVEL "
                    ",COALESCE(TI.DSTPIMOVEL, '') || ' ' || "
                    "COALESCE(VE.DSTIPOLOGRADORO, '') || ' ' || "
                    "COALESCE(VE.NOMELOGRADORO, '') || ', ' || "
                    "COALESCE(IM.NRENDERECO, '') || ' ' || "
                    "COALESCE(VE.COMPLEMENTO, '') || ' ' || "
                    "COALESCE(IM.COMPLEMENTO, '') || ' - ' || "
                    "COALESCE(VE.NOMEBAIRRO, '') || ' ' || "
                    "COALESCE(VE.NOMEMUNICIPIO, '') || ' - ' || "
                    "COALESCE(VE.SIGLAESTADO, '') AS DSIMOVEL "
                    ",IM.CODIGOEMPREEND "
                    ",EP.NOMEEMPRE "
                    ",IM.DESCRESTRUTURA "
                    ",PRO.CODIGOPESSOAFIN AS CODIGOPROPRIETARIO "
                    ",PRO.NOME AS NOMEPROPRIETARIO "
                    ",PR.CODIGOPARCELA "
                    ",PC.CODIGOPESSOAFIN "
                    ",COALESCE(GE.QTDPARCELA, 1) QTDPARCELA "
                    ",GE.OBSERVPARCELA OBSERVENTRADA "
                    ",GE.SEQNEGOCIACAO "
                    ",PS.NOME "
                    ",PR.SITUACAO "
                    ",PR.DATAVENCIMENTO "
                    ",PR.TIPOPROCESSO "
                    ",PR.NUMEROPROCESSO "
                    ",PR.VALOR "
                    ",PB.VALORBAIXA "
                    ",PB.DATABAIXA "
                    ",PB.VALORDESCONTO "
                    ",PB.VALORJURO "
                    ",PB.VALORMULTA "
                    ",PB.VALORACRESCIMOCONTRATUAL "
                    ",PB.VALORVARIACAOMOEDA "
                    ",FPM.NUMERODECIMAL "
                    ",GE.TIPOACRESCIMO "
                    ",GE.JUROSACRESCIMO "
                    ",GE.MULTAACRESCIMO "
                    ", PC.TIPOPARCELAMENTO "
                    ", coalesce(GE.CODIGOMOEDAPARCELA, 0) CODIGOMOEDAPARC "
                    ", coalesce(GE.VALORCOTACAOMOEDAPARC, 0) VALORCOTACAOMOEDAPARC "
                    ", coalesce(PR.VALORCOTACAOMOEDA, 0) VALORCOTACAOMOEDAGERACAO ";
  // Settlements of this installment with a lower code than the row's, used by SaldoAposBaixa.
  // Example: for settlements 1 (200) and 2 (100) on a 500 installment, the row of settlement 2
  // gets 200. In kind 0 the row's code is 0, so no settlement has a lower one.
  sql += ", " + somaBaixas + " AND BA.CODIGOBAIXA < COALESCE(PB.CODIGOBAIXA, 0)) VALORBAIXAANTERIOR ";
  // All of the installment's settlements, whatever the receipt window; SaldoParcela subtracts this
  // from the amount.
  sql += ", " + somaBaixas + ") VALORBAIXATOTAL ";
  // Only with charges shown: the quotation of the installment's currency on its latest date up to
  // today, or 0 when there is none. Otherwise a constant 0 keeps the column present for the
  // mapper.
  if (FExibirJuroMulta)
    sql +=
        ", (coalesce( "
        "(select CO.VALORCOTACAO "
        "from FPRCOTACAO CO "
        "where CO.CODIGOMOEDA = GE.CODIGOMOEDAPARCELA "
        "and CO.DATACOTACAO = (select max(CO2.DATACOTACAO) "
        "from FPRCOTACAO CO2 "
        "where CO2.CODIGOMOEDA = CO.CODIGOMOEDA "
        "and CO2.DATACOTACAO <= " +
        ValorParaSQL(Variant::FromDate(DateOf(Now())), TFieldType::ftDate) +
        "))"
        ", 0)) VALORULTIMACOTACAOMOEDA ";
  else
    sql += ", cast(0 as Integer) VALORULTIMACOTACAOMOEDA ";
  // The inner join on VENDAIMOVEL repeats every installment and settlement once per property of
  // the sale. This is why LerParcela gathers several rows per settlement and the totals
  // deduplicate by key.
  sql +=
      "FROM VENDAPARCELARECEBER PR "
      "INNER JOIN VENDA VD "
      "ON VD.CODIGOESCRIT = PR.CODIGOESCRIT "
      "AND VD.CODIGOVENDA = PR.CODIGOVENDA "
      "JOIN VENDAIMOVEL VI "
      "ON VI.CODIGOESCRIT = PR.CODIGOESCRIT "
      "AND VI.CODIGOVENDA = VD.CODIGOVENDA "
      "INNER JOIN IMOVEL IM "
      "ON IM.CODIGOESCRIT =  VD.CODIGOESCRIT "
      "AND IM.CODIGOIMOVEL = VI.CODIGOIMOVEL "
      "LEFT JOIN TPIMOVEL TI "
      "ON TI.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL "
      "LEFT JOIN VENDERECO VE "
      "ON VE.CODIGOENDERECO = IM.CODIGOENDERECO "
      "LEFT JOIN EMPREENDIMENTO EP "
      "ON EP.CODIGOESCRIT = IM.CODIGOESCRIT "
      "AND EP.CODIGOEMPREEND = IM.CODIGOEMPREEND "
      "INNER JOIN VENDAPARCELARECEBERCAB PC "
      "ON PC.CODIGOESCRIT = PR.CODIGOESCRIT "
      "AND PC.CODIGOVENDA = PR.CODIGOVENDA "
      // An installment without its series (and an office without its person
      // row) is still listed.
      "LEFT JOIN VENDAPARCELARECEBERCABGERAR GE "
      "ON GE.CODIGOESCRIT = PR.CODIGOESCRIT "
      "AND GE.CODIGOVENDA = PR.CODIGOVENDA "
      "AND GE.TIPOPARCELA = PR.TIPOPROCESSO "
      "AND GE.SEQPARCELA = PR.SEQPARCELA "
      "LEFT join PessoaFinanceiro PS "
      "ON PS.CODIGOPESSOAFIN = PC.CODIGOPESSOAFIN ";
  // The settlement join from JuncaoBaixas goes here; the ON clause that follows matches every
  // variant by office, sale and installment.
  sql += JuncaoBaixas();
  sql +=
      "ON PB.CODIGOESCRIT = PR.CODIGOESCRIT "
      "AND PB.CODIGOVENDA = PR.CODIGOVENDA "
      "AND PB.CODIGOPARCELA = PR.CODIGOPARCELA "
      "LEFT join PessoaFinanceiro EMP "
      "ON EMP.CODIGOPESSOAFIN = PR.CODIGOESCRIT "
      "LEFT JOIN IMOVELPESSOA IMP "
      "ON IMP.CODIGOESCRIT = IM.CODIGOESCRIT "
      "AND IMP.CODIGOIMOVEL = IM.CODIGOIMOVEL "
      "AND IMP.TIPOVINCULO = 1 "
      "AND IMP.RESPONSAVEL = 1 "
      "LEFT join PessoaFinanceiro PRO "
      "ON PRO.CODIGOPESSOAFIN = IMP.CODIGOPESSOAFIN "
      "LEFT join FPRMOEDA FPM "
      "ON FPM.CODIGOMOEDA = GE.CODIGOMOEDAPARCELA "
      "WHERE ";
  // Status is always filtered, so the WHERE never stays empty. CondicaoDatas follows with its own
  // leading AND.
  sql += FilterInterval({"PR.SITUACAO"}, situacoes, {1}, false, 0) + " ";
  sql += CondicaoDatas();
  if (!FParCodigoEscrit.empty()) sql += FilterInterval({"PR.CODIGOESCRIT"}, FParCodigoEscrit, {1}, true, 0, -1);
  if (!FParCodigoPessoa.empty()) sql += FilterInterval({"PC.CODIGOPESSOAFIN"}, FParCodigoPessoa, {1}, true, 0);
  if (!FParCodigoImovel.empty()) sql += FilterInterval({"VI.CODIGOIMOVEL"}, FParCodigoImovel, {1}, true, 0);
  if (!FCodigoProprietario.empty()) sql += FilterInterval({"PRO.CODIGOPESSOAFIN"}, FCodigoProprietario, {1}, true, 0);
  if (!FCodigoParcela.empty()) sql += FilterInterval({"PR.CODIGOPARCELA"}, FCodigoParcela, {1}, true, 0);
  if (!FCodigoEmpreend.empty()) sql += FilterInterval({"IM.CODIGOEMPREEND"}, FCodigoEmpreend, {1}, true, 0);
  // The order from MontarOrdenacao groups the rows the way the print loop and LerParcela expect.
  sql += " ORDER BY " + MontarOrdenacao();
  return sql;
}

// Opens the dataset and binds the mapper that Linha() presumably reads through. Both must be set
// before any row is read.
void TRptInstallmentsDueAndReceived::AbrirConsulta() {
  FCdsBaixasParcelas = ExecutarSQL(MontarSQL());
  FMapperBaixasParcelas = &FCdsBaixasParcelas->Mapper<TMapperBaixasParcelas>();
}

// The default rates are reset first, so a run where they do not apply estimates with zero rates.
void TRptInstallmentsDueAndReceived::LerTaxasPadrao() {
  FTaxaPadraoJuro = 0;
  FTaxapadraoMulta = 0;
  // The rates are only used by EstimarAtraso, which runs in analytic kind 0, so other runs skip
  // the read.
  if (!Analitico() || FParTipoRel != kAReceber) return;
  Variant taxas = TnDMSQLDataSet::PegarValorCampo("OPCAOSISTEMA", "VENPARCELATAXAJURO,VENPARCELATAXAMULTA", "");
  FTaxaPadraoJuro = VarToFloatDef(taxas[0], 0);
  FTaxapadraoMulta = VarToFloatDef(taxas[1], 0);
}

// Title pattern: with an initial date "rótulo entre X e Y", otherwise "rótulo até Y". The model
// name comes last.
void TRptInstallmentsDueAndReceived::PublicarTitulo() {
  const std::string modelo = " - Modelo " + std::string(Analitico() ? "Analítico" : "Sintético");
  const auto janela = [](const std::string& rotulo, TDateTime inicial, TDateTime final) {
    return inicial > 0 ? rotulo + " entre " + DateToStr(inicial) + " e " + DateToStr(final)
                       : rotulo + " até " + DateToStr(final);
  };
  if (FParTipoRel == kAReceber) {
    Publicar("pTituloRelatorio", janela("Parcelas a Receber", FParDataInicialVenc, FParDataFinalVenc) + modelo);
  } else if (FParTipoRel == kRecebidas) {
    Publicar("pTituloRelatorio", janela("Parcelas Recebidas", FParDataInicialRec, FParDataFinalRec) + modelo);
    Publicar("pQuebra", FParTipoQuebra == kPorPessoa ? "Recebimento" : "Pessoa Pagamento");
  } else {
    // Kind 2 publishes the due part first, then reads it back and appends the receipt part, giving
    // e.g. "Parcelas a Receber até Y e Recebidas até Z - Modelo Analítico".
    Publicar("pTituloRelatorio", janela("Parcelas a Receber", FParDataInicialVenc, FParDataFinalVenc));
    Publicar("pTituloRelatorio", Report->GetParams()->GetValues("pTituloRelatorio") +
                                     janela(" e Recebidas", FParDataInicialRec, FParDataFinalRec) + modelo);
    Publicar("pQuebra", FParTipoQuebra == kPorPessoa ? "Vencimento" : "Pessoa Pagamento");
  }
}

// ---- the run ----

void TRptInstallmentsDueAndReceived::ImprimirInterno() {
  // Resetting the last company to 0 means the first row never counts as a company change.
  FOldCodigoEscrit = 0;
  LerParametros();
  AbrirConsulta();
  DestruirAoSair destruir{FCdsBaixasParcelas};
  // An empty result returns before the title and header are published, so no section prints.
  if (FCdsBaixasParcelas->IsEmpty()) return;

  // The rates are read only once the query has rows, so nothing is read for an empty run.
  LerTaxasPadrao();
  FCdsBaixasParcelas->First();
  PublicarTitulo();
  FCabecalhoEmpresa.Configurar(Report->GetParams(), FParCodigoEscrit, FQuebraEmpresa);
  FCabecalhoEmpresa.Publicar(Linha().CODIGOESCRIT.AsInteger());

  // Fresh totals and flags for the run. The group opens only when its first installment actually
  // prints.
  FTotalGrupo = {};
  FTotalGeral = {};
  FGrupoAberto = false;
  FChaveDefinida = false;
  FImprimiuLinhas = false;
  FRegistro = 0;
  FTotalRegistro = FCdsBaixasParcelas->RecordCount();

  // Each pass handles one installment: company and group breaks first, then its rows read and
  // printed as one unit.
  while (!FCdsBaixasParcelas->Eof()) {
    VerificarQuebraEmpresa();
    VerificarQuebraGrupo();
    // LerParcela moves the cursor past the installment, so its start and the next row's position
    // are saved, and the cursor is rewound before printing.
    const int inicio = FCdsBaixasParcelas->RecNo();
    const TParcela parcela = LerParcela();
    const bool fim = FCdsBaixasParcelas->Eof();
    const int proxima = FCdsBaixasParcelas->RecNo();
    FCdsBaixasParcelas->SetRecNo(inicio);
    if (ParcelaImpressa(parcela)) ImprimirParcela(parcela);
    // Progress counts rows consumed. Example: with 5 rows, an installment on rows 4 and 5 reaches
    // the end and adds 5 + 1 - 4 = 2.
    FRegistro += (fim ? FTotalRegistro + 1 : proxima) - inicio;
    Report->CSLShowProgress(FRegistro, FTotalRegistro);
    // At the end the cursor is put on the last row so Eof stays true and the loop stops, instead
    // of being moved to a row number past the end.
    if (fim)
      FCdsBaixasParcelas->Last();  // leaves the cursor at the end
    else
      FCdsBaixasParcelas->SetRecNo(proxima);
  }

  // Closes the last group. The grand total prints only if some installment was printed, so a run
  // where every row is left out prints no total.
  ImprimirTotalGrupo();
  if (FImprimiuLinhas) ImprimirTotalGeral();
}

// The rows of the installment the cursor stands on, within its company and
// group; leaves the cursor on the first row after them (or at the end).
TRptInstallmentsDueAndReceived::TParcela TRptInstallmentsDueAndReceived::LerParcela() {
  // Rows belong to the same installment while company, sale, installment and the group value all
  // match. The group check keeps an installment from spanning two groups.
  const TChaveRelat chave = ChaveParcela();
  const std::string grupo = Linha().CAMPOQUEBRA.AsString();
  TParcela parcela;
  int baixaAnterior = 0;
  // TParcela.baixas holds one list per settlement, each list holding the record numbers of its
  // property rows.
  while (!FCdsBaixasParcelas->Eof() && ChaveParcela() == chave && Linha().CAMPOQUEBRA.AsString() == grupo) {
    const int baixa = Linha().CODIGOBAIXA.AsInteger();
    // A new settlement starts when the code changes. With no settlement, or in kind 0 where the
    // code is always 0, every row lands in a single list.
    if (parcela.baixas.empty() || baixa != baixaAnterior) parcela.baixas.emplace_back();
    parcela.baixas.back().push_back(FCdsBaixasParcelas->RecNo());
    baixaAnterior = baixa;
    FCdsBaixasParcelas->Next();
  }
  return parcela;
}

// A company is a level above the group: its change closes the group, and the
// next group opens with its header even when its key repeats the last one.
void TRptInstallmentsDueAndReceived::VerificarQuebraEmpresa() {
  // Compares the current row's company with the one seen last.
  const int escrit = Linha().CODIGOESCRIT.AsInteger();
  // A company change closes the open group, and clearing FChaveDefinida forces
  // VerificarQuebraGrupo to open a new group even when the group value repeats.
  if (FOldCodigoEscrit > 0 && escrit != FOldCodigoEscrit) {
    ImprimirTotalGrupo();
    FChaveDefinida = false;
    // Whether the company change also ends the page depends on the break type read from
    // pQuebraEmpresa.
    if (report_common::MudouEmpresa(FOldCodigoEscrit, escrit, FQuebraEmpresa)) RepEndOfPage(true);
    FCabecalhoEmpresa.Publicar(escrit);
  }
  FOldCodigoEscrit = escrit;
}

void TRptInstallmentsDueAndReceived::VerificarQuebraGrupo() {
  const std::string chave = Linha().CAMPOQUEBRA.AsString();
  // The key is compared as text, so e.g. dates group by their string form.
  if (FChaveDefinida && chave == FValorCampoQuebraAnt) return;
  // Closes the previous group (a no-op when nothing was printed in it) before recording the new
  // key.
  ImprimirTotalGrupo();
  FValorCampoQuebraAnt = chave;
  FChaveDefinida = true;
}

// Kind 2 leaves out an installment settled in full outside the receipt
// window: listed are those without settlement, with a balance left after
// their first listed settlement, or with that settlement in the window.
bool TRptInstallmentsDueAndReceived::ParcelaImpressa(const TParcela& parcela) {
  // Kinds 0 and 1 print every installment the query returns.
  if (FParTipoRel != kAReceberERecebidas) return true;
  FCdsBaixasParcelas->SetRecNo(parcela.baixas.front().front());
  if (Linha().CODIGOBAIXA.IsNull()) return true;
  // The balance is rounded to cents, so 0.001 left counts as settled in full. Example: 500 settled
  // 500 in one go leaves 0, so the date decides.
  if (RoundValor(SaldoAposBaixa(), 2) != 0) return true;
  const TDateTime data = Linha().DATABAIXA.AsDateTime();
  return (FParDataInicialRec == 0 || data >= FParDataInicialRec) && data <= FParDataFinalRec;
}

// Printing starts on the installment's first row, so group headers and lines read its values.
void TRptInstallmentsDueAndReceived::ImprimirParcela(const TParcela& parcela) {
  FCdsBaixasParcelas->SetRecNo(parcela.baixas.front().front());
  AbrirGrupo();
  FImprimiuLinhas = true;
  // The charges are cleared per installment, so ContarParcela adds zeros unless EstimarAtraso
  // fills them for this line.
  FAtraso = {};
  if (Analitico())
    ImprimirLinhaAnalitica(parcela);
  else
    ImprimirLinhaSintetica(parcela);
}

// Opens the group lazily, so a group whose installments are all left out prints neither header nor
// total.
void TRptInstallmentsDueAndReceived::AbrirGrupo() {
  if (FGrupoAberto) return;
  ImprimirCabecalhoGrupo();
  FGrupoAberto = true;
}

// The header reads the current row, which AbrirGrupo reaches on the first printed installment of
// the group.
void TRptInstallmentsDueAndReceived::ImprimirCabecalhoGrupo() {
  if (FParTipoQuebra == kPorPessoa)
    Publicar("pQuebra", "Pessoa Pagamento: " + DescricaoPessoa());
  else if (FParTipoQuebra == kPorData)
    Publicar("pQuebra", FParTipoRel == kRecebidas ? "Recebimento: " + Data(Linha().DATABAIXA.AsDateTime())
                                                  : "Vencimento: " + Data(Linha().DATAVENCIMENTO.AsDateTime()));
  else
    Publicar("pQuebra", DescricaoEmpreendimento("Empreendimento: "));
  RepPrintSection(kCabecalhoGrupo);
}

// ---- analytic lines ----

void TRptInstallmentsDueAndReceived::ImprimirLinhaAnalitica(const TParcela& parcela) {
  // Kind 0 rows are one per installment with VALORBAIXA already summed, so the rest to receive is
  // amount minus that sum.
  if (FParTipoRel == kAReceber) {
    PublicarColunasComuns();
    Publicar("R6", DescricaoTipoProcessoParcela(Linha().TIPOPROCESSO.AsInteger()));
    Publicar("R7", Valor(Linha().VALOR.AsFloat()));
    // Example: 500 with 200 settled publishes 300.
    Publicar("R8", Valor(Linha().VALOR.AsFloat() - Linha().VALORBAIXA.AsFloat()));
    Publicar("R9", CalcularValorOutraMoeda());
    // Only in the charges layout; otherwise FAtraso stays zeroed from ImprimirParcela.
    if (FExibirJuroMulta) EstimarAtraso();
    ContarParcela();
    ContarBaixa();
    RepPrintSection(FExibirJuroMulta ? kLinhaAReceberComEncargos : kLinhaAReceber);
    // Trailing lines use the property rows of the single settlement list.
    ImprimirLinhasFinais(parcela.baixas.front());
  } else if (FParTipoRel == kRecebidas) {
    // Each settlement is a line of its own, with its own trailing lines.
    for (const std::vector<int>& imoveis : parcela.baixas) {
      // Each settlement's first row supplies its values; ContarParcela still adds the installment
      // once through its key set.
      FCdsBaixasParcelas->SetRecNo(imoveis.front());
      PublicarColunasComuns();
      Publicar("R7", Valor(Linha().VALOR.AsFloat()));
      PublicarBaixa();
      Publicar("R13", Valor(TotalRecebidoBaixa()));
      Publicar("R14", CalcularValorOutraMoeda());
      ContarParcela();
      ContarBaixa();
      RepPrintSection(kLinhaRecebida);
      ImprimirLinhasFinais(imoveis);
    }
  } else {
    // The installment's line with its first settlement, a line for each
    // further settlement, then the installment's trailing lines.
    PublicarColunasComuns();
    Publicar("R7", Valor(Linha().VALOR.AsFloat()));
    Publicar("R14", CalcularValorOutraMoeda());
    PublicarBaixa();
    ContarParcela();
    ContarBaixa();
    RepPrintSection(kLinhaAmbas);
    // Further settlements reuse the line section with the installment columns blanked, so only the
    // settlement columns show.
    for (size_t i = 1; i < parcela.baixas.size(); ++i) {
      FCdsBaixasParcelas->SetRecNo(parcela.baixas[i].front());
      // Blanks the installment's own columns; the settlement's columns are set again by
      // PublicarBaixa below.
      for (const char* chave : {"R1", "R2", "R3", "R4", "R6", "R7", "R14"}) Publicar(chave, "");
      PublicarBaixa();
      ContarBaixa();
      RepPrintSection(kLinhaAmbas);
    }
    // Returns to the first settlement's rows so the trailing lines describe the installment, not
    // its last settlement.
    FCdsBaixasParcelas->SetRecNo(parcela.baixas.front().front());
    ImprimirLinhasFinais(parcela.baixas.front());
  }
}

// R1 sale, R2 responsible owner, R3 kind, number and count, R4 status, R15 due date.
void TRptInstallmentsDueAndReceived::PublicarColunasComuns() {
  // Codes are printed zero-padded to four digits.
  Publicar("R1", FormatFloat("0000", Linha().CODIGOVENDA.AsInteger()));
  Publicar("R2",
           FormatFloat("0000", Linha().CODIGOPROPRIETARIO.AsInteger()) + " - " + Linha().NOMEPROPRIETARIO.AsString());
  // Example: a kind described as "Parcela", number 2 of 24, gives "Par.002/024", with "|R" added
  // when SEQNEGOCIACAO is above 0.
  Publicar("R3", Copy(DescricaoTipoProcessoParcela(Linha().TIPOPROCESSO.AsInteger()), 1, 3) + "." +
                     FormatFloat("000", Linha().NUMEROPROCESSO.AsInteger()) + "/" +
                     FormatFloat("000", Linha().QTDPARCELA.AsInteger()) +
                     (Linha().SEQNEGOCIACAO.AsInteger() > 0 ? "|R" : ""));
  Publicar("R4", TFprListDescricao::PegarSituacaoDoc(Linha().SITUACAO.AsInteger()));
  Publicar("R15", Data(Linha().DATAVENCIMENTO.AsDateTime()));
}

// The settlement of the current row: date, principal, discount, charges,
// contractual addition, variation and, in kind 2, the balance after it.
void TRptInstallmentsDueAndReceived::PublicarBaixa() {
  // A row without settlement leaves the date blank; the amounts still go through Valor.
  Publicar("R5", Linha().DATABAIXA.IsNull() ? "" : Data(Linha().DATABAIXA.AsDateTime()));
  Publicar("R8", Valor(Linha().VALORBAIXA.AsFloat()));
  Publicar("R9", Valor(Linha().VALORDESCONTO.AsFloat()));
  Publicar("R10", Valor(Linha().VALORJURO.AsFloat() + Linha().VALORMULTA.AsFloat()));
  Publicar("R11", Valor(Linha().VALORACRESCIMOCONTRATUAL.AsFloat()));
  // Only kind 2 has a balance column here; it shows what remains after this settlement.
  if (FParTipoRel == kAReceberERecebidas) Publicar("R13", Valor(SaldoAposBaixa()));
  Publicar("R16", TextoVariacaoMoeda(Linha().VALORVARIACAOMOEDA.AsFloat()));
}

// Late interest, fine and currency variation of a due installment up to today.
void TRptInstallmentsDueAndReceived::EstimarAtraso() {
  // In kind 0 VALORBAIXA is the sum of all settlements, so aberto and receber come from the same
  // settlements.
  const double aberto = Linha().VALOR.AsFloat() - Linha().VALORBAIXA.AsFloat();
  // SaldoParcela subtracts every settlement, whatever the window.
  const double receber = SaldoParcela();
  TnVenCalcularAtraso& atraso = TnVenCalcularAtraso::GetInstance();
  atraso.DataVencimento = Linha().DATAVENCIMENTO.AsDateTime();
  atraso.DataReferencia = DateOf(Now());
  atraso.ValorBase = receber;
  atraso.TipoAcrescimo = Linha().TIPOACRESCIMO.AsInteger();

  FCalcularVariacaoMoeda.ValorAberto = RoundValor(aberto, 2);
  double variacao = 0;
  // The variation is computed only while something is still open; a fully settled installment
  // keeps 0.
  if (FCalcularVariacaoMoeda.ValorAberto != 0) {
    FCalcularVariacaoMoeda.CodigoMoeda = Linha().CODIGOMOEDAPARC.AsInteger();
    FCalcularVariacaoMoeda.NumeroDecimal = Linha().NUMERODECIMAL.AsInteger();
    FCalcularVariacaoMoeda.CotacaoGeracao = RoundValor(Linha().VALORCOTACAOMOEDAGERACAO.AsFloat(), 2);
    FCalcularVariacaoMoeda.ValorParcela = RoundValor(Linha().VALOR.AsFloat(), 2);
    variacao = FCalcularVariacaoMoeda.Calcular(Linha().VALORULTIMACOTACAOMOEDA.AsFloat());
  }
  // Interest is computed on the open balance; the fine, after it, on that balance plus the
  // variation, so the base is changed between the two calls.
  const double juro = atraso.Calcular(Linha().JUROSACRESCIMO.AsFloat(), FTaxaPadraoJuro, 0);
  atraso.ValorBase = receber + variacao;
  const double multa = atraso.Calcular(Linha().MULTAACRESCIMO.AsFloat(), FTaxapadraoMulta, 1);

  FAtraso.juro = juro;
  FAtraso.multa = multa;
  FAtraso.variacao = variacao;
  // Example: 300 open, 10 variation, 5 interest, 2 fine give a balance of 317.
  FAtraso.saldo = RoundValor(aberto + variacao + juro + multa, 2);
  Publicar("R10", FormatFloat(kFormatoEncargo, juro));
  Publicar("R11", FormatFloat(kFormatoEncargo, multa));
  Publicar("R12", FormatFloat(kFormatoEncargo, variacao));
  Publicar("R13", FormatFloat(kFormatoEncargo, FAtraso.saldo));
}

// After a printed line: the person and development lines the grouping does
// not already show, the observation, and the structure and property lines of
// each property of the sale.
void TRptInstallmentsDueAndReceived::ImprimirLinhasFinais(const std::vector<int>& imoveis) {
  // The person line is skipped when the group header already names the person.
  if (FParTipoQuebra != kPorPessoa) {
    Publicar("R12", "Pessoa Pagamento: " + DescricaoPessoa());
    RepPrintSection(kTextoAReceber);
  }
  // Likewise for the development, and also when the property has none.
  if (FParTipoQuebra != kPorEmpreendimento && !Linha().CODIGOEMPREEND.IsNull()) {
    Publicar("R12", DescricaoEmpreendimento("Empreendimento "));
    RepPrintSection(kTextoAReceber);
  }
  ImprimirObservacao();
  // Each record number is one property of the sale, so a sale of two properties prints two
  // structure and property blocks.
  for (int linha : imoveis) {
    FCdsBaixasParcelas->SetRecNo(linha);
    ImprimirEstruturaImovel();
  }
}

void TRptInstallmentsDueAndReceived::ImprimirObservacao() {
  // FExibirObs is already false outside the analytic model; the model check here repeats that
  // guard.
  if (!Analitico() || !FExibirObs) return;
  // Only a down payment (kind 0) with a non-empty observation prints one.
  if (Linha().TIPOPROCESSO.AsInteger() != kEntrada || Linha().OBSERVENTRADA.AsString().empty()) return;
  Publicar("pObsEntrada", "Obs.: " + Linha().OBSERVENTRADA.AsString());
  RepPrintSection(kObservacao);
}

void TRptInstallmentsDueAndReceived::ImprimirEstruturaImovel() {
  // The text section matches the kind; all of these lines publish their text in R12.
  const int secao = FParTipoRel == kAReceber    ? kTextoAReceber
                    : FParTipoRel == kRecebidas ? kTextoRecebidas
                                                : kTextoAmbas;
  // The structure line prints only when the property has one; the property line always prints.
  if (!Linha().DESCRESTRUTURA.IsNull()) {
    Publicar("R12", "Estrutura " + Linha().DESCRESTRUTURA.AsString());
    RepPrintSection(secao);
  }
  Publicar("R12", DescricaoImovel());
  RepPrintSection(secao);
}

// Code and description come from the current row.
std::string TRptInstallmentsDueAndReceived::DescricaoImovel() {
  return report_common::CodigoEDescricaoImovel(Linha().CODIGOIMOVEL, Linha().DSIMOVEL);
}

std::string TRptInstallmentsDueAndReceived::DescricaoPessoa() {
  return FormatFloat("0000", Linha().CODIGOPESSOAFIN.AsInteger()) + "-" + Linha().NOME.AsString();
}

// The prefix is returned even when there is no development; ImprimirLinhasFinais checks for one
// before calling.
std::string TRptInstallmentsDueAndReceived::DescricaoEmpreendimento(const std::string& prefixo) {
  if (Linha().CODIGOEMPREEND.IsNull()) return prefixo;
  return prefixo + Linha().CODIGOEMPREEND.AsString() + " " + Linha().NOMEEMPRE.AsString();
}

// ---- synthetic lines ----

void TRptInstallmentsDueAndReceived::ImprimirLinhaSintetica(const TParcela& parcela) {
  // Every synthetic line opens with the person's code and name.
  Publicar("R1", DescricaoPessoa());
  // Kind 0 has a single aggregated row per installment, so it prints one line with the rest to
  // receive.
  if (FParTipoRel == kAReceber) {
    Publicar("R2", Valor(Linha().VALOR.AsFloat() - Linha().VALORBAIXA.AsFloat()));
    ContarParcela();
    ContarBaixa();
    RepPrintSection(kLinhaSinteticaAReceber);
    return;
  }
  // A line per settlement, with that settlement's own amounts.
  for (const std::vector<int>& imoveis : parcela.baixas) {
    // Each settlement gets its own line; in kind 2 a row without settlement prints a line with a
    // zero receipt and the full balance.
    FCdsBaixasParcelas->SetRecNo(imoveis.front());
    Publicar("R2", Valor(TotalRecebidoBaixa()));
    if (FParTipoRel == kAReceberERecebidas) Publicar("R3", Valor(SaldoAposBaixa()));
    ContarParcela();
    ContarBaixa();
    RepPrintSection(FParTipoRel == kRecebidas ? kLinhaSinteticaRecebida : kLinhaSinteticaAmbas);
  }
}

// ---- amounts of the current row ----

TChaveRelat TRptInstallmentsDueAndReceived::ChaveParcela() {
  // Key of an installment: company, sale, installment. It drives both LerParcela's grouping and
  // the total sets.
  return {Linha().CODIGOESCRIT.AsInteger(), Linha().CODIGOVENDA.AsInteger(), Linha().CODIGOPARCELA.AsInteger()};
}

// The installment's amount in the currency it was fixed in; 0 without a
// quotation of that currency.
double TRptInstallmentsDueAndReceived::ValorOutraMoeda() {
  // Example: 1000 at quotation 5 gives 200. A quotation of 0 gives 0.
  const double cotacao = Linha().VALORCOTACAOMOEDAPARC.AsFloat();
  return cotacao > 0 ? Linha().VALOR.AsFloat() / cotacao : 0;
}

std::string TRptInstallmentsDueAndReceived::CalcularValorOutraMoeda() {
  return Valor(RoundValor(ValorOutraMoeda(), 2));
}

// Example: 500 with 200 settled before and 100 in this row leaves 200. In kind 0 both settled
// figures are the aggregate and 0.
double TRptInstallmentsDueAndReceived::SaldoAposBaixa() {
  return Linha().VALOR.AsFloat() - Linha().VALORBAIXAANTERIOR.AsFloat() - Linha().VALORBAIXA.AsFloat();
}

// The balance after every settlement, used for totals and the charge estimate.
double TRptInstallmentsDueAndReceived::SaldoParcela() {
  return Linha().VALOR.AsFloat() - Linha().VALORBAIXATOTAL.AsFloat();
}

// Principal plus interest, fine and contractual addition, less discount. Example: 200 + 5 + 2 + 0
// - 10 = 197.
double TRptInstallmentsDueAndReceived::TotalRecebidoBaixa() {
  return Linha().VALORBAIXA.AsFloat() + Linha().VALORJURO.AsFloat() + Linha().VALORMULTA.AsFloat() +
         Linha().VALORACRESCIMOCONTRATUAL.AsFloat() - Linha().VALORDESCONTO.AsFloat();
}

// ---- totals ----

void TRptInstallmentsDueAndReceived::ContarParcela() {
  // Keyed per installment, so the several rows and settlement lines of one installment add its
  // amount only once.
  const TChaveRelat chave = ChaveParcela();
  const auto somar = [&](TTotais& t) {
    t.valorParcela += Linha().VALOR.AsFloat();
    t.totalAReceber += SaldoParcela();
    t.valorOutraMoeda += ValorOutraMoeda();
    t.juroCalculado += FAtraso.juro;
    t.multaCalculada += FAtraso.multa;
    t.variacaoMoeda += FAtraso.variacao;
    t.saldoCalculado += FAtraso.saldo;
  };
  // The group and grand sets are separate, so an installment counted in one group is counted in
  // the grand total only once as well.
  if (FParcelasGrupo.insert(chave).second) somar(FTotalGrupo);
  if (FParcelasGeral.insert(chave).second) somar(FTotalGeral);
}

void TRptInstallmentsDueAndReceived::ContarBaixa() {
  // A settlement key is the installment key plus its code; property rows of the same settlement
  // add once.
  const TChaveBaixa chave{ChaveParcela(), Linha().CODIGOBAIXA.AsInteger()};
  const auto somar = [&](TTotais& t) {
    t.recebido += Linha().VALORBAIXA.AsFloat();
    t.desconto += Linha().VALORDESCONTO.AsFloat();
    t.juroMulta += Linha().VALORJURO.AsFloat() + Linha().VALORMULTA.AsFloat();
    t.acrescimoContratual += Linha().VALORACRESCIMOCONTRATUAL.AsFloat();
    t.totalRecebido += TotalRecebidoBaixa();
    t.variacaoMoeda += Linha().VALORVARIACAOMOEDA.AsFloat();
  };
  // The group set is cleared in ImprimirTotalGrupo, while the grand set lasts for the run.
  if (FBaixasGrupo.insert(chave).second) somar(FTotalGrupo);
  if (FBaixasGeral.insert(chave).second) somar(FTotalGeral);
}

// Closes the open group with its total; a group without a printed line was
// never opened and prints nothing.
void TRptInstallmentsDueAndReceived::ImprimirTotalGrupo() {
  // A group that printed no line is skipped; closing resets its totals and key sets so the next
  // group starts from zero.
  if (!FGrupoAberto) return;
  PublicarTotais(FTotalGrupo, false);
  FTotalGrupo = {};
  FParcelasGrupo.clear();
  FBaixasGrupo.clear();
  FGrupoAberto = false;
}

void TRptInstallmentsDueAndReceived::ImprimirTotalGeral() { PublicarTotais(FTotalGeral, true); }

// Each combination of kind and model publishes its own columns into its own total section.
void TRptInstallmentsDueAndReceived::PublicarTotais(const TTotais& t, bool geral) {
  Publicar("pTotal", geral ? "Total Geral:" : "Totais:");
  int secao = 0;
  // Analytic kind 0 shows the estimated charges in the total only when the layout with charges is
  // used.
  if (FParTipoRel == kAReceber && Analitico()) {
    Publicar("R7", Valor(t.valorParcela));
    Publicar("R8", Valor(t.totalAReceber));
    Publicar("R9", Valor(t.valorOutraMoeda));
    if (FExibirJuroMulta) {
      Publicar("R10", Valor(t.juroCalculado));
      Publicar("R11", Valor(t.multaCalculada));
      Publicar("R12", Valor(t.variacaoMoeda));
      Publicar("R13", Valor(t.saldoCalculado));
    }
    secao = FExibirJuroMulta ? kTotalAReceberComEncargos : kTotalAReceber;
  } else if (FParTipoRel == kAReceber) {
    Publicar("R2", Valor(t.totalAReceber));
    secao = kTotalSinteticoAReceber;
  } else if (FParTipoRel == kRecebidas && Analitico()) {
    Publicar("R8", Valor(t.recebido));
    Publicar("R9", Valor(t.desconto));
    Publicar("R10", Valor(t.juroMulta));
    Publicar("R11", Valor(t.acrescimoContratual));
    Publicar("R13", Valor(t.totalRecebido));
    Publicar("R14", Valor(t.valorOutraMoeda));
    Publicar("R16", TextoVariacaoMoeda(t.variacaoMoeda));
    secao = kTotalRecebidas;
  } else if (FParTipoRel == kRecebidas) {
    Publicar("R2", Valor(t.totalRecebido));
    secao = kTotalSinteticoRecebidas;
  } else if (Analitico()) {
    Publicar("R7", Valor(t.valorParcela));
    Publicar("R8", Valor(t.recebido));
    Publicar("R9", Valor(t.desconto));
    Publicar("R10", Valor(t.juroMulta));
    Publicar("R11", Valor(t.acrescimoContratual));
    Publicar("R13", Valor(t.totalAReceber));
    Publicar("R14", Valor(t.valorOutraMoeda));
    Publicar("R16", TextoVariacaoMoeda(t.variacaoMoeda));
    secao = kTotalAmbas;
  } else {
    Publicar("R2", Valor(t.totalRecebido));
    Publicar("R3", Valor(t.totalAReceber));
    secao = kTotalSinteticoAmbas;
  }
  // The grand total is preceded by its separator section.
  if (geral) RepPrintSection(kSeparadorTotalGeral);
  RepPrintSection(secao);
  // Only the analytic kind 2 total adds a percent line.
  if (secao == kTotalAmbas) ImprimirPercentuais(t, geral);
}

// Kind 2, analytic: what was received and what is left, as shares of the
// installments' amount.
void TRptInstallmentsDueAndReceived::ImprimirPercentuais(const TTotais& t, bool geral) {
  // Reuses the total section with percentages in place of amounts; the label becomes "%".
  Publicar("pTotal", "%");
  // The installments' share of themselves: 100% when there is a base, empty otherwise.
  Publicar("R7", Percentual(t.valorParcela, t.valorParcela));
  Publicar("R8", Percentual(t.recebido, t.valorParcela));
  Publicar("R9", "");
  Publicar("R10", "");
  Publicar("R11", "");
  Publicar("R13", Percentual(t.totalAReceber, t.valorParcela));
  Publicar("R16", "");
  // R14 is blanked only in the grand total's percent line.
  if (geral) Publicar("R14", "");
  RepPrintSection(kTotalAmbas);
}

// Repeats the column headers of the current kind and model under every page header.
void TRptInstallmentsDueAndReceived::ImprimirCabecalhoColunas(TObject*, int section) {
  // Reacts only to the page header; any other section passes through untouched.
  if (section != kCabecalhoPagina) return;
  // The model is compared as text, as LerParametros stored it trimmed.
  if (FParModelo == "1") {
    if (FParTipoRel == kAReceber)
      RepPrintSection(FExibirJuroMulta ? kColunasAReceberComEncargos : kColunasAReceber);
    else if (FParTipoRel == kRecebidas)
      RepPrintSection(kColunasRecebidas);
    else if (FParTipoRel == kAReceberERecebidas)
      RepPrintSection(kColunasAmbas);
  } else if (FParModelo == "2") {
    if (FParTipoRel == kAReceber)
      RepPrintSection(kColunasSinteticoAReceber);
    else if (FParTipoRel == kRecebidas)
      RepPrintSection(kColunasSinteticoRecebidas);
    else if (FParTipoRel == kAReceberERecebidas)
      RepPrintSection(kColunasSinteticoAmbas);
  }
}

// Values are stored as report parameters, where the layout sections read them when printed.
void TRptInstallmentsDueAndReceived::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_installments_due_and_received

REGISTER_REPORT_CLASS(rpt_installments_due_and_received::TRptInstallmentsDueAndReceived);
