/*
 * Builds a report of received installment settlements for one company, up to an end date and
 * optionally from a start date, grouped by paying person or by settlement date, in an analytic or
 * a synthetic model. LerParametros checks and stores the parameters, MontarSQL turns them into one
 * ordered query, and ImprimirInterno walks its rows once, printing group headers, detail or
 * per-person lines, property lines, down-payment observations and group and general totals. The
 * walk keeps shared state: the current group value, the previous row's settlement key, the running
 * totals and the installments already counted. Column headers come from a page-section callback
 * installed in DepoisConfigurar.
 */
#include "installments/RptInstallmentsReceived/RptInstallmentsReceived.h"

#include "common/PropertyDescription.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_installments_received {

using namespace host;

namespace {

// Sections of the layout.
constexpr int kCabecalhoPagina = 1;
// Sections 8, 10 and 15 are column headers, picked by model and grouping in
// ImprimirCabecalhoColunas under each page header.
constexpr int kColunasPorPessoa = 8;
constexpr int kLinhaPorPessoa = 9;
constexpr int kColunasPorData = 10;
constexpr int kLinhaPorData = 11;
constexpr int kImovel = 12;
constexpr int kGrupoPessoa = 13;
constexpr int kGrupoData = 14;
constexpr int kColunasSintetico = 15;
constexpr int kLinhaPessoa = 16;
constexpr int kObservacao = 17;
constexpr int kTotalGrupo = 18;
constexpr int kTotalGeral = 19;

// Groupings (pTipoQuebra).
constexpr int kPorPessoa = 0;
// Grouping values 0 and 1 are the only ones LerParametros accepts.
constexpr int kPorData = 1;

// Installment kinds (TIPOPROCESSO).
constexpr int kEntrada = 0;

// Two fixed decimals with digit grouping, so every amount prints the same way.
const char* const kFormatoValor = "##,###,##0.00";

std::string Valor(double v) { return FormatFloat(kFormatoValor, v); }

}  // namespace

std::string TRptInstallmentsReceived::Versao() { return "[versao: 1.1.98.0]"; }

std::vector<int> TRptInstallmentsReceived::CriarListaSectionsParaZebrar() {
  TnrwBaseDll::CriarListaSectionsParaZebrar();
  // Sections 9 and 11 to 18: lines, property, groups, synthetic columns, person line, observation
  // and both totals; page header and analytic column sections are not in the list.
  return {9, 11, 12, 13, 14, 15, 16, 17, 18};
}

// Keeps parameter controls consistent while the user edits: a property can only be chosen once
// paying persons are given, and the observation flag is enabled and required only for model "1".
void TRptInstallmentsReceived::DoParamChange(TObject*, TnpqParamItem* param) {
  TnpqPowerParam* params = Report->GetParams();
  if (SameText(param->Name(), "pCodigoPessoaFin")) {
    // Properties are picked among those of the chosen paying persons.
    const bool comPessoa = !Trim(params->EdFindFieldControl("pCodigoPessoaFin")->GetAsString()).empty();
    TnFraControle* imovel = params->EdFindFieldControl("pCodImovel");
    imovel->SetEnabled(comPessoa);
    // Clearing stops a property code left from before from reaching LerParametros as a filter once
    // the persons are removed.
    if (!comPessoa) imovel->Clear();
  } else if (SameText(param->Name(), "pModelo")) {
    const bool analitico = params->EdFindFieldControl("pModelo")->GetAsString() == "1";
    params->EdEnabledField("pExibirObs", analitico);
    params->EdRequiredField("pExibirObs", analitico);
  }
}

void TRptInstallmentsReceived::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptInstallmentsReceived::DoParamExit(TObject*, TnpqParamItem*) {}

// Every printed section now passes through ImprimirCabecalhoColunas, which acts only on the page
// header.
void TRptInstallmentsReceived::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// ---- parameters and query ----

