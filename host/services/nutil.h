// Text and number utilities the reports share.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/field_type.h"
#include "host/runtime/variant.h"

namespace host {

// A bare SQL literal for a value: integers as digits, floats with "." decimals,
// dates as 'yyyy-mm-dd', date-times as 'yyyy-mm-dd hh:nn:ss', texts quoted with
// inner quotes doubled, null as NULL. Every form ends so that a keyword may
// follow directly ("= 1AND", "= '2026-01-31'AND"). The field type, when given,
// decides the form (ftDate takes the date part of a date-time or a number;
// ftInteger takes digits, a float rounded); ftUnknown takes the variant's own
// kind, a date-time without a time of day being written as a date. Floats never
// take an exponent; Booleans are 1 and 0; date 0 is '1899-12-30'. An array raises
// Exception, a text that is not a number under a numeric type EConvertError.
std::string ValorParaSQL(const Variant& value, TFieldType type = TFieldType::ftUnknown);

// prefix + value + suffix, or "" when value is empty (a blank value is not empty).
std::string TemDados(const std::string& prefix, const std::string& value, const std::string& suffix);

// Appends item to list, with separator before it when list is not empty.
// With skip_empty, an empty item is not appended.
void Add(std::string& list, const std::string& item, const std::string& separator, bool skip_empty = false);

// Splits text at every separator (a text of one or more characters); keeps empty
// items ("1;;2;" gives four), but an empty text gives none.
std::vector<std::string> StrToStrArray(const std::string& text, const std::string& separator);

// Breaks text into lines of at most width characters (code points) at blanks (a
// word longer than width is cut), joined by "\r\n". The blanks at a break are
// dropped; line ends already in the text are kept.
std::string WordWrapString(const std::string& text, int width);

// First letter of every word upper case, the rest lower case ("JOÃO DA SILVA" → "João Da Silva");
// any character that is not a letter starts a new word ("D'Ávila-Souza").
std::string Capitalize(const std::string& text);
// As Capitalize, but only the first letter of the whole text ("janeiro de 2026" → "Janeiro de 2026");
// the rest is lower case.
std::string CapitalizeCaption(const std::string& text);

// Rounds to decimals places, halves away from zero, robust to binary noise (2,675 → 2,68).
double RoundValor(double value, int decimals);
// a / b, or 0 when b is 0.
double Dividir(double a, double b);

}  // namespace host
