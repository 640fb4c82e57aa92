// Installments due and received: runs of the real plug-in on small databases,
// and the parameter-form rules on the report class itself.
#include "installments/RptInstallmentsDueAndReceived/RptInstallmentsDueAndReceived.h"

#include <gtest/gtest.h>

#include "host/report/events.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Plug-in name handed to every harness run here: RunTrace, RunCsv and RunPdfText.
const char* const kRelatorio = "RptInstallmentsDueAndReceived";

// Offices 1 and 2, persons, a currency and four properties of office 1: 101 in
// development 1 (with its structure), 102 outside any, 103 in development 2;
// owner 20 answers for them. Property 201 belongs to office 2.
const std::string kBase = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Teste Ltda', '12.345.678/0001-90');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (2, 'Escritório Dois Ltda', '98.765.432/0001-10');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Ana Proprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (30, 'Bruno Pagador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (31, 'Carla Compradora');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL) values (0, 'Real', 2);
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL) values (1, 'Dólar', 2);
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
)sql";

// Office 1, sale 1 (Bruno, property 101): a down payment of 1.000,00 due and
// paid on 10/01/2026; installment 2 of 500,00 due 10/02 paid 200,00 on 15/02
// (with 15,00 of charges) and 100,00 on 01/03 (2,00 off); installment 3 of
// 500,00 due 10/03, open.
// Office 1, sale 2 (Carla, properties 102 and 103), fixed in dollars at 5,00:
// 600,00 due 20/02, paid 300,00 on 25/02 (variation 4,50) and 100,00 on 05/03
// (variation -1,25).
// Office 2 reuses sale 1 and installment 2: Bruno, 800,00 due 10/03, paid
// 300,00 on 15/02.
const std::string kVendas = R"sql(
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (1, 1, 30, 10);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, OBSERVPARCELA) values (1, 1, 0, 1, 1, 'Sinal em cheque');
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 1, 2, 2, 10);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 1, 1, 0, 1, 3, '2026-01-10', 1000.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 2, 2, 2, 1, 2, '2026-02-10', 500.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 3, 2, 2, 2, 1, '2026-03-10', 500.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 1, 1, '2026-01-10', 1000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA) values (1, 1, 2, 1, '2026-02-15', 200.00, 5.00, 10.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORDESCONTO) values (1, 1, 2, 2, '2026-03-01', 100.00, 2.00);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 2);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 103);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (1, 2, 31, 5);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, CODIGOMOEDAPARCELA, VALORCOTACAOMOEDAPARC) values (1, 2, 2, 1, 5, 1, 5.000000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 1, 1, 2, 1, 2, '2026-02-20', 600.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORVARIACAOMOEDA) values (1, 2, 1, 1, '2026-02-25', 300.00, 4.50);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORVARIACAOMOEDA) values (1, 2, 1, 2, '2026-03-05', 100.00, -1.25);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (2, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (2, 1, 201);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (2, 1, 30, 3);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (2, 1, 2, 1, 3);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (2, 1, 2, 1, 2, 2, 2, '2026-03-10', 800.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (2, 1, 2, 1, '2026-02-15', 300.00);
)sql";

// The parameters of one run: kind, model and grouping, both windows over
// 2026, office 1; extra entries replace or add.
Params Parametros(const std::string& tipo, const std::string& modelo, const std::string& quebra, Params extra = {}) {
  // Base parameters for a run: office 1 only, and due and receipt windows that both span all of
  // 2026, so every fixture installment and settlement falls in both windows unless a case narrows
  // them.
  Params p{{"pCodigoEscrit", "1"},
           {"pTipoRel", tipo},
           {"pModelo", modelo},
           {"pTipoQuebra", quebra},
           {"pDataInicialRec", "01/01/2026"},
           {"pDataFinalRec", "31/12/2026"},
           {"pDataInicialVenc", "01/01/2026"},
           {"pDataFinalVenc", "31/12/2026"}};
  // An extra entry overwrites the base entry of the same name, else it is appended. For example
  // {"pCodigoEscrit", "1;2"} replaces "1", while {"pExibirObs", "1"} is added after the eight base
  // entries, so the base order is kept.
  for (const auto& e : extra) {
    bool trocou = false;
    for (auto& q : p)
      if (q.first == e.first) q.second = e.second, trocou = true;
    // Appending keeps the extra entries in the order the caller gave them.
    if (!trocou) p.push_back(e);
  }
  return p;
}

// The values of keys at each printing of a section, joined by "|".
std::vector<std::string> Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  // One string per printing of the section, in the order the trace recorded them.
  std::vector<std::string> out;
  for (auto& v : run.At(section, keys)) {
    std::string linha;
    // Fields follow the order of keys, with no bar before the first. An empty value leaves an
    // empty field, as in "%|100,00%|30,00%|||70,00%|0,00".
    for (size_t i = 0; i < keys.size(); ++i) linha += (i ? "|" : "") + v[keys[i]];
    out.push_back(linha);
  }
  return out;
}

ReportRun Rodar(const ScratchDatabase& db, const Params& params) {
  // Every run is traced against the same scratch database path, so cases sharing a database see
  // the same rows.
  ReportRun run = RunTrace(kRelatorio, db.path(), params);
  // EXPECT rather than ASSERT: a failed run still returns its trace, so the case's section and
  // value checks go on and show what was printed. The streamed message carries the plug-in's own
  // error text.
  EXPECT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  return run;
}

