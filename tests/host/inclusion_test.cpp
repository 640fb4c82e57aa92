// Inclusion expressions are user input: only well-formed ones reach SQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/runtime/exceptions.h"
#include "host/services/inclusion.h"

namespace host {
namespace {

// One integer column, shared by most cases below.
const std::vector<std::string> kCol = {"PR.CODIGOPARCELA"};
const std::vector<int> kInt = {itInteger};

TEST(FilterInterval, ValidShapes) {
  // Blank or separator-only input adds no condition; single codes gather into one IN list and each
  // range becomes a BETWEEN, all ORed inside one " AND (...)". A reversed range is put in order
  // (9..5 gives BETWEEN 5 AND 9), equal ends join the IN list, leading zeros are dropped (007
  // gives 7) and the largest int64 value is accepted.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"", ""},
      {"   ", ""},
      {";;", ""},
      {"5", " AND (PR.CODIGOPARCELA IN (5))"},
      {"1;3", " AND (PR.CODIGOPARCELA IN (1,3))"},
      {"10..20", " AND (PR.CODIGOPARCELA BETWEEN 10 AND 20)"},
      {"1;3;10..20", " AND (PR.CODIGOPARCELA IN (1,3) OR PR.CODIGOPARCELA BETWEEN 10 AND 20)"},
      {" 1 ; 3 ; 10 .. 20 ;", " AND (PR.CODIGOPARCELA IN (1,3) OR PR.CODIGOPARCELA BETWEEN 10 AND 20)"},
      {"1..2;5..6", " AND (PR.CODIGOPARCELA BETWEEN 1 AND 2 OR PR.CODIGOPARCELA BETWEEN 5 AND 6)"},
      {"9..5", " AND (PR.CODIGOPARCELA BETWEEN 5 AND 9)"},
      {"7..7", " AND (PR.CODIGOPARCELA IN (7))"},
      {"1;;2;", " AND (PR.CODIGOPARCELA IN (1,2))"},
      {"-3..-1", " AND (PR.CODIGOPARCELA BETWEEN -3 AND -1)"},
      {"007", " AND (PR.CODIGOPARCELA IN (7))"},
      {"9223372036854775807", " AND (PR.CODIGOPARCELA IN (9223372036854775807))"},
  };
  for (const auto& [expr, expected] : cases) EXPECT_EQ(FilterInterval(kCol, expr, kInt), expected) << expr;

