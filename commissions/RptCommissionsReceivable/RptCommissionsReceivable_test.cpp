// The commissions receivable report run through the host on small databases.
#include <gtest/gtest.h>

#include "commissions/CommissionsFixture.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using commissions_fixture::kBase;
using commissions_fixture::Sql;

// The paying person and the installment count stored here are what R3 shows after the slash.
std::string Cabecalho(int escrit, int venda, int pagador, int quantidade) {
  return Sql("insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) "
             "values (%d, %d, %d, %d);",
             escrit, venda, pagador, quantidade);
}

// In the expected lines, situation 1 shows as "Aberto" and 2 as "Parcial"; the due date is written
// as ISO text.
std::string Parcela(int escrit, int venda, int parcela, int situacao, const char* vencimento, const char* valor) {
  return Sql("insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, SITUACAODOC, "
             "DATAVENCIMENTO, VALOR) values (%d, %d, %d, %d, '%s', %s);",
             escrit, venda, parcela, situacao, vencimento, valor);
}

// A single receipt with CODIGOBAIXA 1; the report subtracts the sum of receipts from the
// installment's value to get its balance.
std::string Recebimento(int escrit, int venda, int parcela, const char* valor) {
  return Sql("insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, "
             "DATABAIXA, VALORBAIXA) values (%d, %d, %d, 1, '2026-01-02', %s);",
             escrit, venda, parcela, valor);
}

// Office 1. Sale 1 (property 101, two owners; paid by Paulo, 60): installment
// 1 open, installment 2 partly received (400 of 1000). Sale 2 (paid by João,
// 20): installment 1 open. Sale 3: a settled installment, not listed.
std::string Parcelas() {
  // The listed amounts total 1000 + 1000 + 500 = 2500 and the balances 1000 + 600 + 500 = 2100.
  return std::string(kBase) + Cabecalho(1, 1, 60, 2) + Parcela(1, 1, 1, 1, "2026-01-10", "1000") +
         Parcela(1, 1, 2, 2, "2026-02-10", "1000") + Recebimento(1, 1, 2, "400") + Cabecalho(1, 2, 20, 1) +
         Parcela(1, 2, 1, 1, "2026-01-10", "500") + Cabecalho(1, 3, 20, 1) + Parcela(1, 3, 1, 3, "2026-01-10", "700");
}

Params Parametros(const std::string& tipo_quebra, Params extra = {}) {
  // A window covering all of 2026; the extra pairs add keys such as pQuebraEmpresa or
  // pCodigoEscrit.
  Params p{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}, {"pTipoQuebra", tipo_quebra}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

using Linhas = std::vector<std::vector<std::string>>;

// One output row per print of the section, holding the listed keys' values in the order given.
Linhas Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  Linhas out;
  for (auto& v : run.At(section, keys)) {
    std::vector<std::string> linha;
    for (const std::string& k : keys) linha.push_back(v[k]);
    out.push_back(linha);
  }
  return out;
}

TEST(RptCommissionsReceivable, GroupsByPayingPersonOrDueDate) {
  struct Caso {
    std::string tipo;
    std::vector<int> secoes;
    int linha_parcela;
    Linhas parcelas;  // R1, R3, R4, R5, R6, R7
    Linhas totais;    // R6, R7 of each group
  };
  const std::vector<Caso> casos = {
      {"0",
       {8, 13, 9, 12, 15, 13, 9, 12, 12, 9, 12, 12, 15, 16},
       9,
       {{"0002", "0001/0001", "Aberto", "10/01/2026", "500,00", "500,00"},
        {"0001", "0001/0002", "Aberto", "10/01/2026", "1.000,00", "1.000,00"},
        {"0001", "0002/0002", "Parcial", "10/02/2026", "1.000,00", "600,00"}},
       {{"500,00", "500,00"}, {"2.000,00", "1.600,00"}}},
      {"1",
       {10, 14, 11, 12, 12, 11, 12, 15, 14, 11, 12, 12, 15, 16},
       11,
       {{"0001", "0001/0002", "0060 - Paulo Pagador", "Aberto", "1.000,00", "1.000,00"},
        {"0002", "0001/0001", "0020 - JOÃO DA SILVA", "Aberto", "500,00", "500,00"},
        {"0001", "0002/0002", "0060 - Paulo Pagador", "Parcial", "1.000,00", "600,00"}},
       {{"1.500,00", "1.500,00"}, {"1.000,00", "600,00"}}},
  };
  ScratchDatabase db(Parcelas());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo);
    ReportRun run = RunTrace("RptCommissionsReceivable", db.path(), Parametros(c.tipo));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.linha_parcela, {"R1", "R3", "R4", "R5", "R6", "R7"}), c.parcelas);
    EXPECT_EQ(Valores(run, 15, {"R6", "R7"}), c.totais);
    EXPECT_EQ(Valores(run, 16, {"R6", "R7"}), (Linhas{{"2.500,00", "2.100,00"}}));
    EXPECT_EQ(run.Value("pTituloRelatorio"), "Comissões a Receber Entre 01/01/2026 a 31/12/2026");
  }
  // By person the groups follow the paying person's code, so 20 comes before 60.
  ReportRun por_pessoa = RunTrace("RptCommissionsReceivable", db.path(), Parametros("0"));
  EXPECT_EQ(Valores(por_pessoa, 13, {"pCodigoPessoaExibir", "pDescPessoa"}),
            (Linhas{{"0020", "JOÃO DA SILVA"}, {"0060", "Paulo Pagador"}}));
  ReportRun por_data = RunTrace("RptCommissionsReceivable", db.path(), Parametros("1"));
  EXPECT_EQ(Valores(por_data, 14, {"pDataVencimento"}), (Linhas{{"10/01/2026"}, {"10/02/2026"}}));
}