// ---- kinds, models and groupings ----

struct CasoSecoes {
  // Case label, shown through SCOPED_TRACE when a check fails.
  std::string nome;
  Params params;
  // The exact sequence of section numbers printed, column heads and grand-total separator
  // included.
  std::vector<int> secoes;
  // Section whose printings hold the totals; the keys below are read from it.
  int secaoTotal;
  std::vector<std::string> chavesTotal;
  // One string per printing of secaoTotal. In the analytic model each total prints twice, amounts
  // then percentages, so both rows appear.
  std::vector<std::string> totais;  // group totals, then the grand total
};

// Runs every case against the fixture offices and sales, comparing the section sequence and the
// totals of each group and of the whole report.
TEST(RptInstallmentsDueAndReceived, KindsModelsAndGroupings) {
  ScratchDatabase db(kBase + kVendas);
  // Due window February–March drops the down payment (due 10/01). Receipt window March still lists
  // installment 2, whose first settlement (15/02) leaves a balance.
  const Params marco = {{"pDataInicialVenc", "01/02/2026"},
                        {"pDataFinalVenc", "31/03/2026"},
                        {"pDataInicialRec", "01/03/2026"},
                        {"pDataFinalRec", "31/03/2026"}};
  const std::vector<CasoSecoes> casos = {
      // Received, by person: Bruno's three settlements, each with its
      // development and property lines (the down payment with its
      // observation); Carla's two, each with the lines of both properties.
      // Her other-currency amount counts once, each variation counts.
      {"recebidas analítico por pessoa",
       Parametros("1", "1", "0", {{"pExibirObs", "1"}}),
       {12, 20, 13, 10, 30, 14, 14, 13, 10, 14, 14, 13, 10, 14, 14, 15, 20, 13, 14, 14, 14, 13, 14, 14, 14, 15, 31, 15},
       15,
       {"R8", "R9", "R10", "R11", "R13", "R14", "R16"},
       {"1.300,00|2,00|15,00|0,00|1.313,00|0,00|0,00 ", "400,00|0,00|0,00|0,00|400,00|120,00|3,25 ",
        "1.700,00|2,00|15,00|0,00|1.713,00|120,00|3,25 "}},
      // Due and received (due in February or March, received in March): the
      // paid down payment is out; installment 3 has no settlement.
      {"a receber e recebidas analítico por pessoa",
       Parametros("2", "1", "0", marco),
       {16, 20, 17, 17, 10, 18, 18, 17, 10, 18, 18, 19, 19, 20, 17, 17, 18, 18, 18, 19, 19, 31, 19, 19},
       19,
       {"pTotal", "R7", "R8", "R9", "R10", "R13", "R14"},
       {"Totais:|1.000,00|300,00|2,00|15,00|700,00|0,00", "%|100,00%|30,00%|||70,00%|0,00",
        "Totais:|600,00|400,00|0,00|0,00|200,00|120,00", "%|100,00%|66,67%|||33,33%|120,00",
        "Total Geral:|1.600,00|700,00|2,00|15,00|900,00|120,00", "%|100,00%|43,75%|||56,25%|"}},
      // Synthetic: a line per settlement with its own received amount and the
      // balance after it; each installment's amount counts once.
      {"a receber e recebidas sintético por pessoa",
       Parametros("2", "2", "0", marco),
       {27, 20, 28, 28, 28, 29, 20, 28, 28, 29, 31, 29},
       29,
       {"R2", "R3"},
       {"313,00|700,00", "400,00|200,00", "713,00|900,00"}},
      // By development: Carla's sale lies in none (102) and in development 2
      // (103); each group shows its balances once, and the grand total
      // counts her installment once.
      {"a receber e recebidas por empreendimento",
       Parametros("2", "1", "2", marco),
       {16, 20, 17, 17, 10, 18, 19, 19, 20, 17, 17, 10, 18, 18, 17, 10,
        18, 18, 19, 19, 20, 17, 17, 10, 18, 18, 19, 19, 31, 19, 19},
       19,
       {"pTotal", "R7", "R8", "R13"},
       {"Totais:|600,00|400,00|200,00", "%|100,00%|66,67%|33,33%", "Totais:|1.000,00|300,00|700,00",
        "%|100,00%|30,00%|70,00%", "Totais:|600,00|400,00|200,00", "%|100,00%|66,67%|33,33%",
        "Total Geral:|1.600,00|700,00|900,00", "%|100,00%|43,75%|56,25%"}},
      // A group without any settlement closes like any other; the next
      // company's group opens with its header though its key is the same.
      {"a receber e recebidas, grupo sem baixas, duas empresas",
       Parametros("2", "1", "0",
                  {{"pCodigoEscrit", "1;2"},
                   {"pDataInicialVenc", "01/03/2026"},
                   {"pDataFinalVenc", "31/03/2026"},
                   {"pDataInicialRec", "01/01/2030"},
                   {"pDataFinalRec", "31/12/2030"}}),
       {16, 20, 17, 10, 18, 18, 19, 19, 20, 17, 18, 19, 19, 31, 19, 19},
       19,
       {"R7", "R8", "R13"},
       {"500,00|0,00|500,00", "100,00%|0,00%|100,00%", "800,00|300,00|500,00", "100,00%|37,50%|62,50%",
        "1.300,00|300,00|1.000,00", "100,00%|23,08%|76,92%"}},
      // Due, synthetic: one line per installment with its balance.
      {"a receber sintético por pessoa",
       Parametros("0", "2", "0"),
       {21, 20, 22, 22, 23, 20, 22, 23, 31, 23},
       23,
       {"R2"},
       {"700,00", "200,00", "900,00"}},
      // Received by settlement date, both offices without a company break:
      // office 2's settlement of "sale 1, installment 2" is its own.
      {"recebidas sintético por data, duas empresas",
       Parametros("1", "2", "1", {{"pCodigoEscrit", "1;2"}}),
       {24, 20, 25, 26, 20, 25, 26, 20, 25, 26, 20, 25, 26, 20, 25, 26, 20, 25, 26, 31, 26},
       26,
       {"R2"},
       {"1.000,00", "215,00", "300,00", "98,00", "100,00", "300,00", "2.013,00"}},
  };
  // Each case runs on the same database. SCOPED_TRACE tags any failure with the case name.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ReportRun run = Rodar(db, c.params);
    // Compared as a whole sequence, so a missing, extra or reordered band fails the case.
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.secaoTotal, c.chavesTotal), c.totais);
  }
}

