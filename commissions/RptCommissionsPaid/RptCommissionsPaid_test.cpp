// The commissions paid report run through the host on small databases.
#include <gtest/gtest.h>

#include "commissions/CommissionsFixture.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using commissions_fixture::kBase;
using commissions_fixture::Sql;

// One commission installment with due date 01/01/2026 and value 1000, which show as "01/01/2026"
// and "1.000,00". The broker is passed as SQL text so "NULL" can leave it empty.
std::string Comissao(int escrit, int venda, int parcela, int angariador, const char* corretor, int situacao) {
  return Sql("insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, "
             "CODIGOCORRETOR, SITUACAODOC, DATAVENCIMENTO, VALORCOMISSAO) values (%d, %d, %d, %d, %s, %d, "
             "'2026-01-01', 1000);",
             escrit, venda, parcela, angariador, corretor, situacao);
}

// One payment of an installment; amounts are SQL text, and interest, fine and discount default to
// zero.
std::string Pagamento(int escrit, int venda, int parcela, int baixa, const char* data, const char* valor,
                      const char* juro = "0", const char* multa = "0", const char* desconto = "0") {
  return Sql("insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, "
             "DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO) values (%d, %d, %d, %d, '%s', %s, %s, %s, %s);",
             escrit, venda, parcela, baixa, data, valor, juro, multa, desconto);
}

// Office 1: installment 1 of sale 1 (Ana, broker 55; property 101 with two
// owners) paid twice on 05/01; installment 1 of sale 2 (Bruno, no broker)
// paid on 10/01 with interest, fine and discount.
std::string Pagamentos() {
  // Installment 2 of sale 1 is never paid, so it prints no line but makes the count "0001/0002".
  // Status 3 shows "Quitado" and status 2 shows "Parcial".
  return std::string(kBase) + Comissao(1, 1, 1, 50, "55", 3) + Comissao(1, 1, 2, 50, "55", 1) +
         Comissao(1, 2, 1, 51, "NULL", 2) + Pagamento(1, 1, 1, 1, "2026-01-05", "100") +
         Pagamento(1, 1, 1, 2, "2026-01-05", "200") + Pagamento(1, 2, 1, 1, "2026-01-10", "300", "10", "5", "20");
}

