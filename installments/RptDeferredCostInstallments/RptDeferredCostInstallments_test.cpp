// Deferred-cost installments: runs of the real plug-in on small databases.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// The plug-in name every run helper below loads.
const char* const kRelatorio = "RptDeferredCostInstallments";

// Office 1; developments 1 and 2; properties 101 (development 1, with its
// structure), 104 (development 1), 102 (development 2) and 103 (none, without
// a property type).
// Sale 1 (Bruno, 10/12/2025, 100.000,00, property 101 with 30.000,00 of
// deferred cost): 10.000,00 received on 20/12/2025, 20.000,00 on 15/01/2026.
// Sale 2 (Carla, 10/01/2026, 300.000,00): property 104 worth 100.000,00 with
// 20.000,00 of cost and 102 worth 200.000,00 with 60.000,00; a down payment
// of 30.000,00 received on its day, and an installment without a series paid
// 15.000,00 twice on 10/02/2026.
// Sale 3 (no customer, 20/01/2026, 50.000,00, property 103 with 5.000,00 of
// cost): 10.000,00 of a kind-5 installment without a series on 01/02/2026.
const std::string kDados = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Teste Ltda', '12.345.678/0001-90');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (30, 'Bruno Pagador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (31, 'Carla Compradora');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 1, 'Residencial Teste');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 2, 'Edifício Dois');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 101, 1, '100', 'Bloco A - Apto 101', 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO, CODIGOEMPREEND) values (1, 104, 1, '400', 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO, CODIGOEMPREEND) values (1, 102, 1, '200', 2);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO) values (1, 103, '300');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, VALORTOTALVENDA) values (1, 1, '2025-12-10', 100000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA, VALORCUSTODIFERIDO) values (1, 1, 101, 100000.00, 30000.00);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 30);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 1, 2, 1, 10);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 1, 1, 2, 1, 3, '2025-12-20', 10000.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 2, 1, 2, 2, 3, '2026-01-20', 20000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 1, 1, '2025-12-20', 10000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 2, 1, '2026-01-15', 20000.00);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, VALORTOTALVENDA) values (1, 2, '2026-01-10', 300000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA, VALORCUSTODIFERIDO) values (1, 2, 104, 100000.00, 20000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA, VALORCUSTODIFERIDO) values (1, 2, 102, 200000.00, 60000.00);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 31);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 2, 0, 1, 1);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 1, 1, 0, 1, 3, '2026-01-10', 30000.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 2, 2, 4, 1, 3, '2026-02-10', 30000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 1, '2026-01-10', 30000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 2, 1, '2026-02-10', 15000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 2, 2, '2026-02-10', 15000.00);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, VALORTOTALVENDA) values (1, 3, '2026-01-20', 50000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA, VALORCUSTODIFERIDO) values (1, 3, 103, 50000.00, 5000.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 3, 1, 1, 5, 1, 3, '2026-01-25', 10000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 3, 1, 1, '2026-02-01', 10000.00);
)sql";

// Default run for office 1 over January–March 2026. Each extra entry overwrites a default of the
// same name in place, and unknown names are appended in their order, so {{"pModelo","x"}} replaces
// the model while keeping the other four defaults.
Params Parametros(const std::string& modelo, const std::string& quebra, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"},
           {"pDataInicialRec", "01/01/2026"},
           {"pDataFinalRec", "31/03/2026"},
           {"pModelo", modelo},
           {"pTipoQuebra", quebra}};
  for (const auto& e : extra) {
    bool trocou = false;
    for (auto& q : p)
      if (q.first == e.first) q.second = e.second, trocou = true;
    if (!trocou) p.push_back(e);
  }
  return p;
}

// Builds one string per record At returns, joining the keys' values with "|" in key order, so
// {"R8","R9"} reads "100.000,00|30,00%".
std::vector<std::string> Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (auto& v : run.At(section, keys)) {
    std::string linha;
    for (size_t i = 0; i < keys.size(); ++i) linha += (i ? "|" : "") + v[keys[i]];
    out.push_back(linha);
  }
  return out;
}

ReportRun Rodar(const ScratchDatabase& db, const Params& params) {
  ReportRun run = RunTrace(kRelatorio, db.path(), params);
  // EXPECT rather than ASSERT: a failed run still returns, and the comparisons that follow show
  // what was printed; the host's message is streamed with the failure.
  EXPECT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  return run;
}

