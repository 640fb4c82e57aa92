/*
 * Lists the open and partly paid installments of one office that fall due up to an end date, and
 * from a start date when one is given, grouped by paying person or by due date, in an analytic or
 * a synthetic model. ImprimirInterno reads the parameters, publishes the title and company texts,
 * runs the main query, sorts it in memory and then walks it once. For every row it publishes the
 * row's values, closes the previous group on a key change, prints the detail and the observation
 * and adds to the group totals, in that order. Values reach the layout only as report parameters
 * written by Publicar. Column heads print from the OnPrintSection hook each time the page header
 * prints.
 */
#include "installments/RptInstallmentsDue/RptInstallmentsDue.h"

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_installments_due {

using namespace host;

namespace {

// Sections of the layout.
constexpr int kCabecalhoPagina = 1;
constexpr int kColunasPorPessoa = 8;
constexpr int kGrupoPessoa = 9;
constexpr int kParcelaPorPessoa = 10;
constexpr int kColunasPorVencimento = 11;
constexpr int kGrupoVencimento = 12;
constexpr int kParcelaPorVencimento = 13;
constexpr int kImovel = 14;
constexpr int kColunasSintetico = 15;
constexpr int kLinhaPessoa = 16;
constexpr int kObservacao = 17;
constexpr int kTotalGrupo = 18;
constexpr int kTotalGeral = 19;
constexpr int kEmpreendimento = 20;
constexpr int kEstrutura = 21;

// Groupings (pOrdenar).
constexpr int kPorPessoa = 0;
constexpr int kPorVencimento = 1;

// Installment kinds (TIPOPROCESSO).
constexpr int kEntrada = 0;

// kFormatoValor is used for converted lines, synthetic balances and totals; kFormatoReais adds the
// R$ prefix for analytic lines kept in reais.
const char* const kFormatoValor = "##,###,##0.00";
const char* const kFormatoReais = "R$##,###,##0.00";

}  // namespace

std::string TRptInstallmentsDue::Versao() { return "[versao: 1.1.98.0]"; }

// The returned list replaces whatever the base builds; it holds every layout section from 9 upward
// except 11 and 19, so the page header, column heads 8 and 11 and the grand total are left out
// while 15 is kept.
std::vector<int> TRptInstallmentsDue::CriarListaSectionsParaZebrar() {
  TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21};
}

// Runs after the base handling; only changes to pPessoaPagamento and pModelo have rules here, and
// any other parameter is left to the base.
void TRptInstallmentsDue::DoParamChange(TObject* sender, TnpqParamItem* param) {
  TnrwBaseDll::DoParamChange(sender, param);
  TnpqPowerParam* params = Report->GetParams();
  if (SameText(param->Name(), "pPessoaPagamento")) {
    // Properties are picked among those of the chosen paying persons.
    bool comPessoa = !Trim(params->EdFindFieldControl("pPessoaPagamento")->GetAsString()).empty();
    TnFraControle* imovel = params->EdFindFieldControl("pCodImovel");
    imovel->SetEnabled(comPessoa);
    // Without the clear, a property chosen earlier would still reach MontarFiltros through
    // pCodImovel after the person was removed.
    if (!comPessoa) imovel->Clear();
  } else if (SameText(param->Name(), "pModelo")) {
    // Only model "1" is analytic; any other value, "2" included, disables pExibirObs and drops its
    // requirement.
    bool analitico = Trim(params->EdFindFieldControl("pModelo")->GetAsString()) == "1";
    params->EdEnabledField("pExibirObs", analitico);
    params->EdRequiredField("pExibirObs", analitico);
  }
}

void TRptInstallmentsDue::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptInstallmentsDue::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptInstallmentsDue::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // The hook fires for every section printed, and ImprimirCabecalhoColunas picks out the page
  // header.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// ---- the run ----