Params Parametros(const std::string& tipo_quebra, Params extra = {}) {
  // The period is January 2026 in day/month/year form; extra pairs are appended after the three
  // base ones.
  Params p{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pTipoQuebra", tipo_quebra}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

using Linhas = std::vector<std::vector<std::string>>;

// One row for each printed instance of the section, holding the values of keys in the order given.
Linhas Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  Linhas out;
  for (auto& v : run.At(section, keys)) {
    std::vector<std::string> linha;
    for (const std::string& k : keys) linha.push_back(v[k]);
    out.push_back(linha);
  }
  return out;
}

// The four amount keys shared by payment lines, group totals and the period total.
const std::vector<std::string> kTotais = {"R8", "R9", "R10", "R11"};

// Two payments of one installment on one day are two lines that both count;
// the two owners of its property print two property lines under each.
TEST(RptCommissionsPaid, GroupsByPaymentDateOrAgent) {
  struct Caso {
    std::string tipo;
    std::vector<int> secoes;
    int linha_pagamento;
    Linhas pagamentos;  // R1, R3, R7, R8 at each payment line
    Linhas grupos;      // group totals
  };
  // Date grouping gives column head 10 and head 15 for 05/01. Each of its two payment lines (11)
  // is followed by property 101 twice, for owners 20 and 21, then close 13 and total 16. Then
  // 10/01 with property 102's one owner, and period total 17 last. Agent grouping has the same
  // shape with 8, 14 and 9 and no 13. Group totals: 100 + 200 = 300; then 300 paid, 20 discount,
  // 10 + 5 = 15 added, 295 net.
  const std::vector<Caso> casos = {
      {"0",
       {10, 15, 11, 12, 12, 11, 12, 12, 13, 16, 15, 11, 12, 13, 16, 17},
       11,
       {{"0001", "0001/0002", "Angariador: 0050 - Ana Angariadora  |  Corretor: 0055 - Carlos Corretor", "100,00"},
        {"0001", "0001/0002", "Angariador: 0050 - Ana Angariadora  |  Corretor: 0055 - Carlos Corretor", "200,00"},
        {"0002", "0001/0001", "Angariador: 0051 - Bruno Captador", "300,00"}},
       {{"300,00", "0,00", "0,00", "300,00"}, {"300,00", "20,00", "15,00", "295,00"}}},
      {"1",
       {8, 14, 9, 12, 12, 9, 12, 12, 16, 14, 9, 12, 16, 17},
       9,
       {{"0001", "0001/0002", "05/01/2026", "100,00"},
        {"0001", "0001/0002", "05/01/2026", "200,00"},
        {"0002", "0001/0001", "10/01/2026", "300,00"}},
       {{"300,00", "0,00", "0,00", "300,00"}, {"300,00", "20,00", "15,00", "295,00"}}},
  };
  ScratchDatabase db(Pagamentos());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo);
    ReportRun run = RunTrace("RptCommissionsPaid", db.path(), Parametros(c.tipo));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.linha_pagamento, {"R1", "R3", "R7", "R8"}), c.pagamentos);
    EXPECT_EQ(Valores(run, 16, kTotais), c.grupos);
    // Period total: 300 + 300 paid, 20 discount, 15 added and 300 + 295 = 595 net.
    EXPECT_EQ(Valores(run, 17, kTotais), (Linhas{{"600,00", "20,00", "15,00", "595,00"}}));
  }
  ReportRun por_data = RunTrace("RptCommissionsPaid", db.path(), Parametros("0"));
  EXPECT_EQ(Valores(por_data, 15, {"pPagamento"}), (Linhas{{"05/01/2026"}, {"10/01/2026"}}));
  // R2 is owner 20 on every payment line because ordering by owner code puts 20 ahead of 21 on the
  // row that prints the payment.
  EXPECT_EQ(Valores(por_data, 11, {"R2", "R4", "R5", "R6"}),
            (Linhas{{"0020-JOÃO DA SILVA", "Quitado", "01/01/2026", "1.000,00"},
                    {"0020-JOÃO DA SILVA", "Quitado", "01/01/2026", "1.000,00"},
                    {"0020-JOÃO DA SILVA", "Parcial", "01/01/2026", "1.000,00"}}));
  ReportRun por_angariador = RunTrace("RptCommissionsPaid", db.path(), Parametros("1"));
  // Bruno's commission has no broker, so pDescCorretor is empty.
  EXPECT_EQ(Valores(por_angariador, 14, {"pCodigoPessoaAngariadorExibir", "pDescAngariador", "pDescCorretor"}),
            (Linhas{{"0050", "Ana Angariadora", "  |  Corretor: 0055 - Carlos Corretor"},
                    {"0051", "Bruno Captador", ""}}));
}

// Office 2 has sale 1, installment 1, payment 1 on 05/01 too: the same group
// key and the same numbers as office 1's first payment.
TEST(RptCommissionsPaid, CompanyBreakIsALevelAboveTheGroup) {
  struct Caso {
    std::string quebra, escrit;
    std::string paginas;
    Linhas cabecalhos;  // pNomeEmpresa, pIncrFederal at each page header
    Linhas grupos;      // R8 of each group total
    size_t consultas;   // look-ups of the company (name and registration)
  };
  // With pQuebraEmpresa 1 each company gets its own page, header and 05/01 group, 100 and 70. With
  // 0 both payments fall in one group of 170 and no company is looked up. Filtering to office 2
  // leaves its group of 70. The counts are two look-ups for each company shown.
  const std::vector<Caso> casos = {
      {"1", "", "p1:1 p1:10 p1:15 p1:11 p1:12 p1:12 p1:13 p1:16 p2:1 p2:10 p2:15 p2:11 p2:12 p2:13 p2:16 p2:17",
       {{"Imobiliária Um Ltda", "11.111.111/0001-11"}, {"Imobiliária Dois Ltda", "22.222.222/0001-22"}},
       {{"100,00"}, {"70,00"}}, 4},
      {"0", "", "p1:1 p1:10 p1:15 p1:11 p1:12 p1:12 p1:11 p1:12 p1:13 p1:16 p1:17", {{"Vendas", ""}},
       {{"170,00"}}, 0},
      {"0", "2", "p1:1 p1:10 p1:15 p1:11 p1:12 p1:13 p1:16 p1:17", {{"Imobiliária Dois Ltda", "22.222.222/0001-22"}},
       {{"70,00"}}, 2},
  };
  // Both offices have the same date, sale, installment and payment number, so only the company
  // tells the two groups apart.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 1, 50, "55", 3) + Comissao(2, 1, 1, 50, "55", 3) +
                     Pagamento(1, 1, 1, 1, "2026-01-05", "100") + Pagamento(2, 1, 1, 1, "2026-01-05", "70"));
  for (const Caso& c : casos) {
    SCOPED_TRACE("pQuebraEmpresa " + c.quebra + ", pCodigoEscrit " + c.escrit);
    ReportRun run =
        RunTrace("RptCommissionsPaid", db.path(), Parametros("0", {{"pQuebraEmpresa", c.quebra}, {"pCodigoEscrit", c.escrit}}));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Pages(), c.paginas);
    EXPECT_EQ(Valores(run, 1, {"pNomeEmpresa", "pIncrFederal"}), c.cabecalhos);
    EXPECT_EQ(Valores(run, 16, {"R8"}), c.grupos);
    // The company is looked up once per company, not for every line.
    size_t consultas = 0;
    for (const std::string& sql : run.Statements())
      if (sql.find("FROM PessoaFinanceiro WHERE") != std::string::npos) ++consultas;
    EXPECT_EQ(consultas, c.consultas);
  }
}