// By customer: the customerless sale groups as "Não Informado" and its
// settlement of an installment without a series is credited; Bruno opens with
// his 2025 sale less its 2025 settlement (30 %); Carla's two equal settlements
// of one day are two credits at her sale's 26,67 %.
TEST(RptDeferredCostInstallments, AnalyticByCustomer) {
  ScratchDatabase db(kDados);
  // Model 0 is the analytic one, break 0 is by customer.
  ReportRun run = Rodar(db, Parametros("0", "0"));
  // Each customer opens with 20 (title) and 9 (opening balance), then one 13 per movement followed
  // by its 14 property lines, then 15 for its totals. Bruno's movement has two 14s, one of them
  // the structure of 101, and each of Carla's has two, one per property. The final 15 is the grand
  // total.
  EXPECT_EQ(run.Sections(), (std::vector<int>{8,  20, 9,  13, 14, 13, 14, 15, 20, 9,  13, 14, 14, 15, 20, 9,
                                              13, 14, 14, 13, 14, 14, 13, 14, 14, 13, 14, 14, 15, 31, 15}));
  // Customers are grouped with the customerless sale first; codes are zero-padded to four digits.
  EXPECT_EQ(Valores(run, 20, {"pQuebra"}),
            (std::vector<std::string>{"Cliente: Não Informado", "Cliente: 0030-Bruno Pagador",
                                      "Cliente: 0031-Carla Compradora"}));
  // Only Bruno has movement before 01/01/2026: his 100.000,00 sale at 30.000 / 100.000 = 30 % is
  // debited 30.000,00, and the 10.000,00 settled on 20/12/2025 credits 3.000,00, leaving
  // 27.000,00.
  EXPECT_EQ(Valores(run, 9, {"R8", "R9", "R4", "R5", "R6"}),
            (std::vector<std::string>{"0,00|0,00%|0,00|0,00|0,00", "100.000,00|30,00%|30.000,00|3.000,00|27.000,00",
                                      "0,00|0,00%|0,00|0,00|0,00"}));
  // Carla's percentage is 80.000 / 300.000 = 26,666…%, shown as 26,67 %. The expected 80.010,00 is
  // 300.000,00 × 26,67 % and 8.001,00 is 30.000,00 × 26,67 %, so the percentage is applied at two
  // decimals; each 15.000,00 settlement credits 4.000,50.
  EXPECT_EQ(Valores(run, 13, {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9"}),
            (std::vector<std::string>{
                "20/01/2026|3|Venda Realizada|5.000,00||5.000,00|D|50.000,00|10,00%",
                "01/02/2026|3|Res Seq. 1 Parc. 001/001 Vcto. 25/01/2026||1.000,00|4.000,00|D|10.000,00|10,00%",
                "15/01/2026|1|Par Seq. 1 Parc. 002/010 Vcto. 20/01/2026||6.000,00|21.000,00|D|20.000,00|30,00%",
                "10/01/2026|2|Venda Realizada|80.010,00||80.010,00|D|300.000,00|26,67%",
                "10/01/2026|2|Ent Seq. 1 Parc. 001/001 Vcto. 10/01/2026||8.001,00|72.009,00|D|30.000,00|26,67%",
                "10/02/2026|2|Avu Seq. 2 Parc. 001/001 Vcto. 10/02/2026||4.000,50|68.008,50|D|15.000,00|26,67%",
                "10/02/2026|2|Avu Seq. 2 Parc. 001/001 Vcto. 10/02/2026||4.000,50|64.008,00|D|15.000,00|26,67%",
            }));
  // Bruno's debit total is 0,00 because his sale's cost sits in the opening balance; his balance
  // is 27.000,00 − 6.000,00. The grand total carries the rounding: 5.000 + 80.010 = 85.010.
  EXPECT_EQ(Valores(run, 15, {"pTotal", "R1", "R2", "R3", "R4"}),
            (std::vector<std::string>{"Totais:|5.000,00|1.000,00|4.000,00|D", "Totais:|0,00|6.000,00|21.000,00|D",
                                      "Totais:|80.010,00|16.002,00|64.008,00|D",
                                      "Total Geral:|85.010,00|23.002,00|89.008,00|D"}));
  // Each sale's own properties: the typeless 103 of sale 3 too.
  const std::vector<std::string> imoveis = Valores(run, 14, {"R1"});
  // Twelve property lines: two for sale 3's two movements, two for Bruno's one, and eight for
  // Carla's four. Carla's lines list 102 before 104.
  ASSERT_EQ(imoveis.size(), 12u);
  EXPECT_EQ(imoveis[0].substr(0, 7), "0103 - ");
  EXPECT_EQ(imoveis[2], "Estrutura Bloco A - Apto 101");
  EXPECT_EQ(imoveis[4].substr(0, 7), "0102 - ");
  EXPECT_EQ(imoveis[5].substr(0, 7), "0104 - ");
  // The title is built from the period parameters and the model chosen.
  EXPECT_EQ(run.Value("pTituloRelatorio"), "Parcelas Recebidas entre 01/01/2026 e 31/03/2026 - Modelo Analítico");
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Teste Ltda");
}

// By development: Carla's sale lies a third in development 1 (104) and two
// thirds in development 2 (102); each takes its share of the sale's value,
// its own properties' cost and its share of each settlement, so the sale is
// debited its 80.000,00 of cost once.
TEST(RptDeferredCostInstallments, SaleInTwoDevelopmentsIsSharedBetweenThem) {
  ScratchDatabase db(kDados);
  struct Caso {
    std::string modelo;
    std::vector<int> secoes;
    int secaoTotal;
    std::vector<std::string> chaves, totais;
  };
  // With break 1 the groups are the development-less sale 3, then development 1, then development
  // 2. Development 1 holds Bruno's 27.000,00 opening plus 104's 20.000,00. Its credits are 6.000 +
  // 2.000 + 1.000 + 1.000: 104's cost of 20 % applied to its third of each of Carla's settlements.
  // Its balance is 27.000 + 20.000 − 10.000 = 37.000,00.
  const std::vector<Caso> casos = {
      {"0",
       {8,  20, 9,  13, 14, 13, 14, 15, 20, 9,  13, 14, 13, 14, 13, 14, 14, 13,
        14, 13, 14, 15, 20, 9,  13, 14, 13, 14, 13, 14, 13, 14, 15, 31, 15},
       15,
       {"pTotal", "R1", "R2", "R3"},
       {"Totais:|5.000,00|1.000,00|4.000,00", "Totais:|20.000,00|10.000,00|37.000,00",
        "Totais:|60.000,00|12.000,00|48.000,00", "Total Geral:|85.000,00|23.000,00|89.000,00"}},
      {"1",
       {24, 25, 25, 25, 31, 26},
       25,
       {"pQuebraSintetico", "R10", "R11", "R12", "R13"},
       {"Não Informado|5.000,00|5.000,00|1.000,00|4.000,00",
        "0001-Residencial Teste|47.000,00|20.000,00|10.000,00|37.000,00",
        "0002-Edifício Dois|60.000,00|60.000,00|12.000,00|48.000,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("pModelo " + c.modelo);
    // The same database serves both models; only pModelo changes between cases.
    ReportRun run = Rodar(db, Parametros(c.modelo, "1"));
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.secaoTotal, c.chaves), c.totais);
    if (c.modelo == "1") {
      // The synthetic grand total is a section of its own, whose values are R14–R16 rather than
      // the group keys R10–R13. Its debits are 85.000,00 here, against 85.010,00 by customer,
      // since each development applies its own exact percentage.
      EXPECT_EQ(Valores(run, 26, {"pTotal", "R14", "R15", "R16"}),
                std::vector<std::string>{"Totais Gerais:|85.000,00|23.000,00|89.000,00"});
      EXPECT_EQ(run.Value("pDescricao"), "Empreendimento");
    } else {
      // Development 2's lines: the sale's two thirds and its settlements' shares.
      const std::vector<std::string> linhas = Valores(run, 13, {"R2", "R4", "R5", "R8", "R9"});
      // Eleven movement lines: two for sale 3, five for development 1 and the last four for
      // development 2.
      ASSERT_EQ(linhas.size(), 11u);
      // Development 2 takes two thirds of the 300.000,00 sale, 200.000,00, with its own cost of
      // 60.000,00, giving 30 %. Its share of the 30.000,00 down payment is 20.000,00, crediting
      // 6.000,00, and of each 15.000,00 it is 10.000,00, crediting 3.000,00.
      EXPECT_EQ(std::vector<std::string>(linhas.begin() + 7, linhas.end()),
                (std::vector<std::string>{"2|60.000,00||200.000,00|30,00%", "2||6.000,00|20.000,00|30,00%",
                                          "2||3.000,00|10.000,00|30,00%", "2||3.000,00|10.000,00|30,00%"}));
    }
  }
}

// Each filter runs with break 1; the last section-15 record is the grand total, which must equal
// the share of the filtered group alone.
TEST(RptDeferredCostInstallments, FiltersKeepTheirShare) {
  ScratchDatabase db(kDados);
  struct Caso {
    Params filtro;
    std::string totalGeral;  // R1|R2|R3 of the report totals
  };
  const std::vector<Caso> casos = {
      {{{"pCodigoEmpreend", "2"}}, "60.000,00|12.000,00|48.000,00"},
      {{{"pCodigoVenda", "3"}}, "5.000,00|1.000,00|4.000,00"},
      {{{"pCodigoPessoaFin", "30"}}, "0,00|6.000,00|21.000,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.filtro.front().first);
    ReportRun run = Rodar(db, Parametros("0", "1", c.filtro));
    const std::vector<std::string> totais = Valores(run, 15, {"R1", "R2", "R3"});
    ASSERT_FALSE(totais.empty());
    EXPECT_EQ(totais.back(), c.totalGeral);
  }
}

// RunTrace is called directly because Rodar would expect the run to finish Done.
TEST(RptDeferredCostInstallments, InvalidParametersAreRefusedBeforeAnyQuery) {
  ScratchDatabase db(kDados);
  struct Caso {
    Params params;
    std::string parametro, mensagem;
  };
  // When both dates are blank, the final date is the one reported. The date-order case names no
  // parameter, since it concerns two of them.
  const std::vector<Caso> casos = {
      {{{"pCodigoEscrit", ""}}, "pCodigoEscrit", "Informe o código da empresa. Verifique!"},
      {{{"pTipoQuebra", "2"}}, "pTipoQuebra", "Quebra inválida: informe 0 (cliente) ou 1 (empreendimento). Verifique!"},
      {{{"pModelo", "x"}}, "pModelo", "Modelo inválido: informe 0 (analítico) ou 1 (sintético). Verifique!"},
      {{{"pDataInicialRec", "01/04/2026"}},
       "",
       "Data inicial do recebimento não pode ser maior que a data final. Verifique!"},
      {{{"pDataFinalRec", ""}, {"pDataInicialRec", ""}},
       "pDataFinalRec",
       "Informe a data final do recebimento. Verifique!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params.front().first + "='" + c.params.front().second + "'");
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("0", "0", c.params));
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.message, c.mensagem);
    EXPECT_EQ(run.result.param, c.parametro);
    // No SQL statement is issued, so validation precedes every query.
    EXPECT_TRUE(run.Statements().empty());
  }
}

TEST(RptDeferredCostInstallments, NoMovementInThePeriodPrintsNothing) {
  ScratchDatabase db(kDados);
  // A period with no settlements yields no section at all and leaves the title unpublished.
  ReportRun run = Rodar(db, Parametros("0", "0", {{"pDataInicialRec", "01/01/2030"}, {"pDataFinalRec", "31/12/2030"}}));
  EXPECT_TRUE(run.Sections().empty());
  EXPECT_EQ(run.Value("pTituloRelatorio"), "");
}

TEST(RptDeferredCostInstallments, DemoDocumentShowsTheDeferredCost) {
  // Runs against the demo database over 2025 by development and checks only that the rendered PDF
  // text holds the title, a sale line and the grand total.
  PdfRun pdf = RunPdfText(kRelatorio, DemoDatabase(),
                          {{"pCodigoEscrit", "1"},
                           {"pDataInicialRec", "01/01/2025"},
                           {"pDataFinalRec", "31/12/2025"},
                           {"pModelo", "0"},
                           {"pTipoQuebra", "1"}});
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  EXPECT_NE(pdf.text.find("Parcelas Recebidas entre 01/01/2025 e 31/12/2025 - Modelo Analítico"), std::string::npos);
  EXPECT_NE(pdf.text.find("Venda Realizada"), std::string::npos);
  EXPECT_NE(pdf.text.find("Total Geral:"), std::string::npos);
}

// The spreadsheet: the movements are the rows; a group opens with its title
// and its opening balance, marked as group rows, and its totals (the report's
// too, printed by the same band) are marked "total". The synthetic model is a
// row per group and the grand total.
TEST(RptDeferredCostInstallments, ExportsRowsByRole) {
  ScratchDatabase db(kDados);
  // The analytic model by customer, exported as CSV.
  CsvRun analitico = RunCsv(kRelatorio, db.path(), Parametros("0", "0"));
  ASSERT_EQ(analitico.result.status, host::RunResult::Status::Done) << analitico.result.message;
  ASSERT_FALSE(analitico.rows.empty());
  // Both models' columns, by their place on the page; the debit mark has no head.
  EXPECT_EQ(analitico.rows[0], (std::vector<std::string>{"Tipo", "Data", "pQuebraSintetico", "Venda", "Histórico",
                                                         "Saldo Anterior + Débitos", "Valor Base", "% Custo", "Débitos",
                                                         "Débito", "Créditos", "Crédito", "Saldo", "Saldo", "R7"}));
  // Each group gives two group rows (title and opening balance), its movement rows, and a total
  // row; the final total is the grand total from the same band. Property lines produce no rows.
  EXPECT_EQ(analitico.Roles(), "grupo|grupo|.|.|total|grupo|grupo|.|total|grupo|grupo|.|.|.|.|total|total")
      << analitico.Text();
  // Amounts in the CSV carry no thousands separator: 100.000,00 becomes 100000,00.
  EXPECT_EQ(analitico.Joined("grupo"),
            (std::vector<std::string>{"Cliente: Não Informado", "0,00 0,00% 0,00 0,00 0,00",
                                      "Cliente: 0030-Bruno Pagador", "100000,00 30,00% 30000,00 3000,00 27000,00",
                                      "Cliente: 0031-Carla Compradora", "0,00 0,00% 0,00 0,00 0,00"}));
  EXPECT_EQ(analitico.Cells("", "Data"), (std::vector<std::string>{"20/01/2026", "01/02/2026", "15/01/2026",
                                                                    "10/01/2026", "10/01/2026", "10/02/2026",
                                                                    "10/02/2026"}));
  EXPECT_EQ(analitico.Cells("", "Venda"), (std::vector<std::string>{"3", "3", "1", "2", "2", "2", "2"}));
  // Only "Venda Realizada" lines fill the debit; every settlement line fills the credit instead.
  EXPECT_EQ(analitico.Cells("", "Débito"), (std::vector<std::string>{"5000,00", "", "", "80010,00", "", "", ""}));
  EXPECT_EQ(analitico.Cells("", "Crédito"), (std::vector<std::string>{"", "1000,00", "6000,00", "", "8001,00",
                                                                       "4000,50", "4000,50"}));
  EXPECT_EQ(analitico.Cells("total", "Débito"), (std::vector<std::string>{"5000,00", "0,00", "80010,00", "85010,00"}));
  EXPECT_EQ(analitico.Cells("total", "Crédito"), (std::vector<std::string>{"1000,00", "6000,00", "16002,00", "23002,00"}));

  CsvRun sintetico = RunCsv(kRelatorio, db.path(), Parametros("1", "0"));
  ASSERT_EQ(sintetico.result.status, host::RunResult::Status::Done) << sintetico.result.message;
  // The synthetic model gives one row per customer, three here, then the grand total.
  EXPECT_EQ(sintetico.Roles(), ".|.|.|total geral") << sintetico.Text();
  EXPECT_EQ(sintetico.Cells("", "Saldo"), (std::vector<std::string>{"4000,00", "21000,00", "64008,00"}));
  EXPECT_EQ(sintetico.Joined("total geral"), (std::vector<std::string>{"Totais Gerais: 85010,00 23002,00 89008,00"}));
}

}  // namespace
