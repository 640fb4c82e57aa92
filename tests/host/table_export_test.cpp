// Spreadsheets of what a report printed: typed cells, rows marked by role,
// columns under their heads; CSV parsed back, XLSX unzipped and read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>

#include "host/layout/layout.h"
#include "host/render/table_export.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using host::CellValue;



TEST(TableExport, CellsReadAsNumbersDatesOrText) {
  struct Case {
    const char* text;
    CellValue::Type type;
    double number;
    int decimals;
  };
  using T = CellValue::Type;
  const Case cases[] = {
      {"1.234,50", T::Number, 1234.5, 2},     {"R$1.234.567,89", T::Number, 1234567.89, 2},
      {"R$ -5,00", T::Number, -5, 2},         {"-0,10", T::Number, -0.1, 2},
      {"15000,00", T::Number, 15000, 2},      {" 2,5 ", T::Number, 2.5, 1},
      {"12.34,00", T::Text, 0, 0},            {"1.2345,00", T::Text, 0, 0},
      {"1.234", T::Text, 0, 0},               {"0004", T::Text, 0, 0},
      {"3/18", T::Text, 0, 0},                {"1,2,3", T::Text, 0, 0},
      {"31/12/2026", T::Date, 0, 0},          {"31/02/2026", T::Text, 0, 0},
      {"Data Venda: 14/03/2025", T::Text, 0, 0}, {"", T::Empty, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CellValue cell = host::ReadCell(c.text);
    EXPECT_EQ(cell.type, c.type);
    if (c.type == T::Number) {
      EXPECT_DOUBLE_EQ(cell.number, c.number);
      EXPECT_EQ(cell.decimals, c.decimals);
    }
  }
  CellValue date = host::ReadCell("31/12/2026");
  EXPECT_EQ(date.year * 10000 + date.month * 100 + date.day, 20261231);
}

// A small listing: heads, a group, details, a total under the amount column
// and a renamed month head.
TEST(TableExport, RowsByRoleAndColumnsUnderTheirHeads) {
  // The layout is written as TOML to a temporary file. Sections 1 and 8 carry no `export` key,
  // while 9, 10 and 11 are marked group, detail and total. The expected rows show that section 8's
  // texts and label become the column heads, and that nothing from section 1 reaches the table.
  std::string layout_path = TempPath(".toml");
  std::ofstream(layout_path) << R"(
[section.1]
height = 10
  [[section.1.item]]
  key = "pTitulo"
[section.8]
height = 5
  [[section.8.item]]
  text = "Código"
  width = 20
  [[section.8.item]]
  text = "Nome"
  x = 20
  width = 60
  [[section.8.item]]
  label = "etqMes"
  caption = "Mês"
  x = 80
  width = 30
[section.9]
height = 5
export = "group"
  [[section.9.item]]
  key = "pGrupo"
  x = 20
  width = 60
[section.10]
height = 5
export = "detail"
  [[section.10.item]]
  key = "pCodigo"
  width = 20
  [[section.10.item]]
  key = "pNome"
  x = 20
  width = 60
  [[section.10.item]]
  key = "pValor"
  x = 80
  width = 30
[section.11]
height = 5
export = "total"
  [[section.11.item]]
  text = "Total"
  [[section.11.item]]
  key = "pTotal"
  x = 85
  width = 25
)";
  host::Layout layout = host::Layout::Load(layout_path);
  std::string csv_path = TempPath(".csv");
  {
    // The exporter lives in its own block, so it is finished and destroyed before the CSV file is
    // read and removed below.
    host::TableExport table(layout, host::TableFormat::Csv, csv_path);
    using By = host::EventSink::By;
    std::string june = "Junho/2026";
    host::EventSink::LabelChange change;
    // The change holds a pointer to `june`, which stays alive for the whole block that uses the
    // exporter.
    change.caption = &june;
    // The layout names this label "etqMes", but it is addressed here as "ETQMES". The expected
    // head "Junho/2026" in place of "Mês" shows that the name is matched regardless of case and
    // that the new caption replaces the printed head.
    table.Label("ETQMES", change);
    // The title is set, but section 1 has no export role, so none of the expected rows holds this
    // text.
    table.Value("pTitulo", "não exportado");
    table.Section(1, 1, By::Host);
    table.Section(8, 1, By::Host);
    // The quote and the semicolon make the exporter quote the field; ParseCsv must give it back
    // unchanged in the group row.
    table.Value("pGrupo", "Grupo \"A\"; primeiro");
    table.Section(9, 1, By::Report);
    // The second detail's name holds a newline, which must survive as one quoted field rather than
    // split the row.
    for (auto [code, name, value] : {std::array<const char*, 3>{"0001", "Ana", "1.234,50"}, {"0002", "Bia\nSilva", "10,00"}}) {
      table.Value("pCodigo", code);
      table.Value("pNome", name);
      // "1.234,50" comes back as "1234,50" in the expected detail row: the grouping dot is dropped
      // and the comma decimal with its two places is kept.
      table.Value("pValor", value);
      table.Section(10, 1, By::Report);
    }
    // pTotal sits at x 85 with width 25, inside the month head's span of 80 to 110, so the
    // expected total row has its amount in the fourth column and empty cells under the other
    // heads.
    table.Value("pTotal", "1.244,50");
    table.Section(11, 1, By::Report);
    table.Finish();
  }
  std::string text = ReadFile(csv_path);
  std::remove(csv_path.c_str());
  std::remove(layout_path.c_str());
  // rfind with position 0 is a prefix test: the file must open with the three BOM bytes, and
  // substr(3) strips them before parsing.
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with BOM";
  auto rows = ParseCsv(text.substr(3));
  // The first column, headed "Tipo", holds the row's role: "grupo" or "total", and empty for
  // detail rows.
  const std::vector<std::vector<std::string>> expected = {
      {"Tipo", "Código", "Nome", "Junho/2026"},
      {"grupo", "", "Grupo \"A\"; primeiro", ""},
      {"", "0001", "Ana", "1234,50"},
      {"", "0002", "Bia\nSilva", "10,00"},
      {"total", "", "", "1244,50"},
  };
  EXPECT_EQ(rows, expected);
}

