// The transfers payable report run through the host on small databases.
#include <gtest/gtest.h>

#include "commissions/CommissionsFixture.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using commissions_fixture::kBase;
using commissions_fixture::Sql;

// Inserts a buyer installment of office 1. Its own due date is always 2026-01-01, while the
// expected rows show the dates of the Repasse rows, so the report never prints this date.
std::string ParcelaComprador(int venda, int parcela, int situacao, const char* valor) {
  return Sql("insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, "
             "VALOR) values (1, %d, %d, %d, '2026-01-01', %s);",
             venda, parcela, situacao, valor);
}

// Inserts a buyer payment on one installment. `baixa` numbers the payments, so one installment can
// take several. Their sum is the row's received amount: 100 + 200 prints as 300,00.
std::string PagamentoComprador(int venda, int parcela, int baixa, const char* valor) {
  return Sql("insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, "
             "VALORBAIXA) values (1, %d, %d, %d, '2026-01-02', %s);",
             venda, parcela, baixa, valor);
}

// Inserts a transfer owed to owner `proprietario`. The arguments come in a different order from
// the columns, so the format fills VALORREPASSE, DATAVENCIMENTO and SITUACAODOC from valor,
// vencimento and situacao. This due date is the one the report groups on and the one the window
// filters, as the January-only case shows.
std::string Repasse(int venda, int parcela, int proprietario, const char* vencimento, int situacao, const char* valor) {
  return Sql("insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, "
             "DATAVENCIMENTO, SITUACAODOC) values (1, %d, %d, %d, %s, '%s', %d);",
             venda, parcela, proprietario, valor, vencimento, situacao);
}

// Inserts a payment made to the owner on one transfer. The row's balance is the transfer minus the
// sum of these, so 500 - (50 + 60) prints 390,00.
std::string PagamentoRepasse(int venda, int parcela, int proprietario, int baixa, const char* valor) {
  return Sql("insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, "
             "CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, %d, %d, %d, %d, '2026-01-03', %s);",
             venda, parcela, proprietario, baixa, valor);
}

// Office 1. Sale 1 (property 101, two owners on record) owes João (20)
// installment 1, due 10/01, of which the buyer paid 100 + 200 and João got
// 50 + 60, and installment 2, due 10/02, transferred 50 + 50. Sale 2 owes
// Maria (21) installment 1 on 10/01. Sale 3, of properties 102 and 103, owes
// Maria installment 1 on 10/02; its cancelled installment 2 is not counted.
std::string Repasses() {
  // The totals the tests expect follow from these rows. João is owed 500 + 500 with balances 390 +
  // 400. Maria is owed 300 + 200 with nothing paid, so the grand total is 1.500,00 and the grand
  // balance 1.290,00.
  return std::string(kBase) + ParcelaComprador(1, 1, 2, "1000") + PagamentoComprador(1, 1, 1, "100") +
         PagamentoComprador(1, 1, 2, "200") + Repasse(1, 1, 20, "2026-01-10", 2, "500") +
         PagamentoRepasse(1, 1, 20, 1, "50") + PagamentoRepasse(1, 1, 20, 2, "60") +
         ParcelaComprador(1, 2, 1, "1000") + Repasse(1, 2, 20, "2026-02-10", 2, "500") +
         PagamentoRepasse(1, 2, 20, 1, "50") + PagamentoRepasse(1, 2, 20, 2, "50") +
         ParcelaComprador(2, 1, 1, "600") + Repasse(2, 1, 21, "2026-01-10", 1, "300") +
         "insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 102);\n" +
         ParcelaComprador(3, 1, 1, "400") + ParcelaComprador(3, 2, 5, "400") +
         Repasse(3, 1, 21, "2026-02-10", 1, "200");
}

// Returns office 1 over all of 2026 with the given grouping. Any `extra` pairs are appended after
// these four.
Params Parametros(const std::string& ordenar, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}, {"pOrdenar", ordenar}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

using Linhas = std::vector<std::vector<std::string>>;