  // With false and 0 as the extra arguments the leading " AND " is left out; the itCode call with
  // true, 3 and -1 keeps it.
  EXPECT_EQ(FilterInterval(kCol, "1;2", kInt, false, 0), "(PR.CODIGOPARCELA IN (1,2))");
  EXPECT_EQ(FilterInterval(kCol, "1;2", {itCode}, true, 3, -1), " AND (PR.CODIGOPARCELA IN (1,2))");
  // Text columns quote each value and double any embedded quote, and the reversed range C..B is
  // put in order as well.
  EXPECT_EQ(FilterInterval({"RB.NUMERO"}, "A;O'Brien;C..B", {itText}),
            " AND (RB.NUMERO IN ('A','O''Brien') OR RB.NUMERO BETWEEN 'B' AND 'C')");
}

// The engine takes at most 1,500 members in one IN list.
TEST(FilterInterval, ALongPickIsSplitIntoListsTheEngineTakes) {
  std::string expr;
  // 3001 single codes plus one range: at 1,500 per list that gives lists of 1500, 1500 and 1,
  // followed by the BETWEEN.
  for (int code = 1; code <= 3001; ++code) expr += std::to_string(code) + ";";
  expr += "5000..6000";
  const std::string sql = FilterInterval(kCol, expr, kInt);
  std::vector<size_t> members;
  // Counts the members of each IN list as its commas plus one, taking the text up to the next
  // closing parenthesis.
  for (size_t at = sql.find("IN ("); at != std::string::npos; at = sql.find("IN (", at + 1)) {
    const std::string list = sql.substr(at + 4, sql.find(')', at) - at - 4);
    members.push_back(static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1);
  }
  EXPECT_EQ(members, (std::vector<size_t>{1500, 1500, 1}));
  EXPECT_EQ(sql.rfind(" AND (PR.CODIGOPARCELA IN (1,2,", 0), 0u) << sql.substr(0, 60);
  EXPECT_NE(sql.find(",1500) OR PR.CODIGOPARCELA IN (1501,"), std::string::npos);
  EXPECT_NE(sql.find(" OR PR.CODIGOPARCELA IN (3001) OR PR.CODIGOPARCELA BETWEEN 5000 AND 6000)"), std::string::npos);
}

TEST(FilterInterval, HostileInputIsRejected) {
  // Each entry breaks the grammar of integer codes: quotes, comments, keywords, values beyond the
  // int64 range, incomplete or chained ranges, non-ASCII digits, a plus sign, other number
  // notations, and whitespace or a line break inside a code.
  const std::vector<std::string> hostile = {
      "abc",
      "1'",
      "'1'",
      "1 --",
      "1;--",
      "1/*x*/",
      "/**/1",
      "1; drop table x",
      "1 OR 1=1",
      "1) OR (1=1",
      "99999999999999999999",
      "9223372036854775808",
      "-9223372036854775809",
      "1..",
      "..2",
      "1...3",
      "1..2..3",
      "..",
      "\xD9\xA1\xD9\xA2",  // Arabic-Indic digits
      "\xEF\xBC\x91",      // fullwidth digit one
      "1 2",
      "+1",
      "0x10",
      "$10",
      "1e3",
      "1,5",
      "1.5",
      "-",
      "1\n2",
  };
  // An accepted entry fails the test and shows the SQL it produced; a rejection must carry the
  // invalid-expression text.
  for (const std::string& expr : hostile) {
    try {
      const std::string sql = FilterInterval(kCol, expr, kInt);
      ADD_FAILURE() << "accepted '" << expr << "' as " << sql;
    } catch (const Exception& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("Expressão de inclusão inválida"), std::string::npos) << msg;
    }
  }
  try {
    FilterInterval(kCol, "abc", kInt);
    FAIL();
  } catch (const Exception& e) {
    // The full message echoes the expression in quotes and shows the accepted syntax.
    EXPECT_STREQ(e.what(),
                 "Expressão de inclusão inválida: 'abc'. Use códigos separados por \";\" e intervalos como \"1..5\".");
  }
}

TEST(CheckInInclusion, ValuesAndRanges) {
  struct Case {
    Variant value;
    const char* expr;
    bool expected;
  };
  // String values are trimmed and read as numbers, 2.0 matches code 2 while 2.5 fails even inside
  // 1..3, a non-numeric string gives false instead of throwing, and null, empty Variants or blank
  // expressions never match.
  const std::vector<Case> cases = {
      {Variant(2), "2", true},        {Variant(1), "2", false},      {Variant(2), "1;2", true},
      {Variant(0), "0..1", true},     {Variant(1), "0..1", true},    {Variant(2), "0..1", false},
      {Variant(-1), "0..1", false},   {Variant(7), "9..5", true},    {Variant(1), "", false},
      {Variant(0), "  ", false},      {Variant("2"), "1;2", true},   {Variant(" 2 "), "1;2", true},
      {Variant("x"), "1;2", false},   {Variant(2.0), "1;2", true},   {Variant(2.5), "1..3", false},
      {Variant::Null(), "0;1", false}, {Variant(), "0;1", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckInInclusion(c.value, c.expr, kInt), c.expected) << c.value.AsString() << " in " << c.expr;
  // A malformed expression throws here too rather than returning false.
  EXPECT_THROW(CheckInInclusion(Variant(1), "1 OR 1=1", kInt), Exception);
}

}  // namespace
}  // namespace host