// A commission whose listing agent is missing is still listed.
TEST(RptCommissionsPaid, ListsACommissionWithoutAgent) {
  // Comissao takes the agent as an int, so the update clears it afterwards; the left join keeps
  // the row.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 2, 1, 50, "NULL", 3) +
                     Pagamento(1, 2, 1, 1, "2026-01-05", "80") +
                     "update VENDACOMISSAOPAGAR set CODIGOPESSOAFIN = NULL where CODIGOVENDA = 2;\n");
  ReportRun run = RunTrace("RptCommissionsPaid", db.path(), Parametros("1"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // A missing agent prints code "0000" and an empty name in the group head, and its 80 still
  // reaches the period total.
  EXPECT_EQ(Valores(run, 14, {"pCodigoPessoaAngariadorExibir", "pDescAngariador"}), (Linhas{{"0000", ""}}));
  EXPECT_EQ(Valores(run, 17, {"R8"}), (Linhas{{"80,00"}}));
}

TEST(RptCommissionsPaid, DescribesAPropertyByThePartsItHas) {
  // One payment of 1 for each fixture property, so every property prints, 101 twice for its two
  // owners.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 1, 50, "55", 3) + Comissao(1, 2, 1, 50, "55", 3) +
                     Comissao(1, 3, 1, 50, "55", 3) + Comissao(2, 1, 1, 50, "55", 3) +
                     Pagamento(1, 1, 1, 1, "2026-01-05", "1") + Pagamento(1, 2, 1, 1, "2026-01-05", "1") +
                     Pagamento(1, 3, 1, 1, "2026-01-05", "1") + Pagamento(2, 1, 1, 1, "2026-01-05", "1"));
  ReportRun run = RunTrace("RptCommissionsPaid", db.path(), Parametros("0"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Properties 101 and 201 share address 1, so both read "Ed. Aurora", not their own complements.
  // Property 103's address has only a city, giving "Apartamento 5 Curitiba/PR", and 102 has no
  // address. Office 2's 201 comes last because the company leads the order.
  EXPECT_EQ(Valores(run, 12, {"R12", "R13"}),
            (Linhas{{"0101", "Apartamento Rua XV de Novembro 100 Ed. Aurora Centro - Curitiba/PR Residencial Sol"},
                    {"0101", "Apartamento Rua XV de Novembro 100 Ed. Aurora Centro - Curitiba/PR Residencial Sol"},
                    {"0102", "Apartamento"},
                    {"0103", "Apartamento 5 Curitiba/PR"},
                    {"0201", "Apartamento Rua XV de Novembro 300 Ed. Aurora Centro - Curitiba/PR Residencial Sol"}}));
}

TEST(RptCommissionsPaid, RefusesAnInvalidGroupingOrPeriodBeforeAnyQuery) {
  struct Caso {
    Params parametros;
    std::string parametro, mensagem;
  };
  // Both 2 and -1 are refused for the grouping; the period 01/02 to 31/01 names pDataInicial.
  const std::vector<Caso> casos = {
      {Parametros("2"), "pTipoQuebra", "Quebra inválida: informe 0 (data de pagamento) ou 1 (angariador). Verifique!"},
      {Parametros("-1"), "pTipoQuebra", "Quebra inválida: informe 0 (data de pagamento) ou 1 (angariador). Verifique!"},
      {{{"pDataInicial", "01/02/2026"}, {"pDataFinal", "31/01/2026"}, {"pTipoQuebra", "0"}},
       "pDataInicial",
       "Data inicial não pode ser maior que a data final. Verifique!"},
  };
  ScratchDatabase db(Pagamentos());
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptCommissionsPaid", db.path(), c.parametros);
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    // No statement and no section, since parameters are checked before the query runs.
    EXPECT_TRUE(run.Statements().empty());
    EXPECT_TRUE(run.Sections().empty());
  }
}

TEST(RptCommissionsPaid, AnEmptyPeriodPrintsNothing) {
  ScratchDatabase db(Pagamentos());
  ReportRun run = RunTrace("RptCommissionsPaid", db.path(),
                           {{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}, {"pTipoQuebra", "1"}});
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_TRUE(run.Sections().empty());
  // Only the main query runs; no company look-up happens because the empty result returns first.
  EXPECT_EQ(run.Statements().size(), 1u);
}

TEST(RptCommissionsPaid, RendersThroughItsLayout) {
  ScratchDatabase db(Pagamentos());
  // Office 1 only; the PDF must show the company, the title, an agent, the period label and the
  // net 595,00.
  PdfRun pdf = RunPdfText("RptCommissionsPaid", db.path(), Parametros("1", {{"pCodigoEscrit", "1"}}));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* esperado : {"Imobiliária Um Ltda", "Comissões Pagas", "Bruno Captador", "Total do período", "595,00"})
    EXPECT_NE(pdf.text.find(esperado), std::string::npos) << esperado;
}