void TRptInstallmentsReceived::LerParametros() {
  // Throws EnParam bound to the named parameter, so nothing after a call to it runs on invalid
  // input.
  const auto recusar = [this](const std::string& nome, const std::string& mensagem) {
    throw EnParam(Report->GetParams()->Param(nome), mensagem);
  };
  const std::string escrit = Trim(RepParam("pCodigoEscrit"));
  FParCodigoEscrit = StrToIntDef(escrit, 0);
  // Blank, non-numeric (read as 0) and negative codes are all rejected.
  if (escrit.empty() || FParCodigoEscrit <= 0) recusar("pCodigoEscrit", "Informe o código da empresa. Verifique!");
  // Unparsable dates become 0; a 0 start means no lower bound in MontarSQL, a 0 end is rejected
  // below.
  FParDataInicial = StrToDateDef(RepParam("pDataInicial"), 0);
  FParDataFinal = StrToDateDef(RepParam("pDataFinal"), 0);
  FParCodigoPessoa = Trim(RepParam("pCodigoPessoaFin"));
  const std::string quebra = Trim(RepParam("pTipoQuebra"));
  // Defaults to -1 so a blank or non-numeric value fails the check below.
  FParTipoQuebra = StrToIntDef(quebra, -1);
  if (FParTipoQuebra != kPorPessoa && FParTipoQuebra != kPorData)
    recusar("pTipoQuebra", "Quebra inválida: informe 0 (pessoa de pagamento) ou 1 (data do recebimento). Verifique!");
  FParCodigoImovel = Trim(RepParam("pCodImovel"));
  FParModelo = Trim(RepParam("pModelo"));
  if (FParModelo != "1" && FParModelo != "2")
    recusar("pModelo", "Modelo inválido: informe 1 (analítico) ou 2 (sintético). Verifique!");
  FCodigoProprietario = Trim(RepParam("pCodigoProprietario"));
  FCodigoParcela = Trim(RepParam("pCodigoParcela"));
  // The flag is forced off in the synthetic model, whatever the parameter says.
  FExibirObs = Analitico() && RepParam("pExibirObs") == THelperEnumStr::TDicSimNao(1);

  // Runs before the end-date check, so a start date with no end date reports the ordering error
  // first; both 0 pass here.
  if (FParDataFinal < FParDataInicial)
    throw Exception("Data inicial do recebimento não pode ser maior que a data final. Verifique!");
  // Without the window's end no settlement could be listed.
  if (FParDataFinal == 0) recusar("pDataFinal", "Informe a data final do recebimento. Verifique!");
}