void TRptInstallmentsDue::ImprimirInterno() {
  // Parameters come first because the company query, the title and the filters all use them, and
  // an inverted date window throws here before any query runs.
  LerParametros();

  FCdsEmpresa = ExecutarSQL(MontarSQLEmpresa(), Variant::Array({FCodigoEscrit}));
  DestruirAoSair destruir{FCdsParcelaReceber, FCdsEmpresa};
  // Title and company are published before the main query, so a run with no matching installment
  // still has them.
  PublicarTitulo();
  PublicarEmpresa();

  FCdsParcelaReceber = ExecutarSQL(MontarSQL());
  // With no rows nothing else prints: no lines, no group total and no grand total.
  if (FCdsParcelaReceber->IsEmpty()) return;

  DefinirOrdenacao();

  // Totals and remembered keys are reset before the walk; with FOldCodigoParcela and
  // FOldCodigoVenda at 0, the first row counts as a new installment unless its sale and
  // installment codes are both 0.
  FTotalParcela = 0;
  FTotalReceber = 0;
  FTotalGeralParcela = 0;
  FTotalGeralReceber = 0;
  FCabecalhoGrupo.clear();
  FSomatorio = 0;
  FOldCodigoParcela = 0;
  FOldCodigoVenda = 0;
  FGrupoComLinhas = false;
  const int total = FCdsParcelaReceber->RecordCount();
  FCdsParcelaReceber->First();
  // Seeds the synthetic person line with the first row's person, so the first comparison in
  // ImprimirLinhaPessoa does not close an empty line.
  FOldCodigoPessoaFin = Parcela().CODIGOPESSOAFIN.AsInteger();

  int linha = 0;
  // Values are published before VerificarQuebraGrupo so a group head shows the new row's person or
  // date, and the group key is stored before ImprimirLinhaPessoa compares it with the next row's
  // key.
  while (!FCdsParcelaReceber->Eof()) {
    PublicarValoresLinha();
    VerificarQuebraGrupo();
    GuardarCabecalhoGrupo();
    ImprimirDetalhe();
    ImprimirObservacao();
    SomarTotaisGrupo();
    Report->CSLShowProgress(++linha, total);
    // These codes are stored only after the row's detail and totals, so NovaParcela always
    // compares a row with the one before it.
    FOldCodigoParcela = Parcela().CODIGOPARCELA.AsInteger();
    FOldCodigoVenda = Parcela().CODIGOVENDA.AsInteger();
    FCdsParcelaReceber->Next();
  }

  // Closes the last group, which no key change closed; with a grouping other than 0 or 1, this is
  // the run's only group total.
  ImprimirTotalGrupo();
  ImprimirTotalGeral();
}

void TRptInstallmentsDue::LerParametros() {
  FCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FCodigoEmpreend = Trim(RepParam("pCodigoEmpreend"));
  // An empty or unreadable date reads as 0. A start date of 0 means no lower bound, while an empty
  // end date combined with a set start date fails the check below.
  FDataInicial = StrToDateDef(RepParam("pDataInicial"), 0);
  FDataFinal = StrToDateDef(RepParam("pDataFinal"), 0);
  FOrdenar = StrToIntDef(RepParam("pOrdenar"), 0);
  FPessoaPagamento = Trim(RepParam("pPessoaPagamento"));
  FCodigoImovel = Trim(RepParam("pCodImovel"));
  FModelo = Trim(RepParam("pModelo"));
  // Only the analytic model can show observations, whatever pExibirObs holds.
  FExibirObs = Analitico() && RepParam("pExibirObs") == THelperEnumStr::TDicSimNao(1);

  if (FDataFinal < FDataInicial) throw Exception("Data inicial não pode ser maior que a data final. Verifique!");
}

// The office's own code is used as the person code to find its name and federal registration; an
// office without that person row gives an empty result.
std::string TRptInstallmentsDue::MontarSQLEmpresa() const {
  return " select "
         "  PES.CODIGOPESSOAFIN, "
         "  PES.NOME, "
         "  PES.INSCFEDERAL "
         " from ESCRITORIO EMP "
         " join PessoaFinanceiro PES on PES.CODIGOPESSOAFIN = EMP.CODIGOESCRIT "
         " where EMP.CODIGOESCRIT = :pCodigoEscrit";
}

