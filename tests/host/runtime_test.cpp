// Number and date texts of the Brazilian locale, and the text conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/convert.h"
#include "host/runtime/format.h"

namespace host {
namespace {

struct FloatCase {
  const char* pattern;
  double value;
  const char* expected;
};

// In these patterns 0 forces a digit and # prints one only when needed, while the grouping comma
// and decimal point come out as the locale's dot and comma. Halves round away from zero on the
// decimal text, so 2.675, stored just below in binary, still gives 2,68, and 999.995 carries into
// a new group as 1.000,00. The zero section wins once the rounded value is zero, so 0.001 prints
// zero, and an empty negative section falls back to a minus.
TEST(FormatFloat, Patterns) {
  const std::vector<FloatCase> cases = {
      // codes
      {"0000", 7, "0007"},
      {"0000", 12345, "12345"},
      {"0000", 0, "0000"},
      {"0000", -7, "-0007"},
      {"000", 5, "005"},
      {"00", 3, "03"},
      {"00000", 42, "00042"},
      // amounts
      {"##,###,##0.00", 1234.5, "1.234,50"},
      {"##,###,##0.00", 0, "0,00"},
      {"##,###,##0.00", -1234.5, "-1.234,50"},
      {"##,###,##0.00", 0.5, "0,50"},
      {"##,###,##0.00", 1234567.891, "1.234.567,89"},
      {"##,###,##0.00", 12345678901.5, "12.345.678.901,50"},
      {"#,##0.00", 999.995, "1.000,00"},
      {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
      {"#,##0.00", 100, "100,00"},
      {"#,##0.00", 1000, "1.000,00"},
      // halves away from zero, decided on the decimal text
      {"#,##0.00", 2.675, "2,68"},
      {"#,##0.00", -2.675, "-2,68"},
      {"#,##0.00", 0.125, "0,13"},
      {"#,##0.00", 1.005, "1,01"},
      {"#,##0.00", 0.005, "0,01"},
      {"#,##0.00", -0.004, "0,00"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.4999, "0"},
      // currency prefixes: the minus goes before the first digit
      {"R$##,###,##0.00", 1234.5, "R$1.234,50"},
      {"R$##,###,##0.00", -1234.5, "R$-1.234,50"},
      {"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
      {"R$ #,##0.00", 0, "R$ 0,00"},
      // areas and percentages
      {"#,####0.0000", 1234.5, "1.234,5000"},
      {"##,###,##0.0000", 12.34567, "12,3457"},
      {"0.00%", 12.5, "12,50%"},
      // only optional digits
      {"##,###,###.##", 1500, "1.500"},
      {"##,###,###.##", 1500.5, "1.500,5"},
      {"##,###,###.##", 0.25, ",25"},
      {"##,###,###.##", 0, ""},
      // sections and quoted text
      {"#,##0.00;(#,##0.00);zero", 5, "5,00"},
      {"#,##0.00;(#,##0.00);zero", -5, "(5,00)"},
      {"#,##0.00;(#,##0.00);zero", 0.001, "zero"},
      {"#,##0.00;;zero", -5, "-5,00"},
      {"'Nº' 0000", 12, "Nº 0012"},
  };
  // The pattern and value go into the failure message so a broken row can be found among the many.
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(FormatDateTime, Patterns) {
  // Whole days from EncodeDate plus the day fraction from EncodeTime give one value whose date and
  // time codes are both read below.
  const TDateTime when = EncodeDate(2026, 3, 5) + EncodeTime(14, 7, 9, 0);  // a Thursday
  // mm right after hh reads as minutes, so hh:mm gives 14:07 while dd/mm gives the month;
  // upper-case codes and a three-letter year behave like dd, mm and yyyy.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"dd/mm/yyyy", "05/03/2026"},
      {"dd/MM/yyyy", "05/03/2026"},
      {"DD/MM/YYYY", "05/03/2026"},
      {"dd/mm/yyy", "05/03/2026"},
      {"mm/yyyy", "03/2026"},
      {"d/m/yy", "5/3/26"},
      {"mmmm", "março"},
      {"mmm", "mar"},
      {"dddd", "quinta-feira"},
      {"ddd", "qui"},
      {"hh:nn:ss", "14:07:09"},
      {"hh:mm", "14:07"},
      {"h:n:s", "14:7:9"},
      {"dd 'de' mmmm 'de' yyyy", "05 de março de 2026"},
      {"ddddd", "05/03/2026"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(FormatDateTime(pattern, when), expected) << pattern;

  // Serial 0 is the first day of the scale and prints as an ordinary date, not as an empty text.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", 0), "30/12/1899");  // day 0: no date given
  EXPECT_EQ(FormatDateTime("mmmm", EncodeDate(2026, 12, 1)), "dezembro");
  EXPECT_EQ(FormatDateTime("dddd", EncodeDate(2026, 3, 8)), "domingo");
  EXPECT_EQ(FormatDateTime("dddd", EncodeDate(2026, 3, 7)), "sábado");
}

// DateTimeToStr leaves out the time when the day fraction is zero and otherwise appends it with
// seconds and a zero-padded hour.
TEST(DateTexts, ShortForms) {
  const TDateTime day = EncodeDate(2026, 1, 31);
  EXPECT_EQ(DateToStr(day), "31/01/2026");
  EXPECT_EQ(DateTimeToStr(day), "31/01/2026");
  EXPECT_EQ(DateTimeToStr(day + EncodeTime(8, 5, 0, 0)), "31/01/2026 08:05:00");
  EXPECT_EQ(TimeToStr(EncodeTime(23, 59, 59, 0)), "23:59:59");
  // The month name arrays are zero-based: index 0 is January and 11 is December.
  EXPECT_STREQ(kLongMonthNames[0], "janeiro");
  EXPECT_STREQ(kShortMonthNames[11], "dez");
}

TEST(FloatToStr, FifteenSignificantDigits) {
  const std::vector<std::pair<double, const char*>> cases = {
      {0, "0"},
      {1234.5, "1234,5"},
      {-0.25, "-0,25"},
      {0.1 + 0.2, "0,3"},
      {1.0 / 3, "0,333333333333333"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1,5E-7"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToStr(value), expected) << value;
  // Text accumulators round-trip through the locale's decimal comma.
  EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(1234.56)), 1234.56);
  EXPECT_EQ(IntToStr(-42), "-42");
}

// StrToInt trims spaces, reads $ as a hexadecimal prefix ($FF is 255) and stays within 32 bits,
// while StrToInt64 takes the full 64-bit range.
TEST(Convert, StrictIntegersRaiseNamingTheText) {
  EXPECT_EQ(StrToInt("12"), 12);
  EXPECT_EQ(StrToInt(" 12 "), 12);
  EXPECT_EQ(StrToInt("-7"), -7);
  EXPECT_EQ(StrToInt("$FF"), 255);
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);

  for (const char* bad : {"abc", "", "1.000", "12a", "1 2", "2147483648", "--1", "$"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const EConvertError& e) {
      // The message quotes the rejected text in apostrophes.
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' não é um valor inteiro válido");
    }
  }
  // One past INT64_MAX, so the 64-bit parse refuses overflow too.
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

// The Def functions return the given fallback where the strict ones raise. 99999999999 leaves 32
// bits, so StrToIntDef falls back while StrToInt64Def keeps it; a dot decimal and 31 February fall
// back as well.
TEST(Convert, LenientFallbacks) {
  EXPECT_EQ(StrToIntDef("", 0), 0);
  EXPECT_EQ(StrToIntDef("x", 1), 1);
  EXPECT_EQ(StrToIntDef("42", 0), 42);
  EXPECT_EQ(StrToIntDef("99999999999", 7), 7);
  EXPECT_EQ(StrToInt64Def("99999999999", 0), 99999999999LL);
  EXPECT_EQ(StrToFloatDef("1,5", 0), 1.5);
  EXPECT_EQ(StrToFloatDef("1.5", -1), -1);
  EXPECT_EQ(StrToDateDef("", 0), 0);
  EXPECT_EQ(StrToDateDef("31/02/2026", 0), 0);
  EXPECT_EQ(StrToDateTimeDef("xx", 0), 0);
  TDateTime d = 0;
  // TryStrToDate reports success as its result and writes the date into its second argument; ISO
  // order with dashes is refused.
  EXPECT_TRUE(TryStrToDate("01/01/2026", d));
  EXPECT_EQ(d, EncodeDate(2026, 1, 1));
  EXPECT_FALSE(TryStrToDate("2026-01-01", d));
}

TEST(Convert, Floats) {
  EXPECT_EQ(StrToFloat("1,5"), 1.5);
  EXPECT_EQ(StrToFloat(" -0,25 "), -0.25);
  EXPECT_EQ(StrToFloat("1,5E3"), 1500);
  EXPECT_EQ(StrToFloat("7"), 7);
  // Only the comma decimal passes; a dot, a grouped number, a second comma, a bare exponent, two
  // signs and inf all raise with the quoted text.
  for (const char* bad : {"1.5", "x", "", "1.234,56", "1,5,1", "e3", "+-1", "inf"}) {
    try {
      StrToFloat(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' não é um valor de ponto flutuante válido");
    }
  }
}

TEST(Convert, Dates) {
  // Leading zeros are optional; a two-digit year turns 26 into 2026 and 75 into 1975, and 29
  // February passes only in a leap year.
  const std::vector<std::pair<const char*, TDateTime>> good = {
      {"05/03/2026", EncodeDate(2026, 3, 5)}, {"5/3/2026", EncodeDate(2026, 3, 5)},
      {"5/3/26", EncodeDate(2026, 3, 5)},     {"5/3/75", EncodeDate(1975, 3, 5)},
      {"29/02/2024", EncodeDate(2024, 2, 29)}, {" 01/01/2000 ", EncodeDate(2000, 1, 1)},
  };
  for (const auto& [text, expected] : good) EXPECT_EQ(StrToDate(text), expected) << text;
  for (const char* bad : {"32/13/2026", "31/02/2026", "29/02/2025", "", "2026-03-05", "05/03/2026 10:00", "5/3"}) {
    try {
      StrToDate(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' não é uma data válida");
    }
  }
  // A time with or without seconds, or none, is accepted; an hour of 25 or an hour without minutes
  // raises.
  EXPECT_EQ(StrToDateTime("05/03/2026 14:07"), EncodeDate(2026, 3, 5) + EncodeTime(14, 7, 0, 0));
  EXPECT_EQ(StrToDateTime("05/03/2026 14:07:09"), EncodeDate(2026, 3, 5) + EncodeTime(14, 7, 9, 0));
  EXPECT_EQ(StrToDateTime("05/03/2026"), EncodeDate(2026, 3, 5));
  EXPECT_THROW(StrToDateTime("05/03/2026 25:00"), EConvertError);
  EXPECT_THROW(StrToDateTime("05/03/2026 10"), EConvertError);
}

// Case changes cover accented UTF-8 letters, and SameText ignores case but not accents. Utf8Length
// and Copy count characters, not bytes, so ação has length 4; Copy starts at 1, clips a length
// running past the end and gives an empty text for a start beyond it.
TEST(Text, TrimCaseAndCharacters) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(UpperCase("ação é útil"), "AÇÃO É ÚTIL");
  EXPECT_EQ(LowerCase("ÁÉÍÓÚÂÊÔÃÕÇÀ Nº"), "áéíóúâêôãõçà nº");
  EXPECT_TRUE(SameText("JOÃO", "joão"));
  EXPECT_FALSE(SameText("joao", "joão"));
  EXPECT_EQ(Utf8Length("ação"), 4u);
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Copy("Reforço", 1, 3), "Ref");
  EXPECT_EQ(Copy("ação", 2, 2), "çã");
  EXPECT_EQ(Copy("abc", 2, 100), "bc");
  EXPECT_EQ(Copy("abc", 5, 1), "");
}

}  // namespace
}  // namespace host