std::string TRptInstallmentsReceived::MontarSQL() const {
  // CAMPOQUEBRA is the grouping value, payer code or settlement date; ImprimirInterno compares its
  // string form to find group changes. A settlement tied to several properties or owners comes
  // back as several rows.
  std::string sql = "SELECT " + std::string(FParTipoQuebra == kPorPessoa ? "PC.CODIGOPESSOAFIN" : "PB.DATABAIXA") +
                    " CAMPOQUEBRA "
                    ",EMP.NOME AS NOMEEMPRESA "
                    ",EMP.INSCFEDERAL AS INSCRFEDERALEMPRESA "
                    ",PB.CODIGOESCRIT "
                    ",PB.CODIGOVENDA "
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
                    ",IM.CodigoEmpreend "
                    ",EP.NOMEEMPRE "
                    ",IM.DESCRESTRUTURA "
                    ",PRO.CODIGOPESSOAFIN AS CODIGOPROPRIETARIO "
                    ",PRO.NOME AS NOMEPROPRIETARIO "
                    ",PB.CODIGOPARCELA "
                    ",PC.CODIGOPESSOAFIN "
                    ",COALESCE(GE.QTDPARCELA, 1) QTDPARCELA "
                    ",GE.OBSERVPARCELA OBSERVENTRADA "
                    ",PS.NOME "
                    ",PR.SITUACAO "
                    ",PR.DATAVENCIMENTO "
                    ",PR.TIPOPROCESSO "
                    ",PR.VALOR "
                    ",PB.VALORBAIXA "
                    ",PB.DATABAIXA "
                    ",PB.VALORDESCONTO "
                    ",PB.VALORJURO "
                    ",PB.VALORMULTA "
                    ",PB.VALORACRESCIMOCONTRATUAL "
                    "FROM VENDAPARCELARECEBERBAIXA PB "
                    "INNER JOIN VENDA VD "
                    "ON VD.CODIGOESCRIT = PB.CODIGOESCRIT "
                    "AND VD.CODIGOVENDA = PB.CODIGOVENDA "
                    "JOIN VENDAIMOVEL VI "
                    "ON VI.CODIGOESCRIT = PB.CODIGOESCRIT "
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
                    "ON PC.CODIGOESCRIT = PB.CODIGOESCRIT "
                    "AND PC.CODIGOVENDA = PB.CODIGOVENDA "
                    "LEFT join PessoaFinanceiro PS "
                    "ON PS.CODIGOPESSOAFIN = PC.CODIGOPESSOAFIN "
                    "INNER JOIN VENDAPARCELARECEBER PR "
                    "ON PR.CODIGOESCRIT = PB.CODIGOESCRIT "
                    "AND PR.CODIGOVENDA = PB.CODIGOVENDA "
                    "AND PR.CODIGOPARCELA = PB.CODIGOPARCELA "
                    // The series the installment was generated in, when there is one: its
                    // count, and the down payment's observation.
                    "LEFT JOIN VENDAPARCELARECEBERCABGERAR GE "
                    "ON GE.CODIGOESCRIT = PR.CODIGOESCRIT "
                    "AND GE.CODIGOVENDA = PR.CODIGOVENDA "
                    "AND GE.TIPOPARCELA = PR.TIPOPROCESSO "
                    "AND GE.SEQPARCELA = PR.SEQPARCELA "
                    "LEFT join PessoaFinanceiro EMP "
                    "ON EMP.CODIGOPESSOAFIN = PB.CODIGOESCRIT "
                    "LEFT JOIN IMOVELPESSOA IMP "
                    "ON IMP.CODIGOESCRIT = IM.CODIGOESCRIT "
                    "AND IMP.CODIGOIMOVEL = IM.CODIGOIMOVEL "
                    "AND IMP.TIPOVINCULO = 1 "
                    "AND IMP.RESPONSAVEL = 1 "
                    "LEFT join PessoaFinanceiro PRO "
                    "ON PRO.CODIGOPESSOAFIN = IMP.CODIGOPESSOAFIN "
                    "WHERE PB.CODIGOESCRIT = " +
                    ValorParaSQL(Variant(FParCodigoEscrit));
  // With no start date every settlement up to the end date is listed.
  if (FParDataInicial > 0)
    sql += " AND PB.DATABAIXA >= " + ValorParaSQL(Variant::FromDate(FParDataInicial), TFieldType::ftDate) + " ";
  sql += " AND PB.DATABAIXA <= " + ValorParaSQL(Variant::FromDate(FParDataFinal), TFieldType::ftDate) + " ";
  // Passes the status values 2 and 3, joined by ';', as the filter on PR.SITUACAO.
  sql += FilterInterval(
             {"PR.SITUACAO"},
             ValorParaSQL(Variant(2), TFieldType::ftInteger) + ";" + ValorParaSQL(Variant(3), TFieldType::ftInteger),
             {1}, true, 0) +
         " ";
  // Each optional filter is added only when its text is non-empty and is passed on as entered.
  if (!FParCodigoPessoa.empty()) sql += FilterInterval({"PC.CODIGOPESSOAFIN"}, FParCodigoPessoa, {1}, true, 0);
  if (!FParCodigoImovel.empty()) sql += FilterInterval({"VI.CODIGOIMOVEL"}, FParCodigoImovel, {1}, true, 0);
  if (!FCodigoProprietario.empty()) sql += FilterInterval({"PRO.CODIGOPESSOAFIN"}, FCodigoProprietario, {1}, true, 0);
  if (!FCodigoParcela.empty()) sql += FilterInterval({"PR.CODIGOPARCELA"}, FCodigoParcela, {1}, true, 0);
  // The group, then the full identity of a row. Within a date the payers come
  // together, so that the synthetic model gives each one line per date.
  sql += " ORDER BY ";
  // The group column must lead so each group's rows are contiguous; the settlement key columns
  // precede the property so a settlement's property rows sit together, as the repetition check
  // needs.
  sql += FParTipoQuebra == kPorPessoa
             ? "PC.CODIGOPESSOAFIN,PB.CODIGOVENDA,PB.CODIGOPARCELA,PB.CODIGOBAIXA,IM.CODIGOIMOVEL"
             : "PB.DATABAIXA,PC.CODIGOPESSOAFIN,PB.CODIGOVENDA,PB.CODIGOPARCELA,PB.CODIGOBAIXA,IM.CODIGOIMOVEL";
  return sql;
}

void TRptInstallmentsReceived::PublicarTitulo() {
  const std::string modelo = Analitico() ? "Analítico" : "Sintético";
  // With a start date the title names the range, otherwise only the end date; both end with the
  // model name.
  Publicar("pTituloRelatorio", FParDataInicial > 0
                                   ? "Parcelas Recebidas Entre " + DateToStr(FParDataInicial) + " a " +
                                         DateToStr(FParDataFinal) + " - Modelo " + modelo
                                   : "Parcelas Recebidas Até " + DateToStr(FParDataFinal) + " - Modelo " + modelo);
}