std::string TRptInstallmentsDue::MontarSQL() const {
  // VALORRECEBER is the amount less the sum of all its settlements, with the sum taken as 0 when
  // there are none; e.g. 1.000,00 settled by 300,00 and 200,00 leaves 500,00. The inner joins keep
  // only installments whose sale, sale property, property and header rows exist.
  std::string sql =
      "SELECT PR.CODIGOVENDA, PS.CODIGOPESSOAFIN AS CODIGOPROPRIETARIO, PS.NOME AS NOMEPROPRIETARIO, "
      "IM.CODIGOIMOVEL, COALESCE(TI.DSTPIMOVEL, '') || ' ' || COALESCE(VE.DSTIPOLOGRADORO, '') || ' ' || "
      "COALESCE(VE.NOMELOGRADORO, '') || ', ' || COALESCE(IM.NRENDERECO, '') || ' ' || "
      "COALESCE(VE.COMPLEMENTO, '') || ' ' || COALESCE(IM.COMPLEMENTO, '') || ' - ' || "
      "COALESCE(VE.NOMEBAIRRO, '') || ' ' || COALESCE(VE.NOMEMUNICIPIO, '') || ' - ' || "
      "COALESCE(VE.SIGLAESTADO, '') AS DSIMOVEL, IM.CODIGOEMPREEND, EP.NOMEEMPRE, IM.DESCRESTRUTURA, "
      "PR.CODIGOPARCELA, PC.QTDREFORCO, PC.QTDPARCELA, ENT.ENTRADAQTDPARCELAS, REF.REFORCOQTDPARCELAS, "
      "PAR.PARCQTDPARCELAS, CHA.CHAVEQTDPARCELAS, FIN.FINANCQTDPARCELAS, PC.CODIGOPESSOAFIN, "
      "PC.OBSERVENTRADA, PP.NOME, PR.SITUACAO, PR.DATAVENCIMENTO, PR.TIPOPROCESSO, PR.NUMEROPROCESSO, "
      "PR.VALOR, PR.VALOR - COALESCE((SELECT SUM(PB.VALORBAIXA) FROM VENDAPARCELARECEBERBAIXA PB "
      "WHERE PB.CODIGOESCRIT = PR.CODIGOESCRIT AND PB.CODIGOVENDA = PR.CODIGOVENDA AND "
      "PB.CODIGOPARCELA = PR.CODIGOPARCELA), 0) AS VALORRECEBER, VD.CONVERTERMOEDA, VD.VALORCOTACAO, "
      "MO.NOMEMOEDA NOMEMOEDACOTACAO, MO.NOMESINGULAR NOMESINGULARCOTACAO, MO.NOMEPLURAL NOMEPLURALCOTACAO "
      "FROM VENDAPARCELARECEBER PR "
      "INNER JOIN VENDA VD ON VD.CODIGOESCRIT = PR.CODIGOESCRIT AND VD.CODIGOVENDA = PR.CODIGOVENDA "
      "INNER JOIN VENDAIMOVEL VI ON VI.CODIGOESCRIT = PR.CODIGOESCRIT AND VI.CODIGOVENDA = PR.CODIGOVENDA "
      "INNER JOIN IMOVEL IM ON IM.CODIGOESCRIT =  VD.CODIGOESCRIT AND IM.CODIGOIMOVEL = VI.CODIGOIMOVEL "
      "LEFT JOIN TPIMOVEL TI ON TI.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL "
      "LEFT JOIN VENDERECO VE ON VE.CODIGOENDERECO = IM.CODIGOENDERECO "
      "LEFT JOIN EMPREENDIMENTO EP ON EP.CODIGOESCRIT = IM.CODIGOESCRIT AND EP.CODIGOEMPREEND = IM.CODIGOEMPREEND "
      "INNER JOIN VENDAPARCELARECEBERCAB PC ON PC.CODIGOESCRIT = PR.CODIGOESCRIT AND PC.CODIGOVENDA = PR.CODIGOVENDA ";
  // One left join per installment kind supplies the series counts read by QuantidadeParcelas,
  // whose cases 0, 1, 2, 3 and 6 use these aliases.
  sql += JuncaoGeracao("ENT", 0);
  sql += JuncaoGeracao("REF", 1);
  sql += JuncaoGeracao("PAR", 2);
  sql += JuncaoGeracao("CHA", 3);
  sql += JuncaoGeracao("FIN", 6);
  sql += "LEFT join PessoaFinanceiro PP "
         "ON PP.CODIGOPESSOAFIN = PC.CODIGOPESSOAFIN ";
  // Only the property's responsible persons of the given link kind are joined as owners; a
  // property with several of them yields one row per person, which NovaParcela and the totals
  // absorb.
  sql += "LEFT JOIN IMOVELPESSOA IP "
         "ON IP.CODIGOESCRIT = IM.CODIGOESCRIT "
         "AND IP.CODIGOIMOVEL = IM.CODIGOIMOVEL "
         "AND IP.RESPONSAVEL = " +
         THelperEnumStr::TDicSimNao(1) + " " + "AND IP.TIPOVINCULO = " + THelperEnumStr::TTipoGrupoPessoa(1) + " ";
  sql += "LEFT join PessoaFinanceiro PS "
         "ON PS.CODIGOPESSOAFIN = IP.CODIGOPESSOAFIN ";
  // This is an inner join, so a sale whose currency code has no FPRMOEDA row drops out of the
  // list.
  sql += "JOIN FPRMOEDA MO ON MO.CODIGOMOEDA=VD.CODIGOMOEDA ";
  sql += "WHERE " + MontarFiltros();
  return sql;
}

