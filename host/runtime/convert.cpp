/*
 * Parses the runtime's integer, float and date texts and offers UTF-8 aware trimming, case
 * mapping, length and substring. Each public conversion hands its text to one bool-returning
 * parser, which trims it first. On failure the strict form throws EConvertError through Fail, and
 * the Def form returns the caller's fallback. The text functions step through bytes with
 * NextCodePoint, which moves an index past one whole code point, so a substring or case change
 * does not split a well-formed sequence.
 */
#include "host/runtime/convert.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace host {

namespace {

// Bytes from 0x80 up are never blank, so UTF-8 letters at either end survive trimming.
bool IsBlank(unsigned char c) { return c <= ' '; }  // the runtime trims control characters too

// Accepts an optional sign and then decimal digits, or "$" or "0x" followed by hex digits. A
// prefix with no digits after it fails, and so does any other character. Example: "-$FF" gives
// -255.
bool ParseInt64(const std::string& text, int64_t& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= t.size()) return false;
  // Accumulate as a negative number so that the most negative value fits.
  int64_t acc = 0;
  const int64_t min = std::numeric_limits<int64_t>::min();
  for (; i < t.size(); ++i) {
    const char c = t[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    // acc * base - d must stay at or above min. Division of a negative number truncates toward
    // zero, so (min + d) / base is the least acc for which that holds.
    if (acc < (min + d) / base) return false;
    acc = acc * base - d;
  }
  if (!negative) {
    // The most negative magnitude exists only with a minus sign; without one it overflows and
    // fails.
    if (acc == min) return false;
    acc = -acc;
  }
  out = acc;
  return true;
}

// Rewrites "," to "." because std::from_chars reads only the C locale form. Any "." already in the
// text fails, and so do inner blanks and letters other than e and E. Example: "1,5e3" gives 1500.
bool ParseFloat(const std::string& text, double& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  bool digit = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == ',') {
      t[i] = '.';
    } else if (c == '.') {
      return false;  // "." is the thousands separator here, and groups are not accepted
    } else if (c != '+' && c != '-' && c != 'e' && c != 'E') {
      return false;
    }
  }
  if (!digit) return false;
  const char* begin = t.data();
  // from_chars rejects a leading '+', so one is skipped here, and "+-1" is refused rather than
  // read as negative.
  if (*begin == '+') {
    ++begin;
    if (*begin == '-') return false;
  }
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), out);
  // The whole text must be consumed, so "1,2,3" fails after reading "1.2". Out-of-range input such
  // as "1e400" makes from_chars report an error.
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

// Reads up to max_digits digits at text[i]; returns the count read.
int ReadNumber(const std::string& text, size_t& i, int max_digits, int& value) {
  int count = 0;
  value = 0;
  while (i < text.size() && count < max_digits && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    ++i;
    ++count;
  }
  return count;
}

// "d/m/yyyy" at the start of text; i ends after the year.
bool ParseDatePart(const std::string& text, size_t& i, TDateTime& out) {
  int day, month, year;
  if (ReadNumber(text, i, 2, day) == 0 || i >= text.size() || text[i++] != '/') return false;
  if (ReadNumber(text, i, 2, month) == 0 || i >= text.size() || text[i++] != '/') return false;
  const int year_digits = ReadNumber(text, i, 4, year);
  if (year_digits == 0) return false;
  // A one- or two-digit year gets a century: "5" is 2005, "49" is 2049 and "50" is 1950. "050" has
  // three digits and stays the year 50.
  if (year_digits <= 2) year += year >= 50 ? 1900 : 2000;
  return TryEncodeDate(year, month, day, out);
}

bool ParseDate(const std::string& text, TDateTime& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  return ParseDatePart(t, i, out) && i == t.size();
}

bool ParseDateTime(const std::string& text, TDateTime& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  TDateTime date;
  if (!ParseDatePart(t, i, date)) return false;
  if (i == t.size()) {
    out = date;
    return true;
  }
  if (t[i] != ' ') return false;
  while (i < t.size() && t[i] == ' ') ++i;
  int hour, minute, second = 0;
  if (ReadNumber(t, i, 2, hour) == 0 || i >= t.size() || t[i++] != ':') return false;
  if (ReadNumber(t, i, 2, minute) == 0) return false;
  if (i < t.size() && t[i] == ':') {
    ++i;
    if (ReadNumber(t, i, 2, second) == 0) return false;
  }
  // Ranges are checked only here, after the whole text is read. Example: "1/2/99 13:30" adds
  // EncodeTime(13, 30, 0, 0) = 0.5625 to the day serial.
  if (i != t.size() || hour > 23 || minute > 59 || second > 59) return false;
  out = date + EncodeTime(hour, minute, second, 0);
  return true;
}