void TRptInstallmentsReceived::PublicarEmpresa() {
  // Read from the current row, so this needs the cursor on a record; all rows share one company
  // because the query filters on it.
  Publicar("pNomeEmpresa", Linha().NOMEEMPRESA.AsString());
  Publicar("pInscrFederal", Linha().INSCRFEDERALEMPRESA.AsString());
}

// ---- the run ----

void TRptInstallmentsReceived::ImprimirInterno() {
  LerParametros();
  // Parameters are checked before any query runs; an invalid one throws and nothing is printed.
  FCdsBaixasParcelas = ExecutarSQL(MontarSQL());
  // Frees the dataset on every exit, the early return and exceptions included.
  DestruirAoSair destruir{FCdsBaixasParcelas};
  FMapperBaixasParcelas = &FCdsBaixasParcelas->Mapper<TMapperBaixasParcelas>();
  // An empty result prints nothing at all, not even totals.
  if (FCdsBaixasParcelas->IsEmpty()) return;

  FCdsBaixasParcelas->First();
  PublicarTitulo();
  PublicarEmpresa();
  FTotalGrupo = {};
  FTotalGeral = {};
  FSomatorio = 0;
  FHaAnterior = false;
  // The first group's header is printed before the loop, and its value kept, so the loop only
  // reacts to changes.
  ImprimirCabecalhoGrupo();
  FValorCampoQuebraAnt = Linha().CAMPOQUEBRA.AsString();
  const int total = FCdsBaixasParcelas->RecordCount();

  int registro = 0;
  while (!FCdsBaixasParcelas->Eof()) {
    // On a group change the old group's total prints before the new header; FHaAnterior is reset
    // so the new group's first row is never taken as a repetition.
    if (Linha().CAMPOQUEBRA.AsString() != FValorCampoQuebraAnt) {
      ImprimirTotal(FTotalGrupo, kTotalGrupo);
      FTotalGrupo = {};
      FParcelasGrupo.clear();
      ImprimirCabecalhoGrupo();
      FValorCampoQuebraAnt = Linha().CAMPOQUEBRA.AsString();
      FHaAnterior = false;
    }
    // Same settlement as the previous row means another property of it: only its property lines
    // print and nothing is summed, so amounts count once per settlement.
    if (FHaAnterior && Chave() == FChaveAnterior) {
      ImprimirRepeticao();
    } else {
      ImprimirLinha();
      ImprimirObservacao();
      SomarTotaisGrupo();
    }
    // Moves the cursor ahead and back, so it must run before the key is stored and Next is called.
    if (!Analitico()) FecharLinhaPessoa();
    Report->CSLShowProgress(++registro, total);
    FChaveAnterior = Chave();
    FHaAnterior = true;
    FCdsBaixasParcelas->Next();
  }

  // The last group's total, then the general total.
  ImprimirTotal(FTotalGrupo, kTotalGrupo);
  ImprimirTotal(FTotalGeral, kTotalGeral);
}

void TRptInstallmentsReceived::ImprimirCabecalhoGrupo() {
  Publicar("pCodigoPessoaExibir", FormatFloat("0000", Linha().CODIGOPESSOAFIN.AsInteger()));
  Publicar("pDescPessoa", Linha().NOME.AsString());
  Publicar("pDataRecebimento", FormatDateTime("dd/mm/yyyy", Linha().DATABAIXA.AsDateTime()));
  // Publishes both person and date; the header section chosen by the grouping shows the one it
  // needs.
  RepPrintSection(FParTipoQuebra == kPorPessoa ? kGrupoPessoa : kGrupoData);
}

