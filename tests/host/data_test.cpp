// Data services and data sets against a real embedded Firebird database.
#include <gtest/gtest.h>

#include "host/data/connection.h"
#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/runtime/datetime.h"
#include "host/runtime/exceptions.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using host::Variant;

// One open connection on a scratch database for each test.
class DataTest : public ::testing::Test {
 protected:
  // The fixture text goes to ScratchDatabase; these tests use the default.
  explicit DataTest(const std::string& fixture = "") : db_(fixture) {}
  void SetUp() override {
    // The ExecutarSQL calls below take no connection argument and rely on the ScopedConnection set
    // up next.
    connection_ = host::Connection::Open(db_.path());
    scope_ = std::make_unique<host::ScopedConnection>(connection_.get());
  }
  void TearDown() override {
    // The scope is released before the connection it was given.
    scope_.reset();
    connection_.reset();
  }
  ScratchDatabase db_;
  std::unique_ptr<host::Connection> connection_;
  std::unique_ptr<host::ScopedConnection> scope_;
};

// Numbers read with a decimal comma, dates as dd/mm/yyyy, char(8) without its trailing blank, and
// nulls as "".
TEST_F(DataTest, EveryColumnKindRoundTripsWithItsTextForm) {
  auto ds = host::ExecutarSQL(
      "select cast(42 as integer) i, cast(9000000000 as bigint) b, cast(1234.5 as numeric(15,2)) n, "
      "cast(0.25 as double precision) d, cast('2026-03-07' as date) dt, "
      "cast('2026-03-07 14:05:09' as timestamp) ts, cast('Álvaro ' as char(8)) c, "
      "cast('São Paulo' as varchar(20)) v, cast('texto longo' as blob sub_type text) m, "
      "cast(null as integer) ni, cast(null as date) nd, cast(null as varchar(5)) nv from rdb$database");
  ASSERT_EQ(ds->RecordCount(), 1);
  struct Case {
    const char* column;
    std::string text;
    double number;
  };
  const Case cases[] = {
      {"I", "42", 42},
      {"B", "9000000000", 9e9},
      {"N", "1234,5", 1234.5},
      {"D", "0,25", 0.25},
      {"DT", "07/03/2026", host::EncodeDate(2026, 3, 7)},
      {"TS", "07/03/2026 14:05:09", host::EncodeDate(2026, 3, 7) + host::EncodeTime(14, 5, 9, 0)},
      {"C", "Álvaro", 0},
      {"V", "São Paulo", 0},
      {"M", "texto longo", 0},
      {"NI", "", 0},
      {"ND", "", 0},
      {"NV", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    host::TField& f = ds->FieldByName(c.column);
    EXPECT_EQ(f.AsString(), c.text);
    // Zero marks a case with no numeric check.
    if (c.number != 0) {
      EXPECT_NEAR(f.AsFloat(), c.number, 1e-6);
    }
    // True only for NI, ND and NV: they start with N, have a second letter and expect empty text;
    // "N" alone expects "1234,5".
    EXPECT_EQ(f.IsNull(), c.column[0] == 'N' && c.column[1] != '\0' && c.text.empty());
  }
  // Lowercase names find the columns, and a null reads as 0 both as integer and as date-time.
  EXPECT_EQ(ds->FieldByName("ni").AsInteger(), 0);
  EXPECT_EQ(ds->FieldByName("nd").AsDateTime(), 0);
}

TEST_F(DataTest, NamedParametersBindByFirstAppearanceIgnoringCase) {
  // :pB and :PB are one parameter, so three values fill four placeholders in first-appearance
  // order: 7, "x", the date; ':pNao' is inside a literal. 31/01/2026 plus one day prints
  // "01/02/2026".
  auto ds = host::ExecutarSQL(
      "select cast(:pB as integer) as b1, cast(:pA as varchar(5)) as a1, cast(:PB as integer) as b2, "
      "cast(:pData as date) + 1 as d, ':pNao' as literal from rdb$database",
      Variant::Array({Variant(7), Variant("x"), Variant::FromDate(host::EncodeDate(2026, 1, 31))}));
  EXPECT_EQ(ds->FieldByName("B1").AsInteger(), 7);
  EXPECT_EQ(ds->FieldByName("B2").AsInteger(), 7);
  EXPECT_EQ(ds->FieldByName("A1").AsString(), "x");
  EXPECT_EQ(ds->FieldByName("D").AsString(), "01/02/2026");
  EXPECT_EQ(ds->FieldByName("LITERAL").AsString(), ":pNao");

  // A scalar stands for the one parameter; a missing value names the parameter.
  EXPECT_EQ(host::ExecutarSQL("select cast(:p as integer) + 1 as r from rdb$database", Variant(41))->Fields(0).AsInteger(), 42);
  // One value for two parameters: the error names the one left without a value, :pDois.
  try {
    host::ExecutarSQL("select cast(:pUm as integer), cast(:pDois as integer) from rdb$database", Variant(1));
    FAIL();
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find(":pDois"), std::string::npos) << e.what();
  }
}