[[noreturn]] void Fail(const std::string& text, const char* what) {
  // The message quotes the text as the caller passed it, before trimming, followed by the
  // Portuguese reason.
  throw EConvertError("'" + text + "' " + what);
}

// Writes one to four bytes by the size of cp. Example: 0xC9 becomes C3 89.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Latin-1 letters: À..Þ upper, à..þ lower, × and ÷ are not letters.
char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Each Latin-1 lower-case letter sits 32 above its capital, so é (0xE9) maps to É (0xC9); ÿ has
  // no capital here and stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}
char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

template <typename F>
std::string MapCase(const std::string& text, F f) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t cp = NextCodePoint(text, i);
    // Changed code points are re-encoded by AppendUtf8, while unchanged ones, including letters
    // outside Latin-1, keep their original bytes.
    const char32_t mapped = f(cp);
    if (mapped == cp) out.append(text, start, i - start);  // keeps invalid bytes untouched
    else AppendUtf8(out, mapped);
  }
  return out;
}

}  // namespace

// Requires i < text.size(). Example: C3 A9 is a two-byte sequence and gives (0x03 << 6) | 0x29 =
// 0xE9, moving i by 2. A lead byte whose sequence is cut off by the end of the text is returned
// alone.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 1;
  if (i + len > text.size()) len = 1;
  for (int k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
  char32_t cp = len == 1 ? b0 : len == 2 ? b0 & 0x1F : len == 3 ? b0 & 0x0F : b0 & 0x07;
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += len;
  return cp;
}

int64_t StrToInt64(const std::string& text) {
  int64_t v;
  if (!ParseInt64(text, v)) Fail(text, "não é um valor inteiro válido");
  return v;
}

int StrToInt(const std::string& text) {
  // Parsing into 64 bits first means a number outside int's range gets the same message as text
  // that is not a number.
  const int64_t v = StrToInt64(text);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    Fail(text, "não é um valor inteiro válido");
  return static_cast<int>(v);
}

int StrToIntDef(const std::string& text, int fallback) {
  int64_t v;
  if (!ParseInt64(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(v);
}

int64_t StrToInt64Def(const std::string& text, int64_t fallback) {
  int64_t v;
  return ParseInt64(text, v) ? v : fallback;
}

double StrToFloat(const std::string& text) {
  double v;
  if (!ParseFloat(text, v)) Fail(text, "não é um valor de ponto flutuante válido");
  return v;
}

double StrToFloatDef(const std::string& text, double fallback) {
  double v;
  return ParseFloat(text, v) ? v : fallback;
}

TDateTime StrToDate(const std::string& text) {
  TDateTime v;
  if (!ParseDate(text, v)) Fail(text, "não é uma data válida");
  return v;
}

TDateTime StrToDateDef(const std::string& text, TDateTime fallback) {
  TDateTime v;
  return ParseDate(text, v) ? v : fallback;
}

bool TryStrToDate(const std::string& text, TDateTime& out) { return ParseDate(text, out); }

TDateTime StrToDateTime(const std::string& text) {
  TDateTime v;
  if (!ParseDateTime(text, v)) Fail(text, "não é uma data e hora válida");
  return v;
}

TDateTime StrToDateTimeDef(const std::string& text, TDateTime fallback) {
  TDateTime v;
  return ParseDateTime(text, v) ? v : fallback;
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::string TrimLeft(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i);
}

std::string TrimRight(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(static_cast<unsigned char>(text[n - 1]))) --n;
  return text.substr(0, n);
}

std::string UpperCase(const std::string& text) { return MapCase(text, ToUpper); }
std::string LowerCase(const std::string& text) { return MapCase(text, ToLower); }
// Both sides are lower-cased before comparing, so only ASCII and Latin-1 case differences are
// ignored.
bool SameText(const std::string& a, const std::string& b) { return LowerCase(a) == LowerCase(b); }

// Each malformed byte counts as one character, because NextCodePoint steps over it alone.
size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    NextCodePoint(text, i);
    ++n;
  }
  return n;
}

// A start1 below 1 counts as 1, and a start past the end or a count of 0 gives "". count may
// exceed what remains. Example: Copy("ação", 2, 2) skips "a" and returns "çã", four bytes.
std::string Copy(const std::string& text, size_t start1, size_t count) {
  if (start1 < 1) start1 = 1;
  size_t i = 0, index = 1;
  while (i < text.size() && index < start1) {
    NextCodePoint(text, i);
    ++index;
  }
  const size_t begin = i;
  for (size_t k = 0; k < count && i < text.size(); ++k) NextCodePoint(text, i);
  return text.substr(begin, i - begin);
}

}  // namespace host
