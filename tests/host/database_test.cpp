// The schema and the demo database: every promise of the demo data holds, and
// the statement shapes the reports use prepare and run.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <filesystem>
#include <sstream>

#include "host/data/connection.h"
#include "db/database.h"
#include "host/data/services.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// One parsed check: the text after the marker as its promise, and the SQL lines gathered under it.
struct Check {
  std::string promise;
  std::string sql;
};

// db/checks.sql: blocks "-- check: PROMISE" followed by one SELECT of a count.
std::vector<Check> LoadChecks() {
  std::ifstream in(CHECKS_SQL);
  std::vector<Check> checks;
  std::string line;
  while (std::getline(in, line)) {
    // rfind at position 0 matches only at the start, so this is a prefix test; substr(9) drops the
    // nine characters of "-- check:", leaving the leading space in the promise.
    if (line.rfind("-- check:", 0) == 0) {
      checks.push_back({line.substr(9), ""});
    } else if (!checks.empty() && line.rfind("--", 0) != 0) {
      checks.back().sql += line + "\n";
    }
  }
  for (auto& c : checks) {
    // Everything from the last semicolon on is cut, so the statement runs without its terminator;
    // a block with no semicolon is kept whole.
    size_t semi = c.sql.rfind(';');
    if (semi != std::string::npos) c.sql.erase(semi);
  }
  return checks;
}

TEST(DemoDatabase, HoldsEveryPromisedCase) {
  auto checks = LoadChecks();
  // A missing or unreadable file gives an empty list, which would make the loop below pass with
  // nothing checked; more than 20 checks rules that out.
  ASSERT_GT(checks.size(), 20u);
  auto connection = host::Connection::Open(DemoDatabase());
  host::ScopedConnection scope(connection.get());
  for (const auto& c : checks) {
    SCOPED_TRACE(c.promise);
    auto ds = host::ExecutarSQL(c.sql);
    // Each check counts the rows that show its case, so a count of zero means the demo data lacks
    // that case.
    EXPECT_GT(ds->Fields(0).AsInteger(), 0);
  }
}

TEST(Schema, PreparesTheStatementShapesOfTheReports) {
  ScratchDatabase db;
  auto connection = host::Connection::Open(db.path());
  host::ScopedConnection scope(connection.get());
  // Shapes are kept as the reports write them, including a number run into AND and a backslash
  // inside a string literal; only that each runs without throwing is checked.
  const char* shapes[] = {
      "select first 10 CODIGOVENDA from VENDA",
      "select p.TIPOS from TIPOSPROCESSOVENDA(1, 1) p",
      "select (select p.TIPOS from TIPOSPROCESSOVENDA(V.CODIGOESCRIT, V.CODIGOVENDA) p) TIPOSPARCELA from VENDA V",
      "select extract(year from DATAVENDA), extract(month from DATAVENDA) from VENDA",
      "select cast('2026-01-31' as date) from rdb$database",
      ("select V.CODIGOVENDA from VENDA V left join( select CODIGOVENDA, max(CODIGOESCRIT) E from VENDAIMOVEL "
       "group by CODIGOVENDA) MV on MV.CODIGOVENDA = V.CODIGOVENDA"),
      "select 1 from VENDA V where V.CODIGOESCRIT = 1AND V.DATAVENDA <= '2026-12-31'AND 1 = 1",
      "select 1 from IMOVELPESSOA IP where IP.TIPOVINCULO = 1AND IP.RESPONSAVEL = 1",
      "select count(*) from PessoaFinanceiro where CodigoPessoaFin = 1",
      "select 'Divorciado(a)\\Separado(a) Judicialmente' from rdb$database",
  };
  for (const char* sql : shapes) {
    SCOPED_TRACE(sql);
    EXPECT_NO_THROW(host::ExecutarSQL(sql));
  }
}

TEST(Generator, SameSeedSameDataAndEveryInstallmentHangsOnASale) {
  std::string a = TempPath("-gen-a.fdb"), b = TempPath("-gen-b.fdb");
  // Both files are built with identical arguments, so any difference in the fingerprint means
  // generation is not repeatable.
  db::CreateScaledDatabase(a, 2, 42);
  db::CreateScaledDatabase(b, 2, 42);
  // Joins the installment count, the sum of values, the sum of due days, the
  // VENDAPARCELARECEBERBAIXA count and the last five PESSOAFINANCEIRO names into one string, so
  // one comparison covers several tables.
  const char* fingerprint =
      "select count(*) || ':' || sum(PR.VALOR) || ':' || sum(extract(day from PR.DATAVENCIMENTO)) || ':' || "
      "(select count(*) from VENDAPARCELARECEBERBAIXA) || ':' || (select list(distinct NOME) from "
      "(select first 5 NOME from PESSOAFINANCEIRO order by CODIGOPESSOAFIN desc)) from VENDAPARCELARECEBER PR";
  // Counts installments with no sale that also has a VENDAIMOVEL row and a VENDAPARCELARECEBERCAB
  // header under the same CODIGOESCRIT and CODIGOVENDA.
  const char* orphans =
      "select count(*) from VENDAPARCELARECEBER PR where not exists (select 1 from VENDA V join VENDAIMOVEL VI "
      "on VI.CODIGOESCRIT = V.CODIGOESCRIT and VI.CODIGOVENDA = V.CODIGOVENDA join VENDAPARCELARECEBERCAB PC "
      "on PC.CODIGOESCRIT = V.CODIGOESCRIT and PC.CODIGOVENDA = V.CODIGOVENDA "
      "where V.CODIGOESCRIT = PR.CODIGOESCRIT and V.CODIGOVENDA = PR.CODIGOVENDA)";
  std::string prints[2];
  int i = 0;
  for (const std::string& path : {a, b}) {
    auto connection = host::Connection::Open(path);
    host::ScopedConnection scope(connection.get());
    prints[i++] = host::ExecutarSQL(fingerprint)->Fields(0).AsString();
    EXPECT_EQ(host::ExecutarSQL(orphans)->Fields(0).AsInteger(), 0);
    // At least 2000 installments must hang on sale codes above 100000, so the generated data
    // reaches codes that large.
    EXPECT_GE(host::ExecutarSQL("select count(*) from VENDAPARCELARECEBER where CODIGOVENDA > 100000")->Fields(0).AsInteger(),
              2000);
  }
  EXPECT_EQ(prints[0], prints[1]);
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

}  // namespace