// Checks the kind 2 analytic detail lines one by one, along with group heads, structure/property
// lines and development lines.
TEST(RptInstallmentsDueAndReceived, AnalyticLinesOfDueAndReceived) {
  ScratchDatabase db(kBase + kVendas);
  ReportRun run = Rodar(db, Parametros("2", "1", "0",
                                       {{"pDataInicialVenc", "01/02/2026"},
                                        {"pDataFinalVenc", "31/03/2026"},
                                        {"pDataInicialRec", "01/03/2026"},
                                        {"pDataFinalRec", "31/03/2026"}}));
  // Title joins both windows and the model name, due window first.
  EXPECT_EQ(run.Value("pTituloRelatorio"),
            "Parcelas a Receber entre 01/02/2026 e 31/03/2026 e Recebidas entre 01/03/2026 e 31/03/2026 - Modelo "
            "Analítico");
  // The installment's line, then a line per further settlement whose balance
  // goes down by it.
  EXPECT_EQ(Valores(run, 17, {"R1", "R2", "R3", "R4", "R5", "R7", "R8", "R9", "R10", "R13", "R14", "R15", "R16"}),
            (std::vector<std::string>{
                "0001|0020 - Ana Proprietária|Par.001/010|Parcial|15/02/2026|500,00|200,00|0,00|15,00|300,00|0,00|"
                "10/02/2026|0,00 ",
                "||||01/03/2026||100,00|2,00|0,00|200,00||10/02/2026|0,00 ",
                "0001|0020 - Ana Proprietária|Par.002/010|Aberto||500,00|0,00|0,00|0,00|500,00|0,00|10/03/2026|0,00 ",
                "0002|0020 - Ana Proprietária|Par.001/005|Parcial|25/02/2026|600,00|300,00|0,00|0,00|300,00|120,00|"
                "20/02/2026|4,50 ",
                "||||05/03/2026||100,00|0,00|0,00|200,00||20/02/2026| (1,25)",
            }));
  // The paying person's code is padded to four digits before the name.
  EXPECT_EQ(Valores(run, 20, {"pQuebra"}), (std::vector<std::string>{"Pessoa Pagamento: 0030-Bruno Pagador",
                                                                     "Pessoa Pagamento: 0031-Carla Compradora"}));
  // Structure and property lines print once per installment, after all its settlement lines.
  // Property 101 gives structure then property for each of Bruno's two installments. Carla's
  // single installment gives 102 (no structure) and then 103's two lines.
  EXPECT_EQ(Valores(run, 18, {"R12"}),
            (std::vector<std::string>{"Estrutura Bloco A - Apto 101", "0101 - Apartamento  , 100   -   -",
                                      "Estrutura Bloco A - Apto 101", "0101 - Apartamento  , 100   -   -",
                                      "0102 - Apartamento  , 200   -   -", "Estrutura Torre B - Sala 3",
                                      "0103 - Apartamento  , 300   -   -"}));
  // Only Bruno's installments print a 10 development line, one per installment.
  EXPECT_EQ(Valores(run, 10, {"R12"}),
            (std::vector<std::string>{"Empreendimento 1 Residencial Teste", "Empreendimento 1 Residencial Teste"}));
}

// ---- settlements in and out of the receipt window ----

// Office 1, sale 3 (Carla, properties 102 and 103): 400,00 due and paid in
// full on 20/01/2026.
const std::string kQuitadaEmJaneiro = R"sql(
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 3);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 103);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (1, 3, 31, 1);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 3, 1, 1, 4, 1, 3, '2026-01-20', 400.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 3, 1, 1, '2026-01-20', 400.00);
)sql";