// The exit status and the standard-error text of one command-line run.
struct Outcome {
  int code;
  std::string err;
};

// Runs the rpthost binary from PLUGIN_DIR through the shell, sending stderr to a temporary file
// that is read back and removed. `args` is pasted into the command unquoted, so any quoting inside
// it is left to the shell.
Outcome Rpthost(const std::string& args) {
  std::string err_path = TempPath(".err");
  int code = 0;
  Shell(std::string(PLUGIN_DIR) + "/rpthost " + args + " 2>" + err_path, &code);
  Outcome o{code, ReadFile(err_path)};
  std::remove(err_path.c_str());
  return o;
}

// Reads a comma-decimal cell as a double: "1244,50" becomes "1244.50" and then 1244.5. If stod
// throws, `used` stays 0, and any trailing text leaves `used` short of the size; either way the
// EXPECT fails the test and the value returned is 0 or the parsed prefix.
double Number(const std::string& text) {
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(t, &used);
  } catch (const std::exception&) {
  }
  EXPECT_EQ(used, t.size()) << "not a number: '" << text << "'";
  return value;
}

TEST(TableExport, AListingToCsvAddsUpAndKeepsCodes) {
  std::string out = TempPath(".csv");
  Outcome o = Rpthost("run RptInstallmentsDue --format csv --db " + DemoDatabase() +
                      " -p pCodigoEscrit=1 -p pDataFinal=31/12/2026 -o " + out);
  ASSERT_EQ(o.code, 0) << o.err;
  auto rows = ParseCsv(ReadFile(out).substr(3));
  std::remove(out.c_str());
  ASSERT_GT(rows.size(), 3u);
  const auto& header = rows[0];
  // Returns the index of the head with this caption, or header.size() when no head has it; the
  // asserts that follow catch that case.
  auto column = [&](const std::string& caption) {
    return static_cast<size_t>(std::find(header.begin(), header.end(), caption) - header.begin());
  };
  const size_t sale = column("Venda"), balance = column("A Receber"), due = column("Vencimento");
  ASSERT_LT(balance, header.size());
  ASSERT_LT(sale, header.size());
  double details = 0, totals = 0, grand = 0;
  int grand_rows = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    ASSERT_EQ(row.size(), header.size()) << "row " << r;
    // Detail rows are those with an empty role and a non-empty balance. Their sale code must be
    // exactly four digits and their due date dd/mm/yyyy, showing that codes and dates stay text in
    // the CSV.
    if (row[0].empty() && !row[balance].empty()) {
      details += Number(row[balance]);
      EXPECT_TRUE(std::regex_match(row[sale], std::regex("[0-9]{4}"))) << row[sale];
      EXPECT_TRUE(std::regex_match(row[due], std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4}"))) << row[due];
    }
    // The subtotal rows and the one "total geral" row are summed apart so they can be compared
    // with each other below.
    if (row[0] == "total") totals += Number(row[balance]);
    if (row[0] == "total geral") grand += Number(row[balance]), ++grand_rows;
  }
  EXPECT_EQ(grand_rows, 1);
  EXPECT_GT(details, 0);
  // The totals count in reais what converted sales show in their currency, so
  // they are checked against each other, not against the lines.
  EXPECT_GT(grand, 0);
  // A tolerance of 0.005 allows for the rounding of sums of two-decimal amounts.
  EXPECT_NEAR(totals, grand, 0.005);
}