TEST_F(DataTest, BadSqlIsAHostErrorNamingDatabaseAndStatement) {
  try {
    host::ExecutarSQL("select nada from tabela_inexistente");
    FAIL();
  } catch (const host::HostError& e) {
    // The message must hold the database path and the table name in capitals.
    std::string m = e.what();
    EXPECT_NE(m.find(db_.path()), std::string::npos) << m;
    EXPECT_NE(m.find("TABELA_INEXISTENTE"), std::string::npos) << m;
  }
}

// Rows 1..5 with a text and a nullable key, for the cursor and index tests.
const char* kRows =
    "select 1 as n, 'Bruno' as nome, 2 as k from rdb$database union all "
    "select 2, 'álvaro', null from rdb$database union all "
    "select 3, 'Carla', 1 from rdb$database union all "
    "select 4, 'Alvaro', 2 from rdb$database union all "
    "select 5, 'bruno', 1 from rdb$database";

// Joins column N over the rows in current order, giving "12345" in query order.
std::string Walk(host::TnClientDataSet& ds) {
  std::string out;
  for (ds.First(); !ds.Eof(); ds.Next()) out += ds.FieldByName("N").AsString();
  return out;
}

TEST_F(DataTest, CursorKeepsLastRowAtEndAndPriorStepsBack) {
  auto ds = host::ExecutarSQL(kRows);
  EXPECT_EQ(ds->FieldByName("N").AsInteger(), 1) << "a new data set stands on its first row";
  ds->Last();
  // Next past the last row sets Eof but keeps row 5 current; a second Next stays there, and Prior
  // steps to 4, not 5.
  ds->Next();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->FieldByName("N").AsInteger(), 5) << "the last row stays current at the end";
  ds->Next();
  EXPECT_EQ(ds->FieldByName("N").AsInteger(), 5);
  ds->Prior();
  EXPECT_FALSE(ds->Eof());
  EXPECT_EQ(ds->FieldByName("N").AsInteger(), 4);
  // Record numbers start at 1; the bookmark brings the cursor back to N=2 after First.
  ds->SetRecNo(2);
  EXPECT_EQ(ds->RecNo(), 2);
  auto mark = ds->GetBookmark();
  ds->First();
  ds->GotoBookmark(mark);
  EXPECT_EQ(ds->FieldByName("N").AsInteger(), 2);

  // An empty result is at Eof at once, and its fields read as empty and null.
  auto empty = host::ExecutarSQL("select 1 as n from rdb$database where 1 = 0");
  EXPECT_TRUE(empty->Eof());
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(empty->FieldByName("N").AsString(), "");
  EXPECT_TRUE(empty->FieldByName("N").IsNull());
}

TEST_F(DataTest, IndexSortsStablyWithNullsFirstAndAccentsFolded) {
  auto ds = host::ExecutarSQL(kRows);
  struct Case {
    const char* index;
    const char* order;
  };
  // K is 2, null, 1, 2, 1 for N 1 to 5. The NOME order implies names compare with case and accents
  // folded and equal ones fall back to bytes, so N=4 precedes N=2 and N=1 precedes N=5.
  const Case cases[] = {
      {"NOME", "42153"},     // alvaro, álvaro, bruno (B before b by bytes), carla
      {"k;N", "23514"},      // null first, then 1, 2; ties by N
      {"K", "23514"},        // stable: equal keys keep the query order
      {"", "12345"},         // no index: the query order
      {"nome;", "42153"},    // a trailing ";" is tolerated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ds->SetIndexFieldNames(c.index);
    EXPECT_EQ(Walk(*ds), c.order);
  }
  // An index on a missing field throws.
  EXPECT_THROW(ds->SetIndexFieldNames("NAOEXISTE"), host::HostError);
}

TEST_F(DataTest, RangesAndKeySearchWorkWithinTheIndex) {
  auto ds = host::ExecutarSQL(kRows);
  ds->SetIndexFieldNames("K;N");
  // Only K=2 stays, rows N=1 and N=4, counted and numbered within the range.
  ds->SetRange({Variant(2)}, {Variant(2)});
  EXPECT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(Walk(*ds), "14");
  ds->First();
  ds->Next();
  EXPECT_EQ(ds->RecNo(), 2) << "record numbers count within the range";
  ds->SetRange({Variant(7)}, {Variant(7)});
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->RecordCount(), 0);
  // CancelRange brings back all five rows after the empty range.
  ds->CancelRange();
  EXPECT_EQ(ds->RecordCount(), 5);

  // With index K;N a one-value key matches K only, and the first row with K=1 in index order is
  // N=3.
  EXPECT_TRUE(ds->FindKey({Variant("1")})) << "a text key is converted to the column's kind";
  EXPECT_EQ(ds->FieldByName("N").AsInteger(), 3);
  ds->SetRecNo(5);
  EXPECT_FALSE(ds->FindKey({Variant(9)}));
  EXPECT_EQ(ds->RecNo(), 5) << "the cursor stays when the key is not found";
}