// Kind 2 with narrow windows: an installment must be due in the due window or have a settlement in
// the receipt window. A settled one that has neither prints nothing.
TEST(RptInstallmentsDueAndReceived, DueAndReceivedListsWhatWasDueOrReceivedInItsWindows) {
  ScratchDatabase db(kBase + kVendas + kQuitadaEmJaneiro);
  struct Caso {
    std::string nome, modelo;
    Params janelas;
    std::vector<int> secoes;
    int linha;
    std::vector<std::string> chaves, linhas;
    std::string totalGeral;  // R13 (analytic) or R2|R3 (synthetic) of the grand total
  };
  // Due January, received February. The down payment and sale 3 were both paid in full in January,
  // so no balance remains after their first settlement and it is outside the receipt window.
  const Params janeiroFevereiro = {{"pDataInicialVenc", "01/01/2026"},
                                   {"pDataFinalVenc", "31/01/2026"},
                                   {"pDataInicialRec", "01/02/2026"},
                                   {"pDataFinalRec", "28/02/2026"}};
  const std::vector<Caso> casos = {
      // Due in January, received in February: the down payment and sale 3,
      // paid in full in January, print nothing, not even property lines.
      // Installment 2's balance after its February settlement is 300,00; in
      // the total it counts its March settlement too.
      {"analítico",
       "1",
       janeiroFevereiro,
       {16, 20, 17, 10, 18, 18, 19, 19, 20, 17, 18, 18, 18, 19, 19, 31, 19, 19},
       17,
       {"R1", "R5", "R8", "R13"},
       {"0001|15/02/2026|200,00|300,00", "0002|25/02/2026|300,00|300,00"},
       "400,00"},
      {"sintético",
       "2",
       janeiroFevereiro,
       {27, 20, 28, 29, 20, 28, 29, 31, 29},
       28,
       {"R1", "R2", "R3"},
       {"0030-Bruno Pagador|215,00|300,00", "0031-Carla Compradora|300,00|300,00"},
       "515,00|400,00"},
      // A settlement on the first day of the receipt window is received in it.
      {"recebida no primeiro dia",
       "1",
       {{"pDataInicialVenc", "01/01/2026"},
        {"pDataFinalVenc", "05/01/2026"},
        {"pDataInicialRec", "10/01/2026"},
        {"pDataFinalRec", "31/01/2026"}},
       {16, 20, 17, 10, 18, 18, 19, 19, 20, 17, 18, 18, 18, 19, 19, 31, 19, 19},
       17,
       {"R1", "R5", "R8", "R13"},
       {"0001|10/01/2026|1.000,00|0,00", "0003|20/01/2026|400,00|0,00"},
       "0,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ReportRun run = Rodar(db, Parametros("2", c.modelo, "0", c.janelas));
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.linha, c.chaves), c.linhas);
    // Analytic totals are section 19, synthetic 29.
    const int total = c.modelo == "1" ? 19 : 29;
    const std::vector<std::string> geral =
        Valores(run, total, c.modelo == "1" ? std::vector<std::string>{"R13"} : std::vector<std::string>{"R2", "R3"});
    // At least a group total and the grand total must have printed before indexing from the end.
    ASSERT_GE(geral.size(), 2u);
    // The analytic grand total prints amounts then percentages, so its amount row is second from
    // last. The synthetic grand total prints once, so it is last.
    EXPECT_EQ(geral[geral.size() - (c.modelo == "1" ? 2 : 1)], c.totalGeral);
  }
}

// ---- several properties ----

// Office 1, sale 6 (Bruno, properties 101, 102 and 103): 900,00 due 05/01/2026,
// paid 300,00 on 06/01 and 300,00 on 07/01.
const std::string kTresImoveis = R"sql(
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 6);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 6, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 6, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 6, 103);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (1, 6, 30, 1);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 6, 2, 1, 1);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 6, 1, 1, 2, 1, 2, '2026-01-05', 900.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 6, 1, 1, '2026-01-06', 300.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 6, 1, 2, '2026-01-07', 300.00);
)sql";

// Sale 6 has three properties, so each installment and settlement row comes back three times.
// Every kind and model must still count each installment once.
TEST(RptInstallmentsDueAndReceived, SettlementsOfASaleOfThreePropertiesCountOnce) {
  ScratchDatabase db(kBase + kTresImoveis);
  struct Caso {
    std::string tipo, modelo;
    std::vector<int> secoes;
    int linha;
    std::vector<std::string> chaves, linhas;
    int total;
    std::vector<std::string> chavesTotal, totais;
  };
  const std::vector<Caso> casos = {
      {"2",
       "1",
       {16, 20, 17, 17, 10, 18, 18, 18, 18, 18, 19, 19, 31, 19, 19},
       17,
       {"R8", "R13"},
       {"300,00|600,00", "300,00|300,00"},
       19,
       {"R7", "R8", "R13"},
       {"900,00|600,00|300,00", "100,00%|66,67%|33,33%", "900,00|600,00|300,00", "100,00%|66,67%|33,33%"}},
      {"2",
       "2",
       {27, 20, 28, 28, 29, 31, 29},
       28,
       {"R2", "R3"},
       {"300,00|600,00", "300,00|300,00"},
       29,
       {"R2", "R3"},
       {"600,00|300,00", "600,00|300,00"}},
      {"1",
       "1",
       {12, 20, 13, 10, 14, 14, 14, 14, 14, 13, 10, 14, 14, 14, 14, 14, 15, 31, 15},
       13,
       {"R8", "R13"},
       {"300,00|300,00", "300,00|300,00"},
       15,
       {"R8", "R13"},
       {"600,00|600,00", "600,00|600,00"}},
      {"0",
       "1",
       {8, 20, 9, 10, 10, 10, 10, 10, 10, 11, 31, 11},
       9,
       {"R7", "R8"},
       {"900,00|300,00"},
       11,
       {"R7", "R8"},
       {"900,00|300,00", "900,00|300,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("pTipoRel " + c.tipo + " pModelo " + c.modelo);
    ReportRun run = Rodar(db, Parametros(c.tipo, c.modelo, "0"));
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.linha, c.chaves), c.linhas);
    EXPECT_EQ(Valores(run, c.total, c.chavesTotal), c.totais);
  }
}