// The series (VENDAPARCELARECEBERCABGERAR) of one installment kind, for its count.
std::string TRptInstallmentsDue::JuncaoGeracao(const std::string& alias, int tipo) {
  // The series is matched on the installment's SEQPARCELA and on the kind code, so each alias
  // gives a count only for its own kind.
  return "LEFT JOIN VENDAPARCELARECEBERCABGERAR " + alias + " " +                 //
         "ON " + alias + ".CODIGOESCRIT = PC.CODIGOESCRIT " +                     //
         "AND " + alias + ".CODIGOVENDA = PC.CODIGOVENDA " +                      //
         "AND " + alias + ".SEQPARCELA = PR.SEQPARCELA " +                        //
         "AND " + alias + ".TIPOPARCELA = " + ValorParaSQL(Variant(tipo)) + " ";  //
}

std::string TRptInstallmentsDue::MontarFiltros() const {
  // Open (1) and partly paid (2) installments only.
  std::string situacoes =
      ValorParaSQL(Variant(1), TFieldType::ftInteger) + ";" + ValorParaSQL(Variant(2), TFieldType::ftInteger);
  std::string filtros = "PR.CODIGOESCRIT = " + ValorParaSQL(Variant(FCodigoEscrit), TFieldType::ftInteger) +
                        FilterInterval({"PR.SITUACAO"}, situacoes, {1}, true, 0, -1) + " ";
  // The start bound is added only when a start date is set; the end bound is always added.
  if (FDataInicial > 0)
    filtros += "AND PR.DATAVENCIMENTO >= " + ValorParaSQL(Variant::FromDate(FDataInicial), TFieldType::ftDate);
  filtros += "AND PR.DATAVENCIMENTO <= " + ValorParaSQL(Variant::FromDate(FDataFinal), TFieldType::ftDate);
  // Each optional filter is added only when its trimmed parameter text is not empty.
  if (!FPessoaPagamento.empty()) filtros += FilterInterval({"PC.CODIGOPESSOAFIN"}, FPessoaPagamento, {2}, true, 0, -1);
  if (!FCodigoImovel.empty()) filtros += FilterInterval({"VI.CODIGOIMOVEL"}, FCodigoImovel, {2}, true, 0, -1);
  if (!FCodigoEmpreend.empty()) filtros += FilterInterval({"IM.CODIGOEMPREEND"}, FCodigoEmpreend, {1}, true, 0, -1);
  return filtros;
}

void TRptInstallmentsDue::PublicarTitulo() {
  // E.g. with no start date and model "2", the title reads "Parcelas a Receber Até <end date> -
  // Modelo Sintético".
  std::string modelo = Analitico() ? "Analítico" : "Sintético";
  std::string titulo =
      FDataInicial > 0
          ? "Parcelas a Receber Entre " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal) + " - Modelo " + modelo
          : "Parcelas a Receber Até " + DateToStr(FDataFinal) + " - Modelo " + modelo;
  Publicar("pTituloRelatorio", titulo);
}

