// Number and date texts in the Brazilian locale: decimal ",", thousands ".",
// short date "dd/mm/yyyy", Portuguese month and day names.
#pragma once

#include <string>

#include "host/runtime/datetime.h"

namespace host {

// Formats a number by a picture such as "0000", "##,###,##0.00", "#,##0.00",
// "R$##,###,##0.00", "R$ #,##0.00", "#,####0.0000", "000", "00", "0.00%".
// "0" is a required digit, "#" an optional one, "," anywhere in the integer part
// turns on thousands grouping (".") and "." marks the decimals (written ",");
// other characters are copied (quoted text too). Halves round away from zero.
// Sections separated by ";" give the forms for positive, negative and zero.
// A negative amount takes its "-" before the first digit, after any prefix text.
std::string FormatFloat(const std::string& pattern, double value);

// Formats a date-time by a picture: d dd ddd dddd, m mm mmm mmmm, yy yyyy
// (yyy counts as yyyy), h hh, n nn, s ss, "/" the date separator; "M" is
// read as "m" and "mm" after an hour as minutes. Month names are Portuguese
// in lower case ("janeiro"), day names likewise.
std::string FormatDateTime(const std::string& pattern, TDateTime value);

std::string DateToStr(TDateTime value);      // "dd/mm/yyyy"
std::string TimeToStr(TDateTime value);      // "hh:nn:ss"
std::string DateTimeToStr(TDateTime value);  // "dd/mm/yyyy", with " hh:nn:ss" when the time is not 00:00:00

// The runtime's general float text: up to 15 significant digits, "," decimals,
// no grouping, no trailing zeros ("1234,5", "0", "-0,25", "1E20").
std::string FloatToStr(double value);

std::string IntToStr(long long value);

extern const char* const kLongMonthNames[12];  // "janeiro" … "dezembro"
extern const char* const kShortMonthNames[12]; // "jan" … "dez"

}  // namespace host