// Returns one entry for each printing of `section`, with its values in the order of `keys`, so a
// case can compare whole rows at once.
Linhas Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  Linhas out;
  for (auto& v : run.At(section, keys)) {
    std::vector<std::string> linha;
    for (const std::string& k : keys) linha.push_back(v[k]);
    out.push_back(linha);
  }
  return out;
}

// The owner grouping prints its column heads in section 8, its group heads in 9 and its rows in
// 10. The due-date grouping uses 11, 12 and 13 for the same roles. Both share 14 for the group
// total and 15 for the grand total.
TEST(RptTransfersPayable, GroupsByOwnerOrDueDate) {
  struct Caso {
    std::string ordenar;
    std::vector<int> secoes;
    int linha;
    std::vector<std::string> chaves;  // sale, property, installment, received, transfer, balance, mark
    Linhas linhas;
    Linhas grupos;  // header R1, R2
    Linhas totais;
  };
  // In the due-date layout, the fields after the installment sit one key later (received is R9,
  // not R8). By due date, 10/01 holds João's 500 (balance 390) and Maria's 300, giving 800 and
  // 690. 10/02 holds 500 (balance 400) and 200, giving 700 and 600.
  const std::vector<Caso> casos = {
      {"1",
       {8, 9, 10, 10, 14, 9, 10, 10, 10, 14, 15},
       10,
       {"R1", "R2", "R4", "R8", "R9", "R10", "R11"},
       {{"0001", "0101", "0001/0002", "300,00", "500,00", "390,00", "P"},
        {"0001", "0101", "0002/0002", "0,00", "500,00", "400,00", ""},
        {"0002", "0102", "0001/0001", "0,00", "300,00", "300,00", ""},
        {"0003", "0102", "0001/0001", "0,00", "200,00", "200,00", ""},
        {"", "0103", "", "", "", "", ""}},
       {{"Proprietário", "0020 - JOÃO DA SILVA"}, {"Proprietário", "0021 - MARIA SOUZA"}},
       {{"1.000,00", "790,00"}, {"500,00", "500,00"}}},
      {"0",
       {11, 12, 13, 13, 14, 12, 13, 13, 13, 14, 15},
       13,
       {"R1", "R2", "R4", "R9", "R10", "R11", "R12"},
       {{"0001", "0101", "0001/0002", "300,00", "500,00", "390,00", "P"},
        {"0002", "0102", "0001/0001", "0,00", "300,00", "300,00", ""},
        {"0001", "0101", "0002/0002", "0,00", "500,00", "400,00", ""},
        {"0003", "0102", "0001/0001", "0,00", "200,00", "200,00", ""},
        {"", "0103", "", "", "", "", ""}},
       {{"Vencimento", "10/01/2026"}, {"Vencimento", "10/02/2026"}},
       {{"800,00", "690,00"}, {"700,00", "600,00"}}},
  };
  // One database serves both cases, so both groupings must reach the same grand totals, 1.500,00
  // and 1.290,00.
  ScratchDatabase db(Repasses());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pOrdenar " + c.ordenar);
    ReportRun run = RunTrace("RptTransfersPayable", db.path(), Parametros(c.ordenar));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.linha, c.chaves), c.linhas);
    // The group head prints its label in R1 and its owner or date in R2.
    EXPECT_EQ(Valores(run, c.ordenar == "1" ? 9 : 12, {"R1", "R2"}), c.grupos);
    EXPECT_EQ(Valores(run, 14, {"R1", "R2"}), c.totais);
    EXPECT_EQ(Valores(run, 15, {"R1", "R2"}), (Linhas{{"1.500,00", "1.290,00"}}));
  }
}