void TRptInstallmentsDue::PublicarEmpresa() {
  // A missing company row reads as empty texts.
  Publicar("pNomeEmpresa", FCdsEmpresa->Mapper<TMapEmpresa>().NOME.AsString());
  Publicar("pInscrFederal", FCdsEmpresa->Mapper<TMapEmpresa>().INSCFEDERAL.AsString());
}

void TRptInstallmentsDue::DefinirOrdenacao() {
  // Sorts by payer name or by due date, then by sale and installment, so the rows of one
  // installment end up next to each other; with any other pOrdenar the query order stands.
  if (FOrdenar == kPorPessoa)
    FCdsParcelaReceber->SetIndexFieldNames("NOME;CODIGOVENDA;CODIGOPARCELA;DATAVENCIMENTO");
  else if (FOrdenar == kPorVencimento)
    FCdsParcelaReceber->SetIndexFieldNames("DATAVENCIMENTO;CODIGOVENDA;CODIGOPARCELA;NOME");
}

// ---- one row ----

// A sale of several properties (or a property of several responsible owners)
// repeats each installment on consecutive rows; only its first row counts.
bool TRptInstallmentsDue::NovaParcela() {
  // Both codes must match the previous row, so an installment code repeated under another sale
  // still counts as new.
  return Parcela().CODIGOVENDA.AsInteger() != FOldCodigoVenda ||
         Parcela().CODIGOPARCELA.AsInteger() != FOldCodigoParcela;
}

// The group key of the current row; empty for a grouping that never breaks.
std::string TRptInstallmentsDue::ChaveGrupo() {
  // Grouping by person breaks on the payer's code, even though the rows are sorted by name.
  if (FOrdenar == kPorPessoa) return Parcela().CODIGOPESSOAFIN.AsString();
  if (FOrdenar == kPorVencimento) return Parcela().DATAVENCIMENTO.AsString();
  return "";
}

void TRptInstallmentsDue::PublicarValoresLinha() {
  if (Analitico()) {
    Publicar("pCodigoVenda", FormatFloat("0000", Parcela().CODIGOVENDA.AsInteger()));
    Publicar("pCodigoProprietario", FormatFloat("0000", Parcela().CODIGOPROPRIETARIO.AsInteger()));
    Publicar("pNomeProprietario", Parcela().NOMEPROPRIETARIO.AsString());
    Publicar("pCodigoParcela", Parcela().NUMEROPROCESSO.AsString());
    Publicar("pQtdParcela", QuantidadeParcelas());
    Publicar("pSituacao", TFprListDescricao::PegarSituacaoDoc(Parcela().SITUACAO.AsInteger()));
    Publicar("pTipoProcessoParcela", DescricaoTipoProcessoParcela(Parcela().TIPOPROCESSO.AsInteger()));
    // A sale kept in another currency shows its line in that currency; without
    // a quotation there is nothing to convert by, and the line stays in reais.
    if (Parcela().CONVERTERMOEDA.AsInteger() == 1 && Parcela().VALORCOTACAO.AsFloat() != 0) {
      // E.g. an amount of 5.000,00 with a quotation of 5 shows 1.000,00, without the R$ prefix.
      Publicar("pValorParcela", FormatFloat(kFormatoValor, Parcela().VALOR.AsFloat() / Parcela().VALORCOTACAO.AsFloat()));
      Publicar("pValorReceber",
               FormatFloat(kFormatoValor, Parcela().VALORRECEBER.AsFloat() / Parcela().VALORCOTACAO.AsFloat()));
      // The plural currency name is preferred; when it is null, the currency name is used.
      Publicar("pMoeda", Parcela().NOMEPLURALCOTACAO.IsNull() ? Parcela().NOMEMOEDACOTACAO.AsString()
                                                               : Parcela().NOMEPLURALCOTACAO.AsString());
    } else {
      Publicar("pValorParcela", FormatFloat(kFormatoReais, Parcela().VALOR.AsFloat()));
      Publicar("pValorReceber", FormatFloat(kFormatoReais, Parcela().VALORRECEBER.AsFloat()));
      Publicar("pMoeda", "");
    }
    Publicar("pCodigoImovel", FormatFloat("0000", Parcela().CODIGOIMOVEL.AsInteger()));
    Publicar("pDescImovel", Parcela().DSIMOVEL.AsString());
    Publicar("pDescrEmpreend", Parcela().CODIGOEMPREEND.AsString() + " " + Parcela().NOMEEMPRE.AsString());
    Publicar("pDescrEstrutura", Parcela().DESCRESTRUTURA.AsString());
  } else {
    // In the synthetic model this is a running sum of the person's balances, counted once per
    // installment; e.g. balances of 100 and 250 publish 100,00 and then 350,00, and
    // ImprimirLinhaPessoa resets it when the line closes.
    if (NovaParcela()) FSomatorio += Parcela().VALORRECEBER.AsFloat();
    Publicar("pValorReceber", FormatFloat(kFormatoValor, FSomatorio));
  }
  // These three are published in both models, and the group heads read them.
  Publicar("pDataVencimento", Parcela().DATAVENCIMENTO.AsString());
  Publicar("pCodigoPessoaPag", FormatFloat("0000", Parcela().CODIGOPESSOAFIN.AsInteger()));
  Publicar("pNomePessoaPag", Parcela().NOME.AsString());
}

