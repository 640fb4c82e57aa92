// Installments received: runs of the real plug-in on small databases, and the
// parameter-form rules on the report class itself.
#include "installments/RptInstallmentsReceived/RptInstallmentsReceived.h"

#include <gtest/gtest.h>

#include "host/report/events.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Plug-in name under which every run below loads the report.
const char* const kRelatorio = "RptInstallmentsReceived";

// Office 1 with three properties (101 in development 1 with its structure,
// 102 outside any, 103 in development 2), owner 20; office 2 with 201.
// Sale 1 (Bruno, 101): a down payment of 1.000,00 paid on 10/01/2026, and
// installment 2 of 500,00 paid 200,00 on 15/02 (15,00 of charges) and 100,00
// on 01/03 (2,00 off); the sale has two regular series.
// Sale 2 (Carla, 102 and 103) has no series: 600,00 paid on 25/02 with 12,00
// of contractual addition.
// Sale 4 (Davi, 102): 300,00 paid 150,00 on 12/03.
// Office 2 (Bruno, 201): 300,00 paid on 15/02.
const std::string kDados = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Teste Ltda', '12.345.678/0001-90');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Ana Proprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (30, 'Bruno Pagador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (31, 'Carla Compradora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (32, 'Davi Devedor');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 1, 'Residencial Teste');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 2, 'Edifício Dois');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 101, 1, '100', 'Bloco A - Apto 101', 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO) values (1, 102, 1, '200');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 103, 1, '300', 'Torre B - Sala 3', 2);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO) values (2, 201, 1, '10');
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 103, 20, 1, 1);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (1, 1, 30, 10);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, OBSERVPARCELA) values (1, 1, 0, 1, 1, 'Sinal em cheque');
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 1, 2, 2, 10);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 1, 2, 3, 12);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 1, 1, 0, 1, 3, '2026-01-10', 1000.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 2, 2, 2, 1, 2, '2026-02-10', 500.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 1, 1, '2026-01-10', 1000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA) values (1, 1, 2, 1, '2026-02-15', 200.00, 5.00, 10.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORDESCONTO) values (1, 1, 2, 2, '2026-03-01', 100.00, 2.00);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 2);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 103);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 31);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 1, 1, 4, 1, 3, '2026-02-20', 600.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORACRESCIMOCONTRATUAL) values (1, 2, 1, 1, '2026-02-25', 600.00, 12.00);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 4);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 4, 102);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 4, 32);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 4, 2, 1, 2);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 4, 1, 1, 2, 1, 2, '2026-03-10', 300.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 4, 1, 1, '2026-03-12', 150.00);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (2, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (2, 1, 201);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (2, 1, 30);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (2, 1, 2, 1, 2, 2, 2, '2026-03-10', 800.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (2, 1, 2, 1, '2026-02-15', 300.00);
)sql";

// Base parameters of the fixture runs: office 1, the whole of 2026, the given model and grouping,
// and the observation shown. Each extra pair replaces the base value of the same key or, when the
// base lacks that key, is appended. For example, {{"pModelo","0"}} turns model "1" into "0", while
// {{"pCodigoPessoaFin","31"}} adds a person filter.
Params Parametros(const std::string& modelo, const std::string& quebra, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"},
           {"pModelo", modelo},    {"pTipoQuebra", quebra},        {"pExibirObs", "1"}};
  for (const auto& e : extra) {
    // Set when the key matched a base entry, so the pair is not also appended.
    bool trocou = false;
    for (auto& q : p)
      if (q.first == e.first) q.second = e.second, trocou = true;
    if (!trocou) p.push_back(e);
  }
  return p;
}

// For each printing of the section, joins the published values of the keys with "|" in key order,
// giving one string per printing, such as "Bruno Pagador|1.313,00" for the keys pDescPessoa and
// R11.
std::vector<std::string> Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (auto& v : run.At(section, keys)) {
    std::string linha;
    for (size_t i = 0; i < keys.size(); ++i) linha += (i ? "|" : "") + v[keys[i]];
    out.push_back(linha);
  }
  return out;
}