// An installment shared by two owners is a full row of each, counted for each.
TEST(RptTransfersPayable, AnInstallmentOfTwoOwnersIsARowOfEach) {
  struct Caso {
    std::string ordenar;
    std::vector<int> secoes;
    int linha;
    Linhas totais;
  };
  // By owner, the shared installment opens a group for each owner, with totals 300 and 100 and
  // nothing paid. By due date, both rows fall into one group totalling 400.
  const std::vector<Caso> casos = {
      {"1", {8, 9, 10, 14, 9, 10, 14, 15}, 10, {{"300,00", "300,00"}, {"100,00", "100,00"}}},
      {"0", {11, 12, 13, 13, 14, 15}, 13, {{"400,00", "400,00"}}},
  };
  // Owners 21 and 22 share installment 1 of sale 2, each with its own transfer amount.
  ScratchDatabase db(std::string(kBase) + ParcelaComprador(2, 1, 1, "600") + Repasse(2, 1, 21, "2026-01-10", 1, "300") +
                     Repasse(2, 1, 22, "2026-01-10", 1, "100"));
  for (const Caso& c : casos) {
    SCOPED_TRACE("pOrdenar " + c.ordenar);
    ReportRun run = RunTrace("RptTransfersPayable", db.path(), Parametros(c.ordenar));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, c.linha, {"R1"}), (Linhas{{"0002"}, {"0002"}}));
    EXPECT_EQ(Valores(run, 14, {"R1", "R2"}), c.totais);
    // The grand total adds both owners' transfers: 300 + 100.
    EXPECT_EQ(Valores(run, 15, {"R1"}), (Linhas{{"400,00"}}));
  }
}