// ---- companies ----

TEST(RptInstallmentsDueAndReceived, CompanyBreakClosesTheGroupAndOpensTheNextOnANewPage) {
  // Kind 0 by due date with a page per company. Office 1's installments 2, sale 2 and installment
  // 3 fall on three dates. Office 2's 10/03 repeats office 1's last key but still opens a new
  // group.
  ScratchDatabase db(kBase + kVendas);
  // Office 1's last due date and office 2's only one are both 10/03/2026.
  ReportRun run = Rodar(db, Parametros("0", "1", "1", {{"pCodigoEscrit", "1;2"}, {"pQuebraEmpresa", "1"}}));
  // Column head 8 prints at the top of each of the two pages. Each group closes with its 11 total
  // before the next 20 head. The 31 separator and grand total come at the end.
  EXPECT_EQ(run.Sections(), (std::vector<int>{8,  20, 9,  10, 10, 10, 10, 11, 20, 9, 10, 10, 10, 10, 11,
                                              20, 9,  10, 10, 10, 10, 11, 8,  20, 9, 10, 10, 11, 31, 11}));
  EXPECT_EQ(Valores(run, 20, {"pQuebra", "pNomeEmpresa", "pInscrFederal"}),
            (std::vector<std::string>{"Vencimento: 10/02/2026|Imobiliária Teste Ltda|12.345.678/0001-90",
                                      "Vencimento: 20/02/2026|Imobiliária Teste Ltda|12.345.678/0001-90",
                                      "Vencimento: 10/03/2026|Imobiliária Teste Ltda|12.345.678/0001-90",
                                      "Vencimento: 10/03/2026|Escritório Dois Ltda|98.765.432/0001-10"}));
  EXPECT_EQ(run.PageCount(), 2);
  // On page 2 the company header element comes first, then the column head, group head and first
  // line.
  EXPECT_NE(run.Pages().find("p2:1 p2:8 p2:20 p2:9"), std::string::npos) << run.Pages();
  // Other-currency amounts reach the grand total (the last group has none).
  EXPECT_EQ(Valores(run, 11, {"R7", "R8", "R9"}),
            (std::vector<std::string>{"500,00|200,00|0,00", "600,00|200,00|120,00", "500,00|500,00|0,00",
                                      "800,00|500,00|0,00", "2.400,00|1.400,00|120,00"}));
}

// With a single office the header shows its name and federal registration. With several offices or
// none it shows "Vendas" and an empty registration, even without a company break.
TEST(RptInstallmentsDueAndReceived, HeaderNamesTheCompanyOrTheModule) {
  ScratchDatabase db(kBase + kVendas);
  struct Caso {
    std::string escrit, quebra, nome, inscricao;
  };
  const std::vector<Caso> casos = {
      {"1", "0", "Imobiliária Teste Ltda", "12.345.678/0001-90"},
      {"1;2", "0", "Vendas", ""},
      {"", "0", "Vendas", ""},
      {"2", "0", "Escritório Dois Ltda", "98.765.432/0001-10"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("pCodigoEscrit '" + c.escrit + "'");
    ReportRun run = Rodar(db, Parametros("1", "2", "0", {{"pCodigoEscrit", c.escrit}, {"pQuebraEmpresa", c.quebra}}));
    EXPECT_EQ(run.Value("pNomeEmpresa"), c.nome);
    EXPECT_EQ(run.Value("pInscrFederal"), c.inscricao);
  }
}

// ---- late charges ----

// Office 1, sale 4 (Carla, property 102): 1.000,00 fixed in dollars at 5,00,
// due 30 days ago, 2 % a month of interest and the office's default fine
// (2 %); the dollar is at 5,50 since yesterday.
const std::string kAtrasada = R"sql(
insert into OPCAOSISTEMA (CODIGOOPCAO, VENPARCELATAXAJURO, VENPARCELATAXAMULTA) values (1, 1.0000, 2.0000);
insert into FPRCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (1, CURRENT_DATE - 1, 5.500000);
insert into FPRCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (1, CURRENT_DATE + 5, 9.000000);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 4);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 4, 102);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (1, 4, 31, 1);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, TIPOACRESCIMO, JUROSACRESCIMO, MULTAACRESCIMO, CODIGOMOEDAPARCELA, VALORCOTACAOMOEDAPARC) values (1, 4, 2, 1, 1, 0, 2.0000, 0, 1, 5.000000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR, VALORCOTACAOMOEDA) values (1, 4, 1, 1, 2, 1, 1, CURRENT_DATE - 30, 1000.00, 5.000000);
)sql";