// The spreadsheet: a row per payment and per property line under the printed
// heads, the groups and totals marked in the first column.
TEST(RptCommissionsPaid, ExportsRowsByRole) {
  struct Caso {
    std::string tipo;
    std::vector<std::string> pagamentos;  // under "Pagamento"
    std::vector<std::string> grupos;      // the group rows, joined
  };
  // Under date grouping the payment column stays empty because the date sits in the group row;
  // under agent grouping payment rows carry the date and property rows stay blank.
  const std::vector<Caso> casos = {
      {"0", {"", "", "", "", "", "", "", ""}, {"05/01/2026", "10/01/2026"}},
      {"1", {"05/01/2026", "", "", "05/01/2026", "", "", "10/01/2026", ""},
       {"0050 Ana Angariadora   |  Corretor: 0055 - Carlos Corretor", "0051 Bruno Captador"}},
  };
  ScratchDatabase db(Pagamentos());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo);
    CsvRun csv = RunCsv("RptCommissionsPaid", db.path(), Parametros(c.tipo));
    ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Venda", "Proprietário", "Imóvel", "Imóvel", "Parcela",
                                                     "Situação", "Vencimento", "Comissão", "Pagamento",
                                                     "Angariador / corretor", "Pago", "Desconto", "Acréscimo",
                                                     "Líquido"}));
    // The detail rows are, for each 05/01 payment, its line and two owner lines, then sale 2's
    // line and one property line. The close section adds no row, so both groupings yield the same
    // roles.
    EXPECT_EQ(csv.Roles(), "grupo|.|.|.|.|.|.|total|grupo|.|.|total|total geral") << csv.Text();
    EXPECT_EQ(csv.Cells("", "Venda"), (std::vector<std::string>{"0001", "", "", "0001", "", "", "0002", ""}));
    // Payment rows have no property and property rows have no sale.
    EXPECT_EQ(csv.Cells("", "Imóvel"), (std::vector<std::string>{"", "0101", "0101", "", "0101", "0101", "", "0102"}));
    EXPECT_EQ(csv.Cells("", "Pagamento"), c.pagamentos);
    EXPECT_EQ(csv.Cells("", "Líquido"), (std::vector<std::string>{"100,00", "", "", "200,00", "", "", "295,00", ""}));
    EXPECT_EQ(csv.Joined("grupo"), c.grupos);
    // Only the two group totals, with 0 and 20 discount.
    EXPECT_EQ(csv.Cells("total", "Desconto"), (std::vector<std::string>{"0,00", "20,00"}));
    EXPECT_EQ(csv.Cells("total", "Líquido"), (std::vector<std::string>{"300,00", "295,00"}));
    EXPECT_EQ(csv.Cells("total geral", "Líquido"), (std::vector<std::string>{"595,00"}));
  }
}

}  // namespace