// Checks section order and amounts for three model/grouping pairs. Bruno's group traced: R7 is
// 1.000,00 plus 500,00 once, although installment 2 has two settlements; R8 is 1.000,00 + 200,00 +
// 100,00 = 1.300,00; R10 is 5,00 + 10,00 = 15,00; R11 is 1.300,00 − 2,00 + 15,00 = 1.313,00.
// Office 2's settlement lies outside office 1 and appears nowhere.
TEST(RptInstallmentsReceived, ModelsAndGroupings) {
  ScratchDatabase db(kDados);
  struct Caso {
    std::string modelo, quebra;
    std::vector<int> secoes;
    std::vector<std::string> pessoas;  // pDescPessoa|R11 at each person line (16)
    std::vector<std::string> totais;   // R7|R8|R9|R10|R13|R11 at each 18, then 19
  };
  // In the analytic list, a settlement (9) is followed by one 12 per line of its property.
  // Property 101 has three lines (development, structure, property) and 102 only the property
  // line, so Carla's settlement of 102 and 103 gives 1 + 3 and Davi's gives 1. By date, each of
  // the five settlement dates opens a group, and Bruno's 98,00 of 01/03 falls after Carla's 25/02.
  // Synthetic totals publish only R11.
  const std::vector<Caso> casos = {
      // Bruno: three settlements (the down payment with its observation), his
      // installment 2 counted once in the amounts; Carla: one settlement of two
      // properties, its lines once, the second property's lines after them.
      {"1",
       "0",
       {8, 13, 9, 12, 12, 12, 17, 9, 12, 12, 12, 9, 12, 12, 12, 18, 13, 9, 12, 12, 12, 12, 18, 13, 9, 12, 18, 19},
       {},
       {"1.500,00|1.300,00|2,00|15,00|0,00|1.313,00", "600,00|600,00|0,00|0,00|12,00|612,00",
        "300,00|150,00|0,00|0,00|0,00|150,00", "2.400,00|2.050,00|2,00|15,00|12,00|2.075,00"}},
      // Synthetic: each person's line closes on the person's last row, also
      // when it repeats a settlement for another property.
      {"2",
       "0",
       {15, 13, 16, 18, 13, 16, 18, 13, 16, 18, 19},
       {"Bruno Pagador|1.313,00", "Carla Compradora|612,00", "Davi Devedor|150,00"},
       {"|||||1.313,00", "|||||612,00", "|||||150,00", "|||||2.075,00"}},
      {"2",
       "1",
       {15, 14, 16, 18, 14, 16, 18, 14, 16, 18, 14, 16, 18, 14, 16, 18, 19},
       {"Bruno Pagador|1.000,00", "Bruno Pagador|215,00", "Carla Compradora|612,00", "Bruno Pagador|98,00",
        "Davi Devedor|150,00"},
       {"|||||1.000,00", "|||||215,00", "|||||612,00", "|||||98,00", "|||||150,00", "|||||2.075,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("pModelo " + c.modelo + " pTipoQuebra " + c.quebra);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(c.modelo, c.quebra));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, 16, {"pDescPessoa", "R11"}), c.pessoas);
    // Group totals (18) come first and the grand total (19) last, matching the order of each
    // case's totais.
    std::vector<std::string> totais = Valores(run, 18, {"R7", "R8", "R9", "R10", "R13", "R11"});
    for (const auto& t : Valores(run, 19, {"R7", "R8", "R9", "R10", "R13", "R11"})) totais.push_back(t);
    EXPECT_EQ(totais, c.totais);
  }
}

// R1 is the sale code padded to four digits. R3 is the installment's kind, number and count from
// its series: installment 2 of a ten-installment series gives "Par.002/010", and sale 2, which has
// no series, shows "001/001". R10 is interest plus fine and R11 the total received. By person,
// R4–R6 hold status, due date and settlement date; by date, the settlement date heads the group
// instead.
TEST(RptInstallmentsReceived, SettlementLinesAndObservation) {
  ScratchDatabase db(kDados);
  struct Caso {
    std::string quebra;
    int secao;
    std::vector<std::string> linhas;  // R1|R3|R4|R5|R6|R10|R11
  };
  const std::vector<Caso> casos = {
      {"0",
       9,
       {"0001|Ent.001/001|Quitado|10/01/2026|10/01/2026|0,00|1.000,00",
        "0001|Par.002/010|Parcial|10/02/2026|15/02/2026|15,00|215,00",
        "0001|Par.002/010|Parcial|10/02/2026|01/03/2026|0,00|98,00",
        "0002|Avu.001/001|Quitado|20/02/2026|25/02/2026|0,00|612,00",
        "0004|Par.001/002|Parcial|10/03/2026|12/03/2026|0,00|150,00"}},
      // By date the paying person takes the status's column, and the status the due date's.
      {"1",
       11,
       {"0001|Ent.001/001|0030-Bruno Pagador|Quitado|10/01/2026|0,00|1.000,00",
        "0001|Par.002/010|0030-Bruno Pagador|Parcial|10/02/2026|15,00|215,00",
        "0002|Avu.001/001|0031-Carla Compradora|Quitado|20/02/2026|0,00|612,00",
        "0001|Par.002/010|0030-Bruno Pagador|Parcial|10/02/2026|0,00|98,00",
        "0004|Par.001/002|0032-Davi Devedor|Parcial|10/03/2026|0,00|150,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.quebra);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("1", c.quebra));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(Valores(run, c.secao, {"R1", "R3", "R4", "R5", "R6", "R10", "R11"}), c.linhas);
    // Only the down payment's series has an observation, so either grouping prints a single 17,
    // prefixed "Obs.: ".
    EXPECT_EQ(Valores(run, 17, {"pObsEntrada"}), std::vector<std::string>{"Obs.: Sinal em cheque"});
    // The title names the window's dates and the analytic model; the company is the fixture's
    // person 1, which shares its code with office 1.
    EXPECT_EQ(run.Value("pTituloRelatorio"), "Parcelas Recebidas Entre 01/01/2026 a 31/12/2026 - Modelo Analítico");
    EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Teste Ltda");
  }
}

// With Carla's sale alone, the settlement prints once. Its first property line (102, outside any
// development, so a single line) still carries the sale code and total, and the repeated row for
// 103 adds only its development, structure and property lines, with R1 and R11 empty.
TEST(RptInstallmentsReceived, CarlasSecondPropertyPrintsOnlyItsLines) {
  ScratchDatabase db(kDados);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("1", "0", {{"pCodigoPessoaFin", "31"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(
      Valores(run, 12, {"R1", "R11", "R12"}),
      (std::vector<std::string>{"0002|612,00|0102 - Apartamento  , 200   -   -", "||Empreendimento 2 Edifício Dois",
                                "||Estrutura Torre B - Sala 3", "||0103 - Apartamento  , 300   -   -"}));
}

// Each case overrides one base value, and the run must fail with the given message, point at the
// given parameter and execute no statement. Non-numeric and empty office codes read alike, and the
// reversed window names no parameter. With both dates empty, the final date's message is the one
// reported.
TEST(RptInstallmentsReceived, InvalidParametersAreRefusedBeforeAnyQuery) {
  ScratchDatabase db(kDados);
  const std::string quebra = "Quebra inválida: informe 0 (pessoa de pagamento) ou 1 (data do recebimento). Verifique!";
  struct Caso {
    Params params;
    std::string parametro, mensagem;
  };
  const std::vector<Caso> casos = {
      {{{"pCodigoEscrit", ""}}, "pCodigoEscrit", "Informe o código da empresa. Verifique!"},
      {{{"pCodigoEscrit", "um"}}, "pCodigoEscrit", "Informe o código da empresa. Verifique!"},
      {{{"pTipoQuebra", "2"}}, "pTipoQuebra", quebra},
      {{{"pTipoQuebra", ""}}, "pTipoQuebra", quebra},
      {{{"pModelo", "0"}}, "pModelo", "Modelo inválido: informe 1 (analítico) ou 2 (sintético). Verifique!"},
      {{{"pDataInicial", "01/01/2027"}},
       "",
       "Data inicial do recebimento não pode ser maior que a data final. Verifique!"},
      {{{"pDataFinal", ""}, {"pDataInicial", ""}}, "pDataFinal", "Informe a data final do recebimento. Verifique!"},
  };
  for (const auto& c : casos) {
    // Traced by the first override, which is the case's subject.
    SCOPED_TRACE(c.params.front().first + "='" + c.params.front().second + "'");
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("1", "0", c.params));
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.message, c.mensagem);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_TRUE(run.Statements().empty());
  }
}

// A window with no settlement prints no section at all, not even the column heads, and leaves the
// title unpublished.
TEST(RptInstallmentsReceived, NoSettlementInTheWindowPrintsAndPublishesNothing) {
  ScratchDatabase db(kDados);
  ReportRun run = RunTrace(kRelatorio, db.path(),
                           Parametros("1", "0", {{"pDataInicial", "01/01/2030"}, {"pDataFinal", "31/12/2030"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_TRUE(run.Sections().empty());
  EXPECT_EQ(run.Value("pTituloRelatorio"), "");
}

// End-to-end run on the demo data into a PDF, checking only texts that must appear: the company,
// the title and the grand-total caption.
TEST(RptInstallmentsReceived, DemoDocumentShowsSettlementsAndTotals) {
  PdfRun pdf = RunPdfText(kRelatorio, DemoDatabase(),
                          {{"pCodigoEscrit", "1"},
                           {"pDataInicial", "01/01/2025"},
                           {"pDataFinal", "31/12/2025"},
                           {"pModelo", "1"},
                           {"pTipoQuebra", "0"}});
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  EXPECT_NE(pdf.text.find("Imobiliária Horizonte Ltda"), std::string::npos);
  EXPECT_NE(pdf.text.find("Parcelas Recebidas Entre 01/01/2025 a 31/12/2025 - Modelo Analítico"), std::string::npos);
  EXPECT_NE(pdf.text.find("Total geral:"), std::string::npos);
}

// Runs the form rules on the report class, with a report writing to a null sink and no database,
// calling DoParamChange directly as the form would after a change.
TEST(RptInstallmentsReceived, FormRules) {
  struct Caso {
    std::string alterado, valor, alvo;
    bool habilitado, obrigatorio;
  };
  const std::vector<Caso> casos = {
      {"pModelo", "1", "pExibirObs", true, true},
      {"pModelo", "2", "pExibirObs", false, false},
      {"pCodigoPessoaFin", "30", "pCodImovel", true, false},
      {"pCodigoPessoaFin", "  ", "pCodImovel", false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alterado + "='" + c.valor + "'");
    host::NullSink sink;
    host::TnrwReport report(&sink);
    host::TnpqPowerParam* params = report.GetParams();
    // pCodImovel holds a value beforehand, so each case shows whether disabling the field also
    // clears it.
    params->EdFindFieldControl("pCodImovel")->SetAsString("101");
    rpt_installments_received::TRptInstallmentsReceived r(&report);
    params->EdFindFieldControl(c.alterado)->SetAsString(c.valor);
    r.DoParamChange(nullptr, params->Param(c.alterado));
    EXPECT_EQ(params->EdFindFieldControl(c.alvo)->Enabled(), c.habilitado);
    EXPECT_EQ(params->EdFindFieldControl(c.alvo)->Required(), c.obrigatorio);
    // An enabled field keeps "101"; a disabled one, as for a person code of spaces only, is
    // emptied.
    if (c.alvo == "pCodImovel") {
      EXPECT_EQ(params->EdFindFieldControl(c.alvo)->GetAsString(), c.habilitado ? "101" : "");
    }
  }
}

// The spreadsheet: a row per settlement (the development, structure and
// property lines and the observation stay on the page), the groups and totals
// marked in the first column; the synthetic model a row per paying person.
TEST(RptInstallmentsReceived, ExportsRowsByRole) {
  ScratchDatabase db(kDados);
  // The analytic export has one row per settlement, and the first column, "Tipo", gives the row's
  // role: "grupo", "total", "total geral", or "." for a settlement. "Pessoa Pagamento", "Situação"
  // and "Vencimento" appear twice, because the by-person and by-date lines place them in different
  // columns.
  CsvRun analitico = RunCsv(kRelatorio, db.path(), Parametros("1", "0"));
  ASSERT_EQ(analitico.result.status, host::RunResult::Status::Done) << analitico.result.message;
  ASSERT_FALSE(analitico.rows.empty());
  EXPECT_EQ(analitico.rows[0],
            (std::vector<std::string>{"Tipo", "Venda", "Código", "Proprietário", "Pessoa Pagamento", "Parcela",
                                      "Situação", "Pessoa Pagamento", "Vencimento", "Situação", "Pagamento",
                                      "Vencimento", "Valor", "Recebido", "Desconto", "Juro/Multa", "Acréscimo",
                                      "Total Recebido"}));
  // Bruno's three settlements, Carla's one and Davi's one make the rows; the property lines and
  // the observation add none.
  EXPECT_EQ(analitico.Roles(), "grupo|.|.|.|total|grupo|.|total|grupo|.|total|total geral") << analitico.Text();
  EXPECT_EQ(analitico.Joined("grupo"),
            (std::vector<std::string>{"0030 Bruno Pagador", "0031 Carla Compradora", "0032 Davi Devedor"}));
  EXPECT_EQ(analitico.Cells("", "Venda"), (std::vector<std::string>{"0001", "0001", "0001", "0002", "0004"}));
  EXPECT_EQ(analitico.Cells("", "Pagamento"),
            (std::vector<std::string>{"10/01/2026", "15/02/2026", "01/03/2026", "25/02/2026", "12/03/2026"}));
  // Amounts are exported without a thousands separator, such as 1000,00 where the page shows
  // 1.000,00.
  EXPECT_EQ(analitico.Cells("", "Total Recebido"),
            (std::vector<std::string>{"1000,00", "215,00", "98,00", "612,00", "150,00"}));
  EXPECT_EQ(analitico.Cells("total", "Total Recebido"), (std::vector<std::string>{"1313,00", "612,00", "150,00"}));
  EXPECT_EQ(analitico.Cells("total geral", "Valor"), (std::vector<std::string>{"2400,00"}));
  EXPECT_EQ(analitico.Cells("total geral", "Total Recebido"), (std::vector<std::string>{"2075,00"}));

  // The synthetic export has one row per paying person, with the person's code in "Código".
  CsvRun sintetico = RunCsv(kRelatorio, db.path(), Parametros("2", "0"));
  ASSERT_EQ(sintetico.result.status, host::RunResult::Status::Done) << sintetico.result.message;
  EXPECT_EQ(sintetico.Roles(), "grupo|.|total|grupo|.|total|grupo|.|total|total geral") << sintetico.Text();
  EXPECT_EQ(sintetico.Cells("", "Código"), (std::vector<std::string>{"0030", "0031", "0032"}));
  EXPECT_EQ(sintetico.Cells("", "Total Recebido"), (std::vector<std::string>{"1313,00", "612,00", "150,00"}));
}

}  // namespace
