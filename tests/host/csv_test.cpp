// Data sets read from CSV files, and the data sets a run hands over.
#include <gtest/gtest.h>

#include <fstream>

#include "host/data/csv.h"
#include "host/report/events.h"
#include "host/report/report.h"
#include "host/runtime/exceptions.h"
#include "tests/support/harness.h"

namespace host {
namespace {

// Writes the text in binary, so CR, LF and every byte reach the reader as given, and returns the
// new file's path.
std::string Arquivo(const std::string& conteudo) {
  std::string path = testing_support::TempPath(".csv");
  std::ofstream(path, std::ios::binary) << conteudo;
  return path;
}

// Every row as "value|value|…", nulls as "∅".
std::vector<std::string> Rows(TnClientDataSet& ds) {
  std::vector<std::string> out;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    std::string row;
    // A separator goes before every field but the first: a row of 1, null and "x" becomes "1|∅|x".
    for (int i = 0; i < ds.FieldCount(); ++i) (row += (i ? "|" : "")) += (ds.Fields(i).IsNull() ? "∅" : ds.Fields(i).AsString());
    out.push_back(row);
  }
  return out;
}

// Whole numbers make ftLargeint, decimals with comma or point ftFloat, dd/mm/yyyy ftDate; empty
// fields are null and leave a column's kind alone, and "2.25" reads back as "2,25".
TEST(CsvDataSet, KindsQuotesAndSeparators) {
  struct Case {
    std::string name, text;
    std::vector<TFieldType> types;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"semicolons, decimal commas, dates, nulls",
       "Codigo;Valor;Data;Nome\n1;10,5;01/03/2026;Ana\n2;;15/03/2026;\n-3;7;;Bruno\n",
       {TFieldType::ftLargeint, TFieldType::ftFloat, TFieldType::ftDate, TFieldType::ftString},
       {"1|10,5|01/03/2026|Ana", "2|∅|15/03/2026|∅", "-3|7|∅|Bruno"}},
      {"commas, decimal points, CRLF, a byte-order mark",
       "\xEF\xBB\xBF" "Codigo,Valor\r\n1,2.25\r\n2,3\r\n",
       {TFieldType::ftLargeint, TFieldType::ftFloat},
       {"1|2,25", "2|3"}},
      {"quoted separators, quotes and line breaks; a quoted number stays text",
       "A;B\n\"x;y\";\"diz \"\"oi\"\"\"\n\"12\";\"linha 1\nlinha 2\"\n",
       {TFieldType::ftString, TFieldType::ftString},
       {"x;y|diz \"oi\"", "12|linha 1\nlinha 2"}},
      {"a column of mixed kinds is text", "Mes\n03/2026\n2026\n", {TFieldType::ftString}, {"03/2026", "2026"}},
      {"a header alone", "A;B\n", {TFieldType::ftString, TFieldType::ftString}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ds = LoadCsvDataSet(Arquivo(c.text));
    // ASSERT, so the kind loop never asks for a field past the count.
    ASSERT_EQ(ds->FieldCount(), static_cast<int>(c.types.size()));
    for (size_t i = 0; i < c.types.size(); ++i) EXPECT_EQ(ds->Fields(static_cast<int>(i)).DataType(), c.types[i]) << i;
    EXPECT_EQ(Rows(*ds), c.rows);
  }
}

TEST(CsvDataSet, FaultsNameTheFileAndLine) {
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {"", "falta a linha de cabeçalho"},
      {"A;B\n1;2\n3\n", ", linha 3: 1 campos, o cabeçalho tem 2"},
      {"A;a\n", ", linha 1: coluna repetida 'a'"},
      {"A;;B\n", ", linha 1: coluna sem nome"},
      {"A\n\"aberto\n", ", linha 2: aspas não fechadas"},
  };
  for (const auto& c : cases) {
    const std::string path = Arquivo(c.text);
    try {
      LoadCsvDataSet(path);
      // ADD_FAILURE, not FAIL, so the remaining cases still run.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const HostError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("arquivo " + path, 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
  EXPECT_THROW(LoadCsvDataSet("/nonexistent/x.csv"), HostError);
}

// Handles start at 1 and follow the order of hand-over; 0, negatives and one past the last give
// nullptr.
TEST(CsvDataSet, HandedOverDataSetsAreFoundByTheirHandles) {
  NullSink sink;
  TnrwReport report(&sink);
  auto first = LoadCsvDataSet(Arquivo("A\n1\n"));
  auto second = LoadCsvDataSet(Arquivo("A\n2\n"));
  // Raw pointers taken before ownership moves into the report, to check the handles give back the
  // same objects.
  TnClientDataSet* a = first.get();
  TnClientDataSet* b = second.get();
  EXPECT_EQ(report.HandOverDataSet(std::move(first)), 1);
  EXPECT_EQ(report.HandOverDataSet(std::move(second)), 2);
  EXPECT_EQ(report.HandedOverDataSet(1), a);
  EXPECT_EQ(report.HandedOverDataSet(2), b);
  for (int unknown : {0, -1, 3}) EXPECT_EQ(report.HandedOverDataSet(unknown), nullptr) << unknown;
}

}  // namespace
}  // namespace host