void TRptInstallmentsReceived::ImprimirLinha() {
  Publicar("R1", FormatFloat("0000", Linha().CODIGOVENDA.AsInteger()));
  Publicar("R2",
           FormatFloat("0000", Linha().CODIGOPROPRIETARIO.AsInteger()) + " - " + Linha().NOMEPROPRIETARIO.AsString());
  // The first three characters of the kind's description, then installment and count in three
  // digits, e.g. installment 5 of 12 gives "xxx.005/012"; a missing count reads as 1 from the
  // query.
  Publicar("R3", Copy(DescricaoTipoProcessoParcela(Linha().TIPOPROCESSO.AsInteger()), 1, 3) + "." +
                     FormatFloat("000", Linha().CODIGOPARCELA.AsInteger()) + "/" +
                     FormatFloat("000", Linha().QTDPARCELA.AsInteger()));
  const std::string situacao = TFprListDescricao::PegarSituacaoDoc(Linha().SITUACAO.AsInteger());
  const std::string vencimento = FormatDateTime("dd/mm/yyyy", Linha().DATAVENCIMENTO.AsDateTime());
  // By-person groups show status, due date and settlement date; by-date groups have the date in
  // the header, so the payer takes R4 and status and due date move right.
  if (FParTipoQuebra == kPorPessoa) {
    Publicar("R4", situacao);
    Publicar("R5", vencimento);
    Publicar("R6", FormatDateTime("dd/mm/yyyy", Linha().DATABAIXA.AsDateTime()));
  } else {
    Publicar("R4", FormatFloat("0000", Linha().CODIGOPESSOAFIN.AsInteger()) + "-" + Linha().NOME.AsString());
    Publicar("R5", situacao);
    Publicar("R6", vencimento);
  }
  Publicar("R7", Valor(Linha().VALOR.AsFloat()));
  Publicar("R8", Valor(Linha().VALORBAIXA.AsFloat()));
  Publicar("R9", Valor(Linha().VALORDESCONTO.AsFloat()));
  Publicar("R13", Valor(Linha().VALORACRESCIMOCONTRATUAL.AsFloat()));
  Publicar("R10", Valor(JuroMulta()));
  if (Analitico()) {
    Publicar("R11", Valor(TotalRecebido()));
    RepPrintSection(FParTipoQuebra == kPorData ? kLinhaPorData : kLinhaPorPessoa);
    ImprimirImovel();
  } else {
    FSomatorio += TotalRecebido();
    Publicar("R11", Valor(FSomatorio));
    Publicar("pCodigoPessoaExibir", FormatFloat("0000", Linha().CODIGOPESSOAFIN.AsInteger()));
    Publicar("pDescPessoa", Linha().NOME.AsString());
  }
}