// Offices 1 and 2 each have sale 1, installment 1 paid by Paulo: the same
// group key and the same numbers on both sides of the company change.
TEST(RptCommissionsReceivable, CompanyBreakIsALevelAboveTheGroup) {
  struct Caso {
    std::string quebra;
    std::string paginas;
    Linhas cabecalhos;
    Linhas totais;
  };
  // With 1, each company gets its own page and header, and its total prints before the page
  // changes even though the group key is the same. With 0, both installments fall in one group of
  // 1000 + 300 = 1300.
  const std::vector<Caso> casos = {
      {"1", "p1:1 p1:8 p1:13 p1:9 p1:12 p1:12 p1:15 p2:1 p2:8 p2:13 p2:9 p2:12 p2:15 p2:16",
       {{"Imobiliária Um Ltda", "11.111.111/0001-11"}, {"Imobiliária Dois Ltda", "22.222.222/0001-22"}},
       {{"1.000,00"}, {"300,00"}}},
      {"0", "p1:1 p1:8 p1:13 p1:9 p1:12 p1:12 p1:9 p1:12 p1:15 p1:16", {{"Vendas", ""}}, {{"1.300,00"}}},
  };
  ScratchDatabase db(std::string(kBase) + Cabecalho(1, 1, 60, 1) + Parcela(1, 1, 1, 1, "2026-01-10", "1000") +
                     Cabecalho(2, 1, 60, 1) + Parcela(2, 1, 1, 1, "2026-01-10", "300"));
  for (const Caso& c : casos) {
    SCOPED_TRACE("pQuebraEmpresa " + c.quebra);
    ReportRun run = RunTrace("RptCommissionsReceivable", db.path(), Parametros("0", {{"pQuebraEmpresa", c.quebra}}));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Pages(), c.paginas);
    EXPECT_EQ(Valores(run, 1, {"pNomeEmpresa", "pInscrFederal"}), c.cabecalhos);
    EXPECT_EQ(Valores(run, 15, {"R6"}), c.totais);
  }
}

