// The commissions received report run through the host on small databases.
#include <gtest/gtest.h>

#include "commissions/CommissionsFixture.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using commissions_fixture::kBase;
using commissions_fixture::Sql;

// The commission of a sale: its listing agent and one installment.
std::string Comissao(int escrit, int venda, int angariador, int situacao) {
  // Inserts the commission header, with the agent as CODIGOPESSOAFIN and QTDPARCELA 1, and its
  // installment 1, due 2026-01-01 with value 1000 and the given status.
  return Sql("insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values "
             "(%d, %d, %d, 1);\ninsert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, "
             "SITUACAODOC, DATAVENCIMENTO, VALOR) values (%d, %d, 1, %d, '2026-01-01', 1000);",
             escrit, venda, angariador, escrit, venda, situacao);
}

// Amounts are passed as text and spliced into the SQL unquoted. Interest, fine and discount
// default to 0.
std::string Recebimento(int escrit, int venda, int baixa, const char* data, const char* valor, const char* juro = "0",
                        const char* multa = "0", const char* desconto = "0") {
  return Sql("insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, "
             "DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO) values (%d, %d, 1, %d, '%s', %s, %s, %s, %s);",
             escrit, venda, baixa, data, valor, juro, multa, desconto);
}

// Office 1: sale 1 (Ana; property 101 with two owners) received twice on
// 05/01; sale 2 (Bruno; property 102) received on 10/01 with interest, fine
// and discount; sale 3's installment is still open and is not listed.
std::string Recebimentos() {
  // Sale 3 has status 1, so none of the runs list it, even though its receipt date falls in the
  // period.
  return std::string(kBase) + Comissao(1, 1, 50, 3) + Recebimento(1, 1, 1, "2026-01-05", "100") +
         Recebimento(1, 1, 2, "2026-01-05", "200") + Comissao(1, 2, 51, 2) +
         Recebimento(1, 2, 1, "2026-01-10", "300", "10", "5", "20") + Comissao(1, 3, 50, 1) +
         Recebimento(1, 3, 1, "2026-01-05", "50");
}

// January 2026 with the given grouping, plus any extra parameters appended after.
Params Parametros(const std::string& tipo_quebra, Params extra = {}) {
  Params p{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pTipoQuebra", tipo_quebra}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

using Linhas = std::vector<std::vector<std::string>>;

// For each print of the section, the values of the keys in key order, one inner vector per print.
Linhas Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  Linhas out;
  for (auto& v : run.At(section, keys)) {
    std::vector<std::string> linha;
    for (const std::string& k : keys) linha.push_back(v[k]);
    out.push_back(linha);
  }
  return out;
}

// The four amounts shared by the group totals (15) and the period total (16).
const std::vector<std::string> kTotais = {"R8", "R9", "R10", "R11"};

TEST(RptCommissionsReceived, GroupsByAgentOrReceiptDate) {
  struct Caso {
    std::string tipo;
    std::vector<int> secoes;
    int linha;
    Linhas recebimentos;  // R1, R2, R4, R7, R8 at each receipt line
    Linhas cabecalhos;
  };
  // Expected section order for agent grouping: head 8, Ana's group 13, receipt 1 with the two
  // owner lines of property 101, receipt 2 likewise, total 15, then Bruno's group with one line
  // for property 102, total 15 and period total 16. Date grouping has the same shape with 10, 14
  // and 11.
  const std::vector<Caso> casos = {
      {"1",
       {8, 13, 9, 12, 12, 9, 12, 12, 15, 13, 9, 12, 15, 16},
       9,
       {{"0001", "0020-JOÃO DA SILVA", "Quitado", "05/01/2026", "100,00"},
        {"0001", "0020-JOÃO DA SILVA", "Quitado", "05/01/2026", "200,00"},
        {"0002", "0020-JOÃO DA SILVA", "Parcial", "10/01/2026", "300,00"}},
       {{"0050", "Ana Angariadora"}, {"0051", "Bruno Captador"}}},
      {"2",
       {10, 14, 11, 12, 12, 11, 12, 12, 15, 14, 11, 12, 15, 16},
       11,
       {{"0001", "0020-JOÃO DA SILVA", "Quitado", "Ana Angariadora", "100,00"},
        {"0001", "0020-JOÃO DA SILVA", "Quitado", "Ana Angariadora", "200,00"},
        {"0002", "0020-JOÃO DA SILVA", "Parcial", "Bruno Captador", "300,00"}},
       {{"05/01/2026", ""}, {"10/01/2026", ""}}},
  };
  ScratchDatabase db(Recebimentos());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo);
    // One database serves both groupings; each run reads parameters and data afresh.
    ReportRun run = RunTrace("RptCommissionsReceived", db.path(), Parametros(c.tipo));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Sections(), c.secoes);
    // R7 carries the receipt date under agent grouping and the agent name under date grouping.
    EXPECT_EQ(Valores(run, c.linha, {"R1", "R2", "R4", "R7", "R8"}), c.recebimentos);
    const Linhas cabecalhos = c.tipo == "1" ? Valores(run, 13, {"pCodigoPessoaAngariadorExibir", "pDescAngariador"})
                                            : Valores(run, 14, {"pRecebimento", "pNenhum"});
    EXPECT_EQ(cabecalhos, c.cabecalhos);
    // The first group holds 100 + 200. The second holds 300 received, 20 discount and 10 + 5
    // interest and fine, giving 300 - 20 + 15 = 295.
    EXPECT_EQ(Valores(run, 15, kTotais), (Linhas{{"300,00", "0,00", "0,00", "300,00"}, {"300,00", "20,00", "15,00", "295,00"}}));
    // The period sums both groups: 600 received and a net of 300 + 295 = 595.
    EXPECT_EQ(Valores(run, 16, kTotais), (Linhas{{"600,00", "20,00", "15,00", "595,00"}}));
    EXPECT_EQ(Valores(run, 12, {"R13"}).back(), (std::vector<std::string>{"Apartamento"}));
    EXPECT_EQ(run.Value("pTitulo"), "Comissões Recebidas entre 01/01/2026 a 31/01/2026");
  }
}