// The count of the installment's series ("3/12"): the series' own count, or
// the plan's where the series does not give one.
std::string TRptInstallmentsDue::QuantidadeParcelas() {
  // An empty series count falls back to a second value: 1 for kind 0, and the header's counts for
  // kinds 1 and 2. Kinds 3 and 6 have no fallback, and kinds 4 and 5 always give 1.
  auto quantidade = [](const std::string& geracao, const std::string& alternativa) {
    return geracao.empty() ? alternativa : geracao;
  };
  switch (Parcela().TIPOPROCESSO.AsInteger()) {
    case 0:
      return quantidade(Parcela().ENTRADAQTDPARCELAS.AsString(), "1");
    case 1:
      return quantidade(Parcela().REFORCOQTDPARCELAS.AsString(), Parcela().QTDREFORCO.AsString());
    case 2:
      return quantidade(Parcela().PARCQTDPARCELAS.AsString(), Parcela().QTDPARCELA.AsString());
    case 3:
      return Parcela().CHAVEQTDPARCELAS.AsString();
    case 4:
    case 5:
      return "1";
    case 6:
      return Parcela().FINANCQTDPARCELAS.AsString();
    default:
      return "";
  }
}

void TRptInstallmentsDue::VerificarQuebraGrupo() {
  // Groupings other than 0 and 1 never break.
  if (FOrdenar != kPorPessoa && FOrdenar != kPorVencimento) return;
  // On the first row the stored key is empty, so any non-empty key prints the first group head;
  // ImprimirTotalGrupo does nothing then, because no row has been added yet.
  if (ChaveGrupo() == FCabecalhoGrupo) return;
  ImprimirTotalGrupo();
  // The previous group's total prints before the new group's head.
  RepPrintSection(FOrdenar == kPorPessoa ? kGrupoPessoa : kGrupoVencimento);
}

void TRptInstallmentsDue::GuardarCabecalhoGrupo() {
  if (FOrdenar == kPorPessoa || FOrdenar == kPorVencimento) FCabecalhoGrupo = ChaveGrupo();
}

void TRptInstallmentsDue::ImprimirDetalhe() {
  if (Analitico()) {
    // The installment line prints once per installment, while development, structure and property
    // print for every row.
    if (NovaParcela()) {
      if (FOrdenar == kPorPessoa) RepPrintSection(kParcelaPorPessoa);
      if (FOrdenar == kPorVencimento) RepPrintSection(kParcelaPorVencimento);
    }
    // These texts are read back from the parameters just published; pDescrEmpreend is the code and
    // the name joined by a space, so it trims to empty only when both are empty.
    if (!Trim(Report->GetParams()->GetValues("pDescrEmpreend")).empty()) RepPrintSection(kEmpreendimento);
    if (!Trim(Report->GetParams()->GetValues("pDescrEstrutura")).empty()) RepPrintSection(kEstrutura);
    RepPrintSection(kImovel);
  } else if (Sintetico()) {
    ImprimirLinhaPessoa();
  }
}