// Estimates late charges on a dollar installment due 30 days before today. The rate dated five
// days ahead must not be used; the one from yesterday (5,50) is.
TEST(RptInstallmentsDueAndReceived, DueInstallmentWithItsLateChargesEstimated) {
  ScratchDatabase db(kBase + kAtrasada);
  struct Caso {
    std::string exibir;
    std::vector<int> secoes;
    int linha, total;
    std::vector<std::string> chaves, linhas, totais;
  };
  // 1.000,00 ÷ 5,00 = 200 dollars; 200 × 5,50 = 1.100,00, so the variation is 100,00. Interest is
  // 2 % of 1.000,00 = 20,00. The fine takes the office default 2 % because the sale's own rate is
  // 0, giving 22,00 on 1.100,00. Balance 1.000,00 + 20,00 + 22,00 + 100,00 = 1.142,00.
  const std::vector<Caso> casos = {
      // Variation 200 dollars × 5,50 − 1.000,00 = 100,00; interest 2 % of
      // 1.000,00 for a month; fine 2 % of 1.100,00.
      {"1",
       {32, 20, 33, 10, 34, 31, 34},
       33,
       34,
       {"R8", "R9", "R10", "R11", "R12", "R13"},
       {"1.000,00|200,00|20,00|22,00|100,00|1.142,00"},
       {"1.000,00|200,00|20,00|22,00|100,00|1.142,00", "1.000,00|200,00|20,00|22,00|100,00|1.142,00"}},
      // Without the estimate nothing is charged or shown.
      {"0",
       {8, 20, 9, 10, 11, 31, 11},
       9,
       11,
       {"R8", "R9", "R10", "R11", "R13"},
       {"1.000,00|200,00|||"},
       {"1.000,00|200,00|||", "1.000,00|200,00|||"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("pExibirJuroMulta " + c.exibir);
    // The final due date is pushed to 2099 so the installment dated relative to today stays inside
    // the due window.
    ReportRun run =
        Rodar(db, Parametros("0", "1", "0", {{"pDataFinalVenc", "31/12/2099"}, {"pExibirJuroMulta", c.exibir}}));
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.linha, c.chaves), c.linhas);
    EXPECT_EQ(Valores(run, c.total, c.chaves), c.totais);
  }
}

// ---- a percentage of nothing ----

TEST(RptInstallmentsDueAndReceived, PercentageOfAZeroAmountIsAnEmptyCell) {
  // A zero-amount installment with no series row in VENDAPARCELARECEBERCABGERAR.
  ScratchDatabase db(kBase + R"sql(
insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 5);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 5, 102);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 5, 31);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 5, 1, 1, 5, 1, 1, '2026-02-01', 0.00);
)sql");
  ReportRun run = Rodar(db, Parametros("2", "1", "0"));
  // It still prints a line and its property line (18), followed by both totals.
  EXPECT_EQ(run.Sections(), (std::vector<int>{16, 20, 17, 18, 19, 19, 31, 19, 19}));
  // Percentages of a zero amount come out as empty cells, with no division performed on the
  // printed row.
  EXPECT_EQ(Valores(run, 19, {"pTotal", "R7", "R8", "R13"}),
            (std::vector<std::string>{"Totais:|0,00|0,00|0,00", "%|||", "Total Geral:|0,00|0,00|0,00", "%|||"}));
  // An installment without its series is listed, counted as one of one.
  EXPECT_EQ(Valores(run, 17, {"R3"}), std::vector<std::string>{"Res.001/001"});
}

// ---- refusals ----

TEST(RptInstallmentsDueAndReceived, InvalidParametersAreRefusedBeforeAnyQuery) {
  // Each case starts from valid kind 2 analytic parameters and changes one or two entries.
  ScratchDatabase db(kBase + kVendas);
  const std::string tipo =
      "Tipo de relatório inválido: informe 0 (a receber), 1 (recebidas) ou 2 (a receber e recebidas). Verifique!";
  const std::string quebra =
      "Quebra inválida: informe 0 (pessoa de pagamento), 1 (data) ou 2 (empreendimento). Verifique!";
  struct Caso {
    Params params;
    std::string parametro, mensagem;
  };
  // Empty, non-numeric, too high and negative kinds all give the same message.
  const std::vector<Caso> casos = {
      {{{"pTipoRel", ""}}, "pTipoRel", tipo},
      {{{"pTipoRel", "x"}}, "pTipoRel", tipo},
      {{{"pTipoRel", "3"}}, "pTipoRel", tipo},
      {{{"pTipoRel", "-1"}}, "pTipoRel", tipo},
      {{{"pTipoQuebra", ""}}, "pTipoQuebra", quebra},
      {{{"pTipoQuebra", "3"}}, "pTipoQuebra", quebra},
      {{{"pModelo", "3"}}, "pModelo", "Modelo inválido: informe 1 (analítico) ou 2 (sintético). Verifique!"},
      {{{"pDataInicialRec", "01/01/2027"}},
       "",
       "Data inicial do recebimento não pode ser maior que a data final. Verifique!"},
      {{{"pDataInicialVenc", "01/01/2027"}},
       "",
       "Data inicial de vencimento não pode ser maior que a data final. Verifique!"},
      {{{"pDataFinalVenc", ""}, {"pDataInicialVenc", ""}},
       "pDataFinalVenc",
       "Informe a data final de vencimento. Verifique!"},
      {{{"pDataFinalRec", ""}, {"pDataInicialRec", ""}},
       "pDataFinalRec",
       "Informe a data final do recebimento. Verifique!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params.front().first + "='" + c.params.front().second + "'");
    // RunTrace is called directly rather than through Rodar, because these runs must end in
    // ReportError, not Done.
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2", "1", "0", c.params));
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.message, c.mensagem);
    EXPECT_EQ(run.result.param, c.parametro);
    // Validation ends the run before any SQL statement is issued or any section printed.
    EXPECT_TRUE(run.Statements().empty());
    EXPECT_TRUE(run.Sections().empty());
  }
}