// A group whose receipts add up to 0 closes on its key change like any other.
TEST(RptCommissionsReceived, AZeroSumGroupClosesOnItsKeyChange) {
  // Both sales are received by agent 50, but on different dates, and the grouping is by date, so
  // the 0 receipt alone makes the first group.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 50, 2) + Recebimento(1, 1, 1, "2026-01-05", "0") +
                     Comissao(1, 2, 50, 2) + Recebimento(1, 2, 1, "2026-01-10", "300"));
  ReportRun run = RunTrace("RptCommissionsReceived", db.path(), Parametros("2"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // The first group's total still prints between the two date heads.
  EXPECT_EQ(run.Sections(), (std::vector<int>{10, 14, 11, 12, 12, 15, 14, 11, 12, 15, 16}));
  EXPECT_EQ(Valores(run, 15, {"R8"}), (Linhas{{"0,00"}, {"300,00"}}));
}

// Sales 1 and 2 have receipt 1 of installment 1 on the same day by the same
// agent; the lines of sale 1's two owners stay together.
TEST(RptCommissionsReceived, ReceiptsOfTwoSalesWithTheSameNumbersStayApart) {
  // Both sales use installment 1 and receipt 1 on the same day, so only the sale number tells the
  // two receipts apart.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 50, 3) + Recebimento(1, 1, 1, "2026-01-05", "100") +
                     Comissao(1, 2, 50, 3) + Recebimento(1, 2, 1, "2026-01-05", "40"));
  for (const std::string tipo : {"1", "2"}) {
    ReportRun run = RunTrace("RptCommissionsReceived", db.path(), Parametros(tipo));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    const int linha = tipo == "1" ? 9 : 11;
    EXPECT_EQ(Valores(run, linha, {"R1", "R8"}), (Linhas{{"0001", "100,00"}, {"0002", "40,00"}}));
    // Sale 1's property 101 has two owner lines and sale 2's property 102 has one.
    EXPECT_EQ(Valores(run, 12, {"R12"}), (Linhas{{"0101"}, {"0101"}, {"0102"}}));
    // The period total counts each receipt once: 100 + 40.
    EXPECT_EQ(Valores(run, 16, {"R8"}), (Linhas{{"140,00"}}));
  }
}

// Offices 1 and 2 each have sale 1, installment 1, receipt 1 by Ana on 05/01.
TEST(RptCommissionsReceived, CompanyBreakIsALevelAboveTheGroup) {
  struct Caso {
    std::string quebra;
    std::string paginas;
    Linhas cabecalhos;
    Linhas totais;
  };
  // With pQuebraEmpresa 1, each company gets its own page, page header and group total. With 0,
  // both receipts fall in one page and in Ana's single group, totalling 100 + 70.
  const std::vector<Caso> casos = {
      {"1", "p1:1 p1:8 p1:13 p1:9 p1:12 p1:12 p1:15 p2:1 p2:8 p2:13 p2:9 p2:12 p2:15 p2:16",
       {{"Imobiliária Um Ltda", "11.111.111/0001-11"}, {"Imobiliária Dois Ltda", "22.222.222/0001-22"}},
       {{"100,00"}, {"70,00"}}},
      {"0", "p1:1 p1:8 p1:13 p1:9 p1:12 p1:12 p1:9 p1:12 p1:15 p1:16", {{"Vendas", ""}}, {{"170,00"}}},
  };
  // Both offices share sale 1, installment 1, receipt 1 and agent 50, differing only in
  // CODIGOESCRIT.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 50, 3) + Recebimento(1, 1, 1, "2026-01-05", "100") +
                     Comissao(2, 1, 50, 3) + Recebimento(2, 1, 1, "2026-01-05", "70"));
  for (const Caso& c : casos) {
    SCOPED_TRACE("pQuebraEmpresa " + c.quebra);
    ReportRun run = RunTrace("RptCommissionsReceived", db.path(), Parametros("1", {{"pQuebraEmpresa", c.quebra}}));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // Pages() lists each section print as page:section.
    EXPECT_EQ(run.Pages(), c.paginas);
    EXPECT_EQ(Valores(run, 1, {"pNomeEmpresa", "pInscrFederal"}), c.cabecalhos);
    EXPECT_EQ(Valores(run, 15, {"R8"}), c.totais);
  }
}