// Bound by name ignoring case ("nome" to NOME); FALTA names no column and stays unbound.
struct TMapLinha : host::MapperBase {
  host::MappedField N{this, "N"};
  host::MappedField NOME{this, "nome"};
  host::MappedField FALTA{this, "FALTA"};
};

TEST_F(DataTest, MappersBindByNameOncePerDataSet) {
  auto ds = host::ExecutarSQL(kRows);
  // Mapper<T> makes one mapper per data set and returns the same one on every call.
  TMapLinha& m = ds->Mapper<TMapLinha>();
  EXPECT_EQ(&m, &ds->Mapper<TMapLinha>());
  EXPECT_EQ(m.NOME.AsString(), "Bruno");
  // Mapped fields read the current row, so they follow the cursor.
  ds->Next();
  EXPECT_EQ(m.N.AsInteger(), 2);
  EXPECT_FALSE(m.FALTA.Bound());
  // Reading an unbound field throws with the mapper's type and the field's name.
  try {
    (void)m.FALTA.AsString();
    FAIL();
  } catch (const host::HostError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("TMapLinha"), std::string::npos) << msg;
    EXPECT_NE(msg.find("FALTA"), std::string::npos) << msg;
  }
}

TEST_F(DataTest, RefreshRerunsWithNewValuesKeepingMappers) {
  auto ds = host::ExecutarSQL("select cast(:p as integer) * 2 as n, 'x' as nome from rdb$database", Variant(2));
  TMapLinha& m = ds->Mapper<TMapLinha>();
  EXPECT_EQ(m.N.AsInteger(), 4);
  // RefreshSQL reruns with 5, and the mapper taken before reads the new row: 5 * 2 = 10.
  host::RefreshSQL(ds, Variant(5));
  EXPECT_EQ(m.N.AsInteger(), 10);
  // DestruirSQL takes the pointer by reference and sets it to null; a second call on null is
  // expected to return quietly.
  host::DestruirSQL(ds);
  EXPECT_EQ(ds, nullptr);
  host::DestruirSQL(ds);  // and again on null
}

TEST_F(DataTest, InMemoryTableKeepsIndexOrderAfterAppendAndEdit) {
  host::TnClientDataSet t;
  t.AddFieldDef("Codigo", host::TFieldType::ftInteger);
  t.AddFieldDef("Descricao", host::TFieldType::ftString, 100);
  t.CreateDataSet();
  t.SetIndexFieldNames("Codigo");
  // Appended as 30, 10, 20; the index on Codigo orders them as they are posted.
  for (int code : {30, 10, 20}) {
    t.Append();
    t.FieldByName("Codigo").SetAsInteger(code);
    t.FieldByName("Descricao").SetAsString("d" + std::to_string(code));
    t.Post();
  }
  ASSERT_TRUE(t.FindKey({Variant(20)}));
  // Changing 20 to 5 moves that row first, so the descriptions read d20, d10, d30.
  t.Edit();
  t.FieldByName("Codigo").SetAsInteger(5);
  t.Post();
  std::string order;
  for (t.First(); !t.Eof(); t.Next()) order += t.FieldByName("Descricao").AsString() + " ";
  EXPECT_EQ(order, "d20 d10 d30 ");
  t.EmptyDataSet();
  EXPECT_TRUE(t.IsEmpty());
}

TEST_F(DataTest, PegarValorCampoGivesScalarArrayOrUnassigned) {
  using host::TnDMSQLDataSet;
  // Arguments are table, column list and condition; an empty condition still returns the one row.
  Variant one = TnDMSQLDataSet::PegarValorCampo("rdb$database", "cast(5 as integer)", "");
  EXPECT_EQ(one.AsInt64(), 5);
  Variant two = TnDMSQLDataSet::PegarValorCampo("rdb$database", "1, cast(null as varchar(3))", "1 = 1");
  ASSERT_TRUE(two.IsArray());
  EXPECT_EQ(two[0].AsInt64(), 1);
  EXPECT_TRUE(two[1].IsNull());
  EXPECT_EQ(host::VarToStr(two[1]), "");
  // No matching row gives Unassigned.
  Variant none = TnDMSQLDataSet::PegarValorCampo("rdb$database", "1", "1 = 0");
  EXPECT_TRUE(none.IsUnassigned());
  EXPECT_EQ(host::VarToStrDef(none[1], "vazio"), "vazio") << "indexing an unassigned value does not crash";
}

TEST(Connection, MissingDatabaseNamesItsPath) {
  try {
    host::Connection::Open("/nao/existe/banco.fdb");
    FAIL();
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("/nao/existe/banco.fdb"), std::string::npos) << e.what();
  }
}

// The script has semicolons in a comment line and inside 'x;y', yet the error must name "fixture,
// linha 3", the failing insert.
TEST(Connection, ScriptErrorsNameScriptAndLine) {
  ScratchDatabase db;
  try {
    db.Run("insert into ESCRITORIO (CODIGOESCRIT) values (1);\n-- comentário; com ponto e vírgula\n"
           "insert into 'x;y' values (2);\n");
    FAIL();
  } catch (const host::HostError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("fixture, linha 3"), std::string::npos) << m;
  }
}

}  // namespace