TEST(RptInstallmentsDueAndReceived, NothingInTheWindowsPrintsNothing) {
  ScratchDatabase db(kBase + kVendas);
  // A receipt window in 2030 matches no settlement. Nothing prints, not even column heads or a
  // zero grand total.
  ReportRun run =
      Rodar(db, Parametros("1", "1", "0", {{"pDataInicialRec", "01/01/2030"}, {"pDataFinalRec", "31/12/2030"}}));
  EXPECT_TRUE(run.Sections().empty());
}

// ---- the document ----

TEST(RptInstallmentsDueAndReceived, DemoDocumentShowsSettlementsAndTotals) {
  // Runs against the demo database and reads the PDF's text. Only the presence of company name,
  // title, grand-total label and group-head label is checked.
  PdfRun pdf = RunPdfText(kRelatorio, DemoDatabase(),
                          {{"pCodigoEscrit", "1"},
                           {"pTipoRel", "2"},
                           {"pModelo", "1"},
                           {"pTipoQuebra", "0"},
                           {"pDataInicialVenc", "01/01/2025"},
                           {"pDataFinalVenc", "31/12/2025"},
                           {"pDataInicialRec", "01/01/2025"},
                           {"pDataFinalRec", "31/12/2025"}});
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  EXPECT_NE(pdf.text.find("Imobiliária Horizonte Ltda"), std::string::npos);
  EXPECT_NE(pdf.text.find("Parcelas a Receber entre 01/01/2025 e 31/12/2025 e Recebidas entre 01/01/2025 e 31/12/2025"),
            std::string::npos);
  EXPECT_NE(pdf.text.find("Total Geral:"), std::string::npos);
  EXPECT_NE(pdf.text.find("Pessoa Pagamento:"), std::string::npos);
}

// ---- parameter form ----

TEST(RptInstallmentsDueAndReceived, FormRules) {
  // Each case fixes the kind and model editors, then changes one editor and checks one target
  // editor's enabled and required flags.
  struct Caso {
    std::string alterado, valor;  // the parameter whose editor changed, its new text
    std::string tipo, modelo;     // the kind and model editors meanwhile
    std::string alvo;
    bool habilitado, obrigatorio;
  };
  const std::vector<Caso> casos = {
      {"pTipoRel", "0", "0", "1", "pDataFinalRec", false, false},
      {"pTipoRel", "0", "0", "1", "pDataFinalVenc", true, true},
      {"pTipoRel", "0", "0", "1", "pExibirJuroMulta", true, true},
      {"pTipoRel", "1", "1", "1", "pDataInicialRec", true, false},
      {"pTipoRel", "1", "1", "1", "pDataFinalRec", true, true},
      {"pTipoRel", "1", "1", "1", "pDataInicialVenc", false, false},
      {"pTipoRel", "1", "1", "1", "pExibirJuroMulta", false, false},
      {"pTipoRel", "2", "2", "1", "pDataFinalRec", true, true},
      {"pTipoRel", "2", "2", "1", "pDataFinalVenc", true, true},
      {"pModelo", "1", "0", "1", "pExibirObs", true, true},
      {"pModelo", "2", "0", "2", "pExibirObs", false, false},
      {"pModelo", "2", "0", "2", "pExibirJuroMulta", false, false},
      {"pCodigoPessoaFin", " ", "0", "1", "pCodImovel", false, false},
      {"pCodigoPessoaFin", "30", "0", "1", "pCodImovel", true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alterado + "='" + c.valor + "' → " + c.alvo);
    // A fresh report and parameter form per case, so no flag set by an earlier case carries over.
    host::NullSink sink;
    host::TnrwReport report(&sink);
    host::TnpqPowerParam* params = report.GetParams();
    params->EdFindFieldControl("pTipoRel")->SetAsString(c.tipo);
    params->EdFindFieldControl("pModelo")->SetAsString(c.modelo);
    // pCodImovel is filled before the plug-in exists, so clearing it can only come from
    // DoParamChange.
    params->EdFindFieldControl("pCodImovel")->SetAsString("101");
    // The plug-in is constructed after the kind and model editors are set. Only the changed
    // editor's event is fired, by calling DoParamChange directly with a null sender.
    rpt_installments_due_and_received::TRptInstallmentsDueAndReceived r(&report);
    params->EdFindFieldControl(c.alterado)->SetAsString(c.valor);
    r.DoParamChange(nullptr, params->Param(c.alterado));
    EXPECT_EQ(params->EdFindFieldControl(c.alvo)->Enabled(), c.habilitado);
    EXPECT_EQ(params->EdFindFieldControl(c.alvo)->Required(), c.obrigatorio);
    // A disabled pCodImovel must also lose its value. Changing the person to " " clears "101"; a
    // real person keeps it.
    if (c.alvo == "pCodImovel") {
      EXPECT_EQ(params->EdFindFieldControl(c.alvo)->GetAsString(), c.habilitado ? "101" : "");
    }
  }
}