TEST(RptCommissionsReceived, RefusesAnInvalidGroupingOrPeriodBeforeAnyQuery) {
  struct Caso {
    Params parametros;
    std::string parametro, mensagem;
  };
  const std::string quebra = "Quebra inválida: informe 1 (angariador) ou 2 (data de recebimento). Verifique!";
  // Groupings 0, empty and 3 are all refused. Leaving out pDataFinal makes the final date 0, which
  // an initial date in February exceeds.
  const std::vector<Caso> casos = {
      {Parametros("0"), "pTipoQuebra", quebra},
      {Parametros(""), "pTipoQuebra", quebra},
      {Parametros("3"), "pTipoQuebra", quebra},
      {{{"pDataInicial", "01/02/2026"}, {"pDataFinal", "31/01/2026"}, {"pTipoQuebra", "1"}}, "",
       "Data inicial da venda não pode ser maior que a data final. Verifique!"},
      {{{"pDataInicial", "01/02/2026"}, {"pTipoQuebra", "1"}}, "",
       "Data inicial da venda não pode ser maior que a data final. Verifique!"},
  };
  ScratchDatabase db(Recebimentos());
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptCommissionsReceived", db.path(), c.parametros);
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    // The date error names no parameter, so run.result.param is empty.
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    // No SQL statement is run for any refused case.
    EXPECT_TRUE(run.Statements().empty());
  }
}

TEST(RptCommissionsReceived, RendersThroughItsLayout) {
  ScratchDatabase db(Recebimentos());
  // Restricting to company 1 keeps all rows of the fixture.
  PdfRun pdf = RunPdfText("RptCommissionsReceived", db.path(), Parametros("2", {{"pCodigoEscrit", "1"}}));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* esperado : {"Imobiliária Um Ltda", "Comissões Recebidas entre 01/01/2026 a 31/01/2026",
                               "Bruno Captador", "Total do período", "595,00"})
    EXPECT_NE(pdf.text.find(esperado), std::string::npos) << esperado;
}

// The spreadsheet: a row per receipt and per property line under the printed
// heads, the groups and totals marked in the first column.
TEST(RptCommissionsReceived, ExportsRowsByRole) {
  struct Caso {
    std::string tipo;
    std::vector<std::string> grupos;
  };
  const std::vector<Caso> casos = {
      {"1", {"0050 Ana Angariadora", "0051 Bruno Captador"}},
      {"2", {"05/01/2026", "10/01/2026"}},
  };
  // Each row of the export carries a role in its first column: "grupo" for group heads, "total"
  // and "total geral" for totals, and "." for receipt and property lines.
  ScratchDatabase db(Recebimentos());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo);
    CsvRun csv = RunCsv("RptCommissionsReceived", db.path(), Parametros(c.tipo));
    ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Venda", "Proprietário", "Imóvel", "Imóvel", "Parcela",
                                                     "Situação", "Vencimento", "Comissão", "Recebimento", "Angariador",
                                                     "Recebido", "Desconto", "Acréscimo", "Líquido"}));
    // Two receipts of three property lines each, a total, then one receipt with one property line,
    // its total and the overall total.
    EXPECT_EQ(csv.Roles(), "grupo|.|.|.|.|.|.|total|grupo|.|.|total|total geral") << csv.Text();
    EXPECT_EQ(csv.Joined("grupo"), c.grupos);
    // The empty role selects the "." rows: sale numbers appear only on receipt rows, and property
    // codes only on property rows.
    EXPECT_EQ(csv.Cells("", "Venda"), (std::vector<std::string>{"0001", "", "", "0001", "", "", "0002", ""}));
    EXPECT_EQ(csv.Cells("", "Imóvel"), (std::vector<std::string>{"", "0101", "0101", "", "0101", "0101", "", "0102"}));
    // Receipt rows carry the net amount, and property rows leave it empty.
    EXPECT_EQ(csv.Cells("", "Líquido"), (std::vector<std::string>{"100,00", "", "", "200,00", "", "", "295,00", ""}));
    EXPECT_EQ(csv.Cells("total", "Líquido"), (std::vector<std::string>{"300,00", "295,00"}));
    EXPECT_EQ(csv.Cells("total geral", "Líquido"), (std::vector<std::string>{"595,00"}));
  }
}

}  // namespace