// Another property of the settlement just printed: its lines only (the
// synthetic model shows no properties).
void TRptInstallmentsReceived::ImprimirRepeticao() {
  if (!Analitico()) return;
  // Blanks every line field before the property lines, so any of them the property section shows
  // stays empty for the repeated settlement.
  for (const char* chave : {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R13"})
    Publicar(chave, "");
  ImprimirImovel();
}

// Up to three property lines: development and structure only when present, then always the code
// and description.
void TRptInstallmentsReceived::ImprimirImovel() {
  if (!Linha().CODIGOEMPREEND.IsNull()) {
    Publicar("R12", "Empreendimento " + Linha().CODIGOEMPREEND.AsString() + " " + Linha().NOMEEMPRE.AsString());
    RepPrintSection(kImovel);
  }
  if (!Linha().DESCRESTRUTURA.IsNull()) {
    Publicar("R12", "Estrutura " + Linha().DESCRESTRUTURA.AsString());
    RepPrintSection(kImovel);
  }
  Publicar("R12", DescricaoImovel());
  RepPrintSection(kImovel);
}

std::string TRptInstallmentsReceived::DescricaoImovel() {
  // DSIMOVEL is assembled in the query with COALESCE around each piece.
  return report_common::CodigoEDescricaoImovel(Linha().CODIGOIMOVEL, Linha().DSIMOVEL);
}

void TRptInstallmentsReceived::ImprimirObservacao() {
  if (!Analitico() || !FExibirObs) return;
  // Only down-payment rows (kind 0) with a non-empty observation; called once per settlement,
  // never for its repeated property rows.
  if (Linha().TIPOPROCESSO.AsInteger() != kEntrada || Linha().OBSERVENTRADA.AsString().empty()) return;
  Publicar("pObsEntrada", "Obs.: " + Linha().OBSERVENTRADA.AsString());
  RepPrintSection(kObservacao);
}

// Synthetic model: the person's line closes after the person's last row of
// the group, whatever that row is; only the next row tells, so this looks at
// it and comes back.
void TRptInstallmentsReceived::FecharLinhaPessoa() {
  const int pessoa = Linha().CODIGOPESSOAFIN.AsInteger();
  FCdsBaixasParcelas->Next();
  const bool haProxima = !FCdsBaixasParcelas->Eof();
  // A change of group value also closes the line, so with date grouping one payer gets one line
  // per date.
  const bool fechar = !haProxima || Linha().CODIGOPESSOAFIN.AsInteger() != pessoa ||
                      Linha().CAMPOQUEBRA.AsString() != FValorCampoQuebraAnt;
  // At the end no step back is made; the main loop's Next then ends the walk.
  if (haProxima) FCdsBaixasParcelas->Prior();
  if (!fechar) return;
  RepPrintSection(kLinhaPessoa);
  // Resets the running sum for the next person line.
  FSomatorio = 0;
}

void TRptInstallmentsReceived::SomarTotaisGrupo() {
  // The installment value is added only when the installment is new to that total; every other
  // amount is added per settlement.
  const auto somar = [this](TTotais& t, bool novaParcela) {
    if (novaParcela) t.valorParcela += Linha().VALOR.AsFloat();
    t.recebido += Linha().VALORBAIXA.AsFloat();
    t.desconto += Linha().VALORDESCONTO.AsFloat();
    t.juroMulta += JuroMulta();
    t.acrescimoContratual += Linha().VALORACRESCIMOCONTRATUAL.AsFloat();
    t.totalRecebido += TotalRecebido();
  };
  const TChaveBaixa c = Chave();
  // An installment settled twice, e.g. 300 paid as 150 and 150, adds 300 once to the installment
  // value and 150 twice to the received amount.
  const auto parcela = std::make_tuple(c.CODIGOESCRIT, c.CODIGOVENDA, c.CODIGOPARCELA);
  // insert reports true only the first time the installment is seen; the group set is cleared at
  // each group change, the general set never during a run.
  somar(FTotalGrupo, FParcelasGrupo.insert(parcela).second);
  somar(FTotalGeral, FParcelasGeral.insert(parcela).second);
}

void TRptInstallmentsReceived::ImprimirTotal(const TTotais& t, int secao) {
  const bool analitico = Analitico();
  // Synthetic totals show only the total received; the other columns are blanked.
  Publicar("R7", analitico ? Valor(t.valorParcela) : "");
  Publicar("R8", analitico ? Valor(t.recebido) : "");
  Publicar("R9", analitico ? Valor(t.desconto) : "");
  Publicar("R10", analitico ? Valor(t.juroMulta) : "");
  Publicar("R13", analitico ? Valor(t.acrescimoContratual) : "");
  Publicar("R11", Valor(t.totalRecebido));
  RepPrintSection(secao);
}

// Identifies a settlement by company, sale, installment and settlement code; the property is left
// out, so rows of one settlement with different properties compare equal.
TChaveBaixa TRptInstallmentsReceived::Chave() {
  return {Linha().CODIGOESCRIT.AsInteger(), Linha().CODIGOVENDA.AsInteger(), Linha().CODIGOPARCELA.AsInteger(),
          Linha().CODIGOBAIXA.AsInteger()};
}

double TRptInstallmentsReceived::JuroMulta() { return Linha().VALORJURO.AsFloat() + Linha().VALORMULTA.AsFloat(); }

// Paid minus discount plus interest, fine and contractual addition, e.g. 100 − 5 + 2 + 1 + 0 = 98.
double TRptInstallmentsReceived::TotalRecebido() {
  return (Linha().VALORBAIXA.AsFloat() - Linha().VALORDESCONTO.AsFloat()) + JuroMulta() +
         Linha().VALORACRESCIMOCONTRATUAL.AsFloat();
}

// Repeats the column headers of the current model under every page header.
void TRptInstallmentsReceived::ImprimirCabecalhoColunas(TObject*, int section) {
  // Only the page header triggers column headers; model "1" uses the grouping's columns, model "2"
  // the synthetic ones.
  if (section != kCabecalhoPagina) return;
  if (FParModelo == "1") {
    if (FParTipoQuebra == kPorPessoa)
      RepPrintSection(kColunasPorPessoa);
    else if (FParTipoQuebra == kPorData)
      RepPrintSection(kColunasPorData);
  } else if (FParModelo == "2") {
    RepPrintSection(kColunasSintetico);
  }
}

void TRptInstallmentsReceived::Publicar(const std::string& key, const std::string& text) {
  // Values are stored in the report's parameters under the key, where the layout sections read
  // them when printed.
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_installments_received

REGISTER_REPORT_CLASS(rpt_installments_received::TRptInstallmentsReceived);