// Synthetic model: the person's line closes after the person's last row within
// its group, which only the next row tells. Looks at it and comes back.
void TRptInstallmentsDue::ImprimirLinhaPessoa() {
  // After Next, the mapper reads the next row, so the checks below compare it with the current
  // person and group.
  FCdsParcelaReceber->Next();
  const bool haProxima = !FCdsParcelaReceber->Eof();
  // The line closes at the end of the data, on a change of payer, or on a change of group key once
  // a key has been stored.
  const bool fecharLinha = !haProxima || Parcela().CODIGOPESSOAFIN.AsInteger() != FOldCodigoPessoaFin ||
                           (!FCabecalhoGrupo.empty() && FCabecalhoGrupo != ChaveGrupo());
  if (fecharLinha) {
    RepPrintSection(kLinhaPessoa);
    // Takes the next row's person, whose line opens now.
    FOldCodigoPessoaFin = Parcela().CODIGOPESSOAFIN.AsInteger();
    FSomatorio = 0;
  }
  // Steps back so the main loop stays on the current row; at the end, the cursor is left past the
  // last row and the loop ends.
  if (haProxima) FCdsParcelaReceber->Prior();
}

void TRptInstallmentsDue::ImprimirObservacao() {
  if (!Analitico() || !FExibirObs) return;
  // Only down payments (kind 0) with a non-empty observation print it.
  if (Parcela().TIPOPROCESSO.AsInteger() != kEntrada || Parcela().OBSERVENTRADA.AsString().empty()) return;
  Publicar("pObsEntrada", "Obs.: " + Parcela().OBSERVENTRADA.AsString());
  RepPrintSection(kObservacao);
}

void TRptInstallmentsDue::SomarTotaisGrupo() {
  // The flag is set for every row, so a group prints its total even when its amounts add up to 0;
  // amounts are added only on an installment's first row.
  FGrupoComLinhas = true;
  if (!NovaParcela()) return;
  FTotalParcela += Parcela().VALOR.AsFloat();
  FTotalReceber += Parcela().VALORRECEBER.AsFloat();
}

// Moves the group into the grand totals and clears it, so a second call with no rows in between
// prints nothing.
void TRptInstallmentsDue::ImprimirTotalGrupo() {
  if (!FGrupoComLinhas) return;
  PublicarTotais(FTotalParcela, FTotalReceber);
  RepPrintSection(kTotalGrupo);
  FTotalGeralParcela += FTotalParcela;
  FTotalGeralReceber += FTotalReceber;
  FTotalParcela = 0;
  FTotalReceber = 0;
  FGrupoComLinhas = false;
}

void TRptInstallmentsDue::PublicarTotais(double parcela, double receber) {
  // The synthetic model leaves the amount total blank and shows only the balance.
  Publicar("pTotalParcela", Analitico() ? FormatFloat(kFormatoValor, parcela) : "");
  Publicar("pTotalReceber", FormatFloat(kFormatoValor, receber));
}

void TRptInstallmentsDue::ImprimirTotalGeral() {
  // The grand totals are sums of group totals, so they include only closed groups; ImprimirInterno
  // closes the last group just before this call.
  PublicarTotais(FTotalGeralParcela, FTotalGeralReceber);
  RepPrintSection(kTotalGeral);
}

// Repeats the column headers of the current model under every page header.
void TRptInstallmentsDue::ImprimirCabecalhoColunas(TObject*, int section) {
  // Every section print reaches this hook, but only the page header goes on.
  if (section != kCabecalhoPagina) return;
  if (Analitico()) {
    if (FOrdenar == kPorPessoa) RepPrintSection(kColunasPorPessoa);
    if (FOrdenar == kPorVencimento) RepPrintSection(kColunasPorVencimento);
  } else if (Sintetico()) {
    RepPrintSection(kColunasSintetico);
  }
}

void TRptInstallmentsDue::Publicar(const std::string& key, const std::string& text) {
  // The layout reads these parameters when a section prints, so a value must be published before
  // its section.
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_installments_due

REGISTER_REPORT_CLASS(rpt_installments_due::TRptInstallmentsDue);
