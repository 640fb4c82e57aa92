// Text to number and date conversions, in the runtime's two flavours: strict
// ones raise EConvertError with the runtime's message ("'abc' is not a valid
// integer value" in Portuguese: "'abc' não é um valor inteiro válido"), lenient
// ones (…Def) return the fallback for empty or invalid text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/runtime/datetime.h"
#include "host/runtime/exceptions.h"

namespace host {

// Integers: optional blanks around, optional sign, decimal digits, or "$" and hex digits.
int StrToInt(const std::string& text);
int64_t StrToInt64(const std::string& text);
int StrToIntDef(const std::string& text, int fallback);
int64_t StrToInt64Def(const std::string& text, int64_t fallback);

// Floats: "," as the decimal separator; "." thousands groups are not accepted
// (the runtime rejects them too), an exponent is.
double StrToFloat(const std::string& text);
double StrToFloatDef(const std::string& text, double fallback);

// Dates "d/m/yyyy" (one or two digits for day and month; a two-digit year is
// 19xx from 50 on, 20xx below); date-times add " h:n[:s]".
TDateTime StrToDate(const std::string& text);
TDateTime StrToDateDef(const std::string& text, TDateTime fallback);
TDateTime StrToDateTime(const std::string& text);
TDateTime StrToDateTimeDef(const std::string& text, TDateTime fallback);
bool TryStrToDate(const std::string& text, TDateTime& out);

// Blanks (space, tab, CR, LF) trimmed from both ends / the left / the right.
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);

// Case mapping that knows the Portuguese accented letters of UTF-8 text.
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
bool SameText(const std::string& a, const std::string& b);  // equal ignoring case

// Length in characters (code points) of UTF-8 text, and a substring by characters
// (Copy is 1-based like the runtime's).
size_t Utf8Length(const std::string& text);
// Decodes the code point of UTF-8 text at byte i and moves i past it; a byte
// that does not start a well-formed sequence passes as itself.
char32_t NextCodePoint(std::string_view text, size_t& i);
std::string Copy(const std::string& text, size_t start1, size_t count);

}  // namespace host