TEST(RptTransfersPayable, DescribesAPropertyByThePartsItHas) {
  ScratchDatabase db(Repasses());
  ReportRun run = RunTrace("RptTransfersPayable", db.path(), Parametros("1"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // R3 joins the property's parts with " - ". A property that has only its type prints
  // "Apartamento" alone, and the further property 0103 prints three parts.
  EXPECT_EQ(Valores(run, 10, {"R3"}),
            (Linhas{{"Apartamento - Rua XV de Novembro, 100 Ed. Aurora Apto 12 - Centro - Curitiba/PR"},
                    {"Apartamento - Rua XV de Novembro, 100 Ed. Aurora Apto 12 - Centro - Curitiba/PR"},
                    {"Apartamento"},
                    {"Apartamento"},
                    {"Apartamento - 5 - Curitiba/PR"}}));
}

// An empty window still prints the grand total, under the column headers of
// its page.
TEST(RptTransfersPayable, TitleFilterAndAnEmptyWindow) {
  struct Caso {
    Params parametros;
    std::string titulo;
    std::vector<int> secoes;
    Linhas total;
  };
  // The first case pads the owner code with blanks and still filters to Maria (500 owed, 500
  // balance). The second, with no initial date and no pOrdenar, groups by due date and keeps only
  // 10/01. The last two, a March window and office 2, match no transfer and print only the column
  // heads and a zero grand total.
  const std::vector<Caso> casos = {
      {Parametros("0", {{"pProprietario", " 21 "}}), "Repasses a Pagar de 01/01/2026 a 31/12/2026",
       {11, 12, 13, 14, 12, 13, 13, 14, 15}, {{"500,00", "500,00"}}},
      {{{"pCodigoEscrit", "1"}, {"pDataFinal", "31/01/2026"}}, "Repasses a Pagar até 31/01/2026",
       {11, 12, 13, 13, 14, 15}, {{"800,00", "690,00"}}},
      {{{"pCodigoEscrit", "1"}, {"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}},
       "Repasses a Pagar de 01/03/2026 a 31/03/2026", {11, 15}, {{"0,00", "0,00"}}},
      {{{"pCodigoEscrit", "2"}, {"pDataFinal", "31/12/2026"}}, "Repasses a Pagar até 31/12/2026", {11, 15},
       {{"0,00", "0,00"}}},
  };
  ScratchDatabase db(Repasses());
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptTransfersPayable", db.path(), c.parametros);
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // The title reads "de … a …" when an initial date is given and "até …" when it is not.
    EXPECT_EQ(run.Value("pTitulo"), c.titulo);
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Valores(run, 15, {"R1", "R2"}), c.total);
  }
}

// Both checks run before any query. An initial date after the final one and a missing final date
// each end in ReportError with no statements run. The missing date also prints no section.
TEST(RptTransfersPayable, RefusesAnInvertedOrMissingPeriod) {
  ScratchDatabase db(Repasses());
  ReportRun invertido = RunTrace("RptTransfersPayable", db.path(),
                                 {{"pCodigoEscrit", "1"}, {"pDataInicial", "01/02/2026"}, {"pDataFinal", "31/01/2026"}});
  EXPECT_EQ(invertido.result.status, host::RunResult::Status::ReportError);
  EXPECT_EQ(invertido.result.message, "Data inicial da venda não pode ser maior que a data final. Verifique!");
  EXPECT_TRUE(invertido.Statements().empty());

  ReportRun sem_final = RunTrace("RptTransfersPayable", db.path(), {{"pCodigoEscrit", "1"}});
  EXPECT_EQ(sem_final.result.status, host::RunResult::Status::ReportError);
  EXPECT_TRUE(sem_final.Statements().empty());
  EXPECT_TRUE(sem_final.Sections().empty());
}

TEST(RptTransfersPayable, RendersThroughItsLayout) {
  ScratchDatabase db(Repasses());
  // The PDF text must contain the title, an owner's group head, the grand total label and the
  // grand balance.
  PdfRun pdf = RunPdfText("RptTransfersPayable", db.path(), Parametros("1"));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* esperado : {"Repasses a Pagar de 01/01/2026 a 31/12/2026", "0021 - MARIA SOUZA", "Total geral",
                               "1.290,00"})
    EXPECT_NE(pdf.text.find(esperado), std::string::npos) << esperado;
}

// The spreadsheet: a row per installment and owner (and per further property)
// under the printed heads, the groups and totals marked in the first column.
// Both groupings' columns are there, those of the other one empty.
TEST(RptTransfersPayable, ExportsRowsByRole) {
  ScratchDatabase db(Repasses());
  CsvRun csv = RunCsv("RptTransfersPayable", db.path(), Parametros("1"));
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Venda", "Imóvel", "Imóvel", "Parcela", "Proprietário",
                                                   "Proprietário", "Situação", "Vencimento", "Situação", "Valor",
                                                   "Valor", "Recebido", "Recebido", "Repasse", "Repasse", "Saldo",
                                                   "Saldo", "P", "P"}));
  // Roles list the exported rows in order, with "." marking a detail row: two detail rows for
  // João, then three for Maria, the last being the further property.
  EXPECT_EQ(csv.Roles(), "grupo|.|.|total|grupo|.|.|.|total|total geral") << csv.Text();
  EXPECT_EQ(csv.Joined("grupo"), (std::vector<std::string>{"Proprietário 0020 - JOÃO DA SILVA",
                                                           "Proprietário 0021 - MARIA SOUZA"}));
  // An empty role selects the detail rows. The further-property row is blank except for its
  // property.
  EXPECT_EQ(csv.Cells("", "Venda"), (std::vector<std::string>{"0001", "0001", "0002", "0003", ""}));
  EXPECT_EQ(csv.Cells("", "Imóvel"), (std::vector<std::string>{"0101", "0101", "0102", "0102", "0103"}));
  // Even under the owner grouping, each detail row exports its due date.
  EXPECT_EQ(csv.Cells("", "Vencimento"),
            (std::vector<std::string>{"10/01/2026", "10/02/2026", "10/01/2026", "10/02/2026", ""}));
  EXPECT_EQ(csv.Cells("", "Saldo"), (std::vector<std::string>{"390,00", "400,00", "300,00", "200,00", ""}));
  EXPECT_EQ(csv.Cells("", "P"), (std::vector<std::string>{"P", "", "", "", ""}));
  // Exported amounts drop the thousands separator, so the printed 1.000,00 is 1000,00 here.
  EXPECT_EQ(csv.Cells("total", "Repasse"), (std::vector<std::string>{"1000,00", "500,00"}));
  EXPECT_EQ(csv.Cells("total", "Saldo"), (std::vector<std::string>{"790,00", "500,00"}));
  EXPECT_EQ(csv.Cells("total geral", "Saldo"), (std::vector<std::string>{"1290,00"}));
}

}  // namespace