TEST(TableExport, XlsxCellsAreTypedAndTheHeaderFrozen) {
  struct Case {
    const char* name;
    std::string args;
  };
  // The cases cover listings, documents and a note, so the typed cells, the frozen header and the
  // "Tipo" column are checked across different report shapes.
  const Case cases[] = {
      {"listing", "run RptInstallmentsDue -p pCodigoEscrit=1 -p pDataFinal=31/12/2026"},
      {"document", "run RptInstallmentReceipt -p pCodigoEscrit=1 -p pCompet=01/07/2025"},
      {"commissions listing", "run RptCommissionsPayable -p pCodigoEscrit=1 -p pDataInicial=01/01/2025 -p pDataFinal=31/12/2026"},
      {"commission receipts", "run RptCommissionPaymentReceipts -p pCodigoEscrit=1"},
      {"sales listing", "run RptSalesByLister -p pCodigoEscrit=1 -p pDataVendaInicial=01/01/2025 -p pDataVendaFinal=31/12/2025 -p \"pModelo=1;2\""},
      {"promissory note", "run RptPromissoryNote -p pCodigoEscrit=1 -p pTipoPromissoria=0 -p pCodigoVenda=2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = TempPath(".xlsx");
    Outcome o = Rpthost(c.args + " --format xlsx --db " + DemoDatabase() + " -o " + out);
    ASSERT_EQ(o.code, 0) << o.err;
    // unzip -p writes one member of the archive to stdout, which Shell captures, so the sheet and
    // the styles are read without extracting files.
    std::string sheet = Shell("unzip -p " + out + " xl/worksheets/sheet1.xml");
    std::string styles = Shell("unzip -p " + out + " xl/styles.xml");
    std::remove(out.c_str());
    // ySplit="1" in the sheet view freezes the pane below the first row.
    EXPECT_NE(sheet.find("ySplit=\"1\""), std::string::npos) << "header row frozen";
    EXPECT_NE(sheet.find("<col "), std::string::npos) << "column widths";
    // Amounts are numbers (no t="..." attribute) shown with thousands and decimals.
    EXPECT_TRUE(std::regex_search(sheet, std::regex("<c r=\"[A-Z]+[0-9]+\" s=\"[0-9]+\"><v>[0-9]+(\\.[0-9]+)?</v>")));
    EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
    EXPECT_NE(sheet.find("<t>Tipo</t>"), std::string::npos);
    // Only the installments listing is known here to hold dates, a "0004" code and a "total geral"
    // row.
    if (std::string(c.name) == "listing") {
      EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
      EXPECT_NE(sheet.find("<t>0004</t>"), std::string::npos) << "codes stay text with their zeros";
      EXPECT_NE(sheet.find("<t>total geral</t>"), std::string::npos);
    }
  }
}

TEST(TableExport, AnXlsxNeedsAFileAndAFailedRunLeavesNone) {
  Outcome stdout_xlsx = Rpthost("run RptInstallmentsDue --format xlsx --db " + DemoDatabase() +
                                " -p pCodigoEscrit=1 -p pDataFinal=31/12/2026");
  // Without -o, an XLSX has nowhere to go, and the run must exit with status 2.
  EXPECT_EQ(stdout_xlsx.code, 2);
  std::string out = TempPath(".xlsx");
  // A start date after the end date is refused, so the run exits 1 and must leave neither the
  // output nor a temporary file behind.
  Outcome refused = Rpthost("run RptInstallmentsDue --format xlsx --db " + DemoDatabase() +
                            " -p pCodigoEscrit=1 -p pDataInicial=31/12/2026 -p pDataFinal=01/01/2026 -o " + out);
  EXPECT_EQ(refused.code, 1);
  EXPECT_FALSE(std::ifstream(out).good());
  std::string folder = std::filesystem::path(out).parent_path().string();
  // grep -c prints the match count but exits 1 when it finds none; `|| true` keeps the pipeline
  // succeeding, so the expected output is "0\n".
  EXPECT_EQ(Shell("ls " + folder + " | grep -c '\\.part\\.' || true"), "0\n") << "no temporary left";
}

}  // namespace