// The spreadsheet: a row per installment or settlement (the text lines stay
// on the page), the group heads marked "grupo" and the totals band, which
// prints the group and grand totals and their percentages, "total". Every
// kind's columns are there, those of the others empty.
TEST(RptInstallmentsDueAndReceived, ExportsRowsByRole) {
  // Exports CSV and checks row roles: "grupo" for group heads, "." for detail rows, "total" for
  // the totals band.
  ScratchDatabase db(kBase + kVendas);
  const Params marco = {{"pDataInicialVenc", "01/02/2026"},
                        {"pDataFinalVenc", "31/03/2026"},
                        {"pDataInicialRec", "01/03/2026"},
                        {"pDataFinalRec", "31/03/2026"}};
  using Textos = std::vector<std::string>;
  struct Caso {
    std::string nome;
    Params params;
    std::string papeis;
    std::string coluna;  // a head of the kind's detail rows
    Textos linhas;       // under it
    Textos totais;       // the filled cells of each total row
    Textos recebido;     // the total rows under the first "Recebido" head, where the rows' amounts are
  };
  // Kind 1 analytic: the observation and property text lines give no rows. CSV amounts have no
  // thousands separator, so 1.300,00 becomes "1300,00".
  const std::vector<Caso> casos = {
      {"recebidas analítico", Parametros("1", "1", "0", {{"pExibirObs", "1"}}),
       "grupo|.|.|.|total|grupo|.|.|total|total", "Total Recebido",
       {"1000,00", "215,00", "98,00", "300,00", "100,00"},
       {"Totais: 1300,00 2,00 15,00 0,00 1313,00 0,00 0,00", "Totais: 400,00 0,00 0,00 0,00 400,00 120,00 3,25",
        "Total Geral: 1700,00 2,00 15,00 0,00 1713,00 120,00 3,25"},
       {"1300,00", "400,00", "1700,00"}},
      {"a receber e recebidas analítico", Parametros("2", "1", "0", marco),
       "grupo|.|.|.|total|total|grupo|.|.|total|total|total|total", "Pagamento",
       {"15/02/2026", "01/03/2026", "", "25/02/2026", "05/03/2026"},
       {"Totais: 1000,00 300,00 2,00 15,00 0,00 700,00 0,00 0,00", "% 100,00% 30,00% 70,00% 0,00",
        "Totais: 600,00 400,00 0,00 0,00 0,00 200,00 120,00 3,25", "% 100,00% 66,67% 33,33% 120,00",
        "Total Geral: 1600,00 700,00 2,00 15,00 0,00 900,00 120,00 3,25", "% 100,00% 43,75% 56,25%"},
       {"300,00", "30,00%", "400,00", "66,67%", "700,00", "43,75%"}},
      {"a receber sintético", Parametros("0", "2", "0"), "grupo|.|.|total|grupo|.|total|total", "Pessoa Pagamento",
       {"0030-Bruno Pagador", "0030-Bruno Pagador", "0031-Carla Compradora"},
       {"Totais: 700,00", "Totais: 200,00", "Total Geral: 900,00"},
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // RunCsv returns the parsed rows along with the run result.
    CsvRun csv = RunCsv(kRelatorio, db.path(), c.params);
    ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
    // ASSERT, so an empty export stops the case before row checks index into it.
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_EQ(csv.Roles(), c.papeis) << csv.Text();
    // Every case groups by person, so the group heads are the same two.
    EXPECT_EQ(csv.Joined("grupo"),
              (Textos{"Pessoa Pagamento: 0030-Bruno Pagador", "Pessoa Pagamento: 0031-Carla Compradora"}));
    // An empty role selects the detail rows.
    EXPECT_EQ(csv.Cells("", c.coluna), c.linhas);
    EXPECT_EQ(csv.Joined("total"), c.totais);
    // A group's head and a total go under the column they line up with,
    // not under another kind's column they happen to overlap more.
    EXPECT_EQ(csv.Cells("grupo", "Pessoa Pagamento"),
              (Textos{"Pessoa Pagamento: 0030-Bruno Pagador", "Pessoa Pagamento: 0031-Carla Compradora"}));
    // Only cases with expected values check the "Recebido" column of the total rows.
    if (!c.recebido.empty()) {
      EXPECT_EQ(csv.Cells("total", "Recebido"), c.recebido);
    }
  }
}

}  // namespace