TEST(RptCommissionsReceivable, DescribesAPropertyByThePartsItHas) {
  // Each sale carries a 1 installment due the same day, so grouping by date puts every property
  // line under one group.
  ScratchDatabase db(std::string(kBase) + Cabecalho(1, 1, 60, 1) + Parcela(1, 1, 1, 1, "2026-01-10", "1") +
                     Cabecalho(1, 2, 60, 1) + Parcela(1, 2, 1, 1, "2026-01-10", "1") + Cabecalho(1, 3, 60, 1) +
                     Parcela(1, 3, 1, 1, "2026-01-10", "1") + Cabecalho(2, 1, 60, 1) +
                     Parcela(2, 1, 1, 1, "2026-01-10", "1"));
  ReportRun run = RunTrace("RptCommissionsReceivable", db.path(), Parametros("1"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  const std::string completo =
      "0101 - Apartamento Rua XV de Novembro, 100 Ed. Aurora Apto 12 - Centro Curitiba - PR - Residencial Sol";
  // Sale 1's property appears twice, once for each owner line.
  EXPECT_EQ(Valores(run, 12, {"R12"}),
            (Linhas{{completo},
                    {completo},
                    {"0102 - Apartamento"},
                    {"0103 - Apartamento, 5 - Curitiba - PR"},
                    {"0201 - Apartamento Rua XV de Novembro, 300 Ed. Aurora Sala 3 - Centro Curitiba - PR - Residencial Sol"}}));
}

TEST(RptCommissionsReceivable, RefusesAnInvalidGroupingBeforeAnyQuery) {
  ScratchDatabase db(Parcelas());
  // Out-of-range numbers are refused naming pTipoQuebra. Empty or non-numeric text fails at the
  // conversion, so only the status is checked for those. In no case is any statement sent.
  for (const std::string tipo : {"2", "-1", "", "x"}) {
    SCOPED_TRACE("pTipoQuebra '" + tipo + "'");
    ReportRun run = RunTrace("RptCommissionsReceivable", db.path(), Parametros(tipo));
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    if (tipo == "2" || tipo == "-1") {
      EXPECT_EQ(run.result.param, "pTipoQuebra");
      EXPECT_EQ(run.result.message, "Quebra inválida: informe 0 (pessoa pagadora) ou 1 (vencimento). Verifique!");
    }
    EXPECT_TRUE(run.Statements().empty());
    EXPECT_TRUE(run.Sections().empty());
  }
}

// An empty initial date leaves the window open below.
TEST(RptCommissionsReceivable, FiltersByCompanyPersonAndWindow) {
  struct Caso {
    Params parametros;
    Linhas parcelas;  // R1, R3 at each installment line
  };
  const std::vector<Caso> casos = {
      {Parametros("1", {{"pCodigoPessoaFin", "20"}}), {{"0002", "0001/0001"}}},
      {{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pTipoQuebra", "1"}},
       {{"0001", "0001/0002"}, {"0002", "0001/0001"}}},
      {{{"pDataInicial", ""}, {"pDataFinal", "10/01/2026"}, {"pTipoQuebra", "1"}},
       {{"0001", "0001/0002"}, {"0002", "0001/0001"}}},
      {{{"pDataInicial", "11/01/2026"}, {"pDataFinal", "09/02/2026"}, {"pTipoQuebra", "1"}}, {}},
      {Parametros("1", {{"pCodigoEscrit", "2"}}), {}},
  };
  ScratchDatabase db(Parcelas());
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptCommissionsReceivable", db.path(), c.parametros);
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // On failure the message shows the query that was sent.
    EXPECT_EQ(Valores(run, 11, {"R1", "R3"}), c.parcelas) << run.Statements().front();
    if (c.parcelas.empty()) {
      // When nothing matches, not even the headings print.
      EXPECT_TRUE(run.Sections().empty());
    }
  }
}

TEST(RptCommissionsReceivable, RendersThroughItsLayout) {
  ScratchDatabase db(Parcelas());
  // Checks that the title, payer, column heading and period balance reach the rendered PDF text.
  PdfRun pdf = RunPdfText("RptCommissionsReceivable", db.path(), Parametros("0", {{"pCodigoEscrit", "1"}}));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* esperado : {"Imobiliária Um Ltda", "Comissões a Receber Entre 01/01/2026 a 31/12/2026",
                               "Paulo Pagador", "Saldo a receber", "2.100,00"})
    EXPECT_NE(pdf.text.find(esperado), std::string::npos) << esperado;
}

// The spreadsheet: a row per installment and per property line under the
// printed heads, the groups and totals marked in the first column.
TEST(RptCommissionsReceivable, ExportsRowsByRole) {
  struct Caso {
    std::string tipo;
    std::string papeis;
    std::vector<std::string> vendas;  // under "Venda", property lines blank
    std::vector<std::string> saldos;  // under "Saldo a receber"
    std::vector<std::string> grupos;  // the group heads
    std::vector<std::string> totais;  // the groups' "Saldo a receber"
  };
  const std::vector<Caso> casos = {
      {"0", "grupo|.|.|total|grupo|.|.|.|.|.|.|total|total geral",
       {"0002", "", "0001", "", "", "0001", "", ""},
       {"500,00", "", "1000,00", "", "", "600,00", "", ""},
       {"0020 JOÃO DA SILVA", "0060 Paulo Pagador"},
       {"500,00", "1600,00"}},
      {"1", "grupo|.|.|.|.|.|total|grupo|.|.|.|total|total geral",
       {"0001", "", "", "0002", "", "0001", "", ""},
       {"1000,00", "", "", "500,00", "", "600,00", "", ""},
       {"10/01/2026", "10/02/2026"},
       {"1500,00", "600,00"}},
  };
  ScratchDatabase db(Parcelas());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo);
    CsvRun csv = RunCsv("RptCommissionsReceivable", db.path(), Parametros(c.tipo));
    ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Venda", "Proprietário", "Imóvel", "Parcela", "Situação",
                                                     "Pessoa pagadora", "Vencimento", "Situação", "Valor",
                                                     "Saldo a receber"}));
    EXPECT_EQ(csv.Roles(), c.papeis) << csv.Text();
    EXPECT_EQ(csv.Cells("", "Venda"), c.vendas);
    EXPECT_EQ(csv.Cells("", "Saldo a receber"), c.saldos);
    EXPECT_EQ(csv.Joined("grupo"), c.grupos);
    EXPECT_EQ(csv.Cells("total", "Saldo a receber"), c.totais);
    // The grand total matches the printed period total: 2500 in value and 2100 in balance.
    EXPECT_EQ(csv.Cells("total geral", "Valor"), (std::vector<std::string>{"2500,00"}));
    EXPECT_EQ(csv.Cells("total geral", "Saldo a receber"), (std::vector<std::string>{"2100,00"}));
  }
}

}  // namespace
