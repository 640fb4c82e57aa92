/*
 * Builds SQL literals from Variants and supplies small text helpers for joining, splitting, word
 * wrapping and capitalising, plus safe division and rounding. ValorParaSQL chooses the literal
 * form from the field type and falls back to the value's own kind only for ftUnknown; the quoting,
 * padding and date, time and number helpers above it serve that choice. The text helpers split
 * strings into UTF-8 character sequences with Chars, so widths and letter tests work per character
 * rather than per byte. RoundValor rounds by formatting to text and reading the text back.
 */
#include "host/services/nutil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"

namespace host {

namespace {

// Each single quote is doubled: O'Neil becomes 'O''Neil'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  // Left-pads with zeros: Pad(7, 4) gives "0007"; longer values are kept whole.
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

std::string DateLiteral(TDateTime value) {
  const CivilDate d = DecodeDate(value);
  return Pad(d.year, 4) + "-" + Pad(d.month, 2) + "-" + Pad(d.day, 2);
}

std::string TimeLiteral(TDateTime value) {
  int h, m, s, ms;
  // Milliseconds are decoded but not written.
  DecodeTime(value, h, m, s, ms);
  return Pad(h, 2) + ":" + Pad(m, 2) + ":" + Pad(s, 2);
}

// Digits with "." decimals, never an exponent: Firebird reads "1E5AND" differently.
std::string FloatLiteral(double value) {
  if (!std::isfinite(value)) throw Exception("Valor numérico inválido para SQL: " + FloatToStr(value));
  // At most 15 decimals with no exponent; any comma FormatFloat writes becomes the SQL ".".
  std::string s = FormatFloat("0.###############", value);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

std::string IntegerLiteral(const Variant& value) {
  // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (value.kind() == Variant::Kind::Float) return std::to_string(std::llround(value.AsDouble()));
  return std::to_string(value.AsInt64());
}

// Any fraction of the day counts as a time, so midnight reads as a date only.
bool HasTime(TDateTime value) { return value != std::floor(value); }

// Length in bytes of the UTF-8 sequence led by c (1 for stray bytes).
size_t SeqLen(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// Letters of the texts we handle: ASCII and the Latin-1 ones (À..ÿ without × and ÷).
bool IsLetter(const std::string& ch) {
  // Only ASCII letters and two-byte sequences led by 0xC3, less the two excluded ones, are
  // letters; digits, punctuation and other scripts are not.
  if (ch.size() == 1) return (ch[0] >= 'a' && ch[0] <= 'z') || (ch[0] >= 'A' && ch[0] <= 'Z');
  if (ch.size() == 2 && static_cast<unsigned char>(ch[0]) == 0xC3) {
    const auto b = static_cast<unsigned char>(ch[1]);
    return b != 0x97 && b != 0xB7;
  }
  return false;
}

std::vector<std::string> Chars(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    // The length is capped so a sequence cut short at the end of the text is kept as it stands.
    const size_t n = std::min(SeqLen(static_cast<unsigned char>(text[i])), text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

std::string ValorParaSQL(const Variant& value, TFieldType type) {
  // Null and unassigned give NULL whatever the field type.
  if (value.IsEmpty()) return "NULL";
  if (value.IsArray()) throw Exception("Uma lista de valores não tem forma de literal SQL.");
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
      return IntegerLiteral(value);
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
      return FloatLiteral(value.AsDouble());
    case TFieldType::ftDate:
      // A text value is read through AsDateTime, so it follows StrToDateTime.
      return Quoted(DateLiteral(value.AsDateTime()));
    case TFieldType::ftTime:
      return Quoted(TimeLiteral(value.AsDateTime()));
    case TFieldType::ftDateTime:
      // ftDateTime always writes a time, "00:00:00" at midnight.
      return Quoted(DateLiteral(value.AsDateTime()) + ' ' + TimeLiteral(value.AsDateTime()));
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftBlob:
      return Quoted(value.AsString());
    case TFieldType::ftBoolean:
      return value.AsBool() ? "1" : "0";
    case TFieldType::ftUnknown:
      break;
  }
  // Only ftUnknown reaches here, so the value's own kind chooses the form.
  switch (value.kind()) {
    case Variant::Kind::Integer:
      return IntegerLiteral(value);
    case Variant::Kind::Float:
      return FloatLiteral(value.AsDouble());
    case Variant::Kind::Date: {
      const TDateTime d = value.AsDateTime();
      // A Date with no time of day is written as a date alone.
      return Quoted(HasTime(d) ? DateLiteral(d) + ' ' + TimeLiteral(d) : DateLiteral(d));
    }
    case Variant::Kind::Boolean:
      return value.AsBool() ? "1" : "0";
    default:
      // Only Text reaches here, since empty and array values left earlier.
      return Quoted(value.AsString());
  }
}

std::string TemDados(const std::string& prefix, const std::string& value, const std::string& suffix) {
  // Prefix and suffix appear only around a non-empty value.
  return value.empty() ? "" : prefix + value + suffix;
}

void Add(std::string& list, const std::string& item, const std::string& separator, bool skip_empty) {
  // Without skip_empty an empty item still adds a separator, so "a" plus "" gives "a, " with ", ".
  if (skip_empty && item.empty()) return;
  if (!list.empty()) list += separator;
  list += item;
}

std::vector<std::string> StrToStrArray(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  // An empty text gives no elements, not one empty one.
  if (text.empty()) return out;
  if (separator.empty()) return {text};
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) break;
    out.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // Empty pieces are kept: "a;;b;" split on ";" gives "a", "", "b", "".
  out.push_back(text.substr(start));
  return out;
}

std::string WordWrapString(const std::string& text, int width) {
  // A width of 0 or less returns the text unchanged, line ends included.
  if (width <= 0) return text;
  const size_t w = static_cast<size_t>(width);
  std::vector<std::string> lines;
  // Existing line ends are kept; each paragraph is wrapped on its own.
  std::string normalised;
  for (size_t i = 0; i < text.size(); ++i) {
    // CRLF and a lone CR both become one LF, so each paragraph splits once.
    if (text[i] == '\r') {
      normalised += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalised += text[i];
    }
  }
  for (const std::string& para : StrToStrArray(normalised, "\n")) {
    const std::vector<std::string> chars = Chars(para);
    std::vector<std::string> line;  // characters of the line being built
    size_t i = 0;
    bool first = true;
    auto flush = [&] {
      while (!line.empty() && line.back() == " ") line.pop_back();
      std::string s;
      for (const auto& c : line) s += c;
      lines.push_back(s);
      line.clear();
    };
    while (i < chars.size()) {
      size_t j = i;
      while (j < chars.size() && chars[j] == " ") ++j;
      const size_t blanks = j - i;
      size_t k = j;
      while (k < chars.size() && chars[k] != " ") ++k;
      const size_t word = k - j;
      // Blanks after the last word are dropped.
      if (word == 0) break;  // trailing blanks
      // Leading blanks survive only at the start of the paragraph; blanks before a word that opens
      // a new line are dropped.
      const bool keep_blanks = first || !line.empty();
      if (keep_blanks && line.size() + blanks + word <= w) {
        line.insert(line.end(), chars.begin() + i, chars.begin() + k);
      } else {
        if (!line.empty()) flush();
        size_t p = j;
        // Example: width 4 and a ten-character word give "abcd" and "efgh" flushed, and "ij" stays
        // to start the next line.
        while (k - p > w) {  // a word wider than the line is cut
          line.assign(chars.begin() + p, chars.begin() + p + w);
          flush();
          p += w;
        }
        line.assign(chars.begin() + p, chars.begin() + k);
      }
      first = false;
      i = k;
    }
    flush();
  }
  std::string out;
  for (size_t n = 0; n < lines.size(); ++n) {
    // Lines are joined by CRLF, with none after the last.
    if (n) out += "\r\n";
    out += lines[n];
  }
  return out;
}

std::string Capitalize(const std::string& text) {
  std::string out;
  bool start = true;
  for (const std::string& c : Chars(text)) {
    // Each letter after a non-letter goes upper and the rest lower: "joão da SILVA" becomes "João
    // Da Silva".
    if (IsLetter(c)) {
      out += start ? UpperCase(c) : LowerCase(c);
      start = false;
    } else {
      out += c;
      start = true;
    }
  }
  return out;
}

std::string CapitalizeCaption(const std::string& text) {
  std::string out;
  bool done = false;
  for (const std::string& c : Chars(text)) {
    // Only the first letter of the whole text goes upper; "ABC DEF" becomes "Abc def".
    if (!done && IsLetter(c)) {
      out += UpperCase(c);
      done = true;
    } else {
      out += LowerCase(c);
    }
  }
  return out;
}

double RoundValor(double value, int decimals) {
  // NaN and infinities come back unchanged; decimals are clamped to 0..15.
  if (!std::isfinite(value)) return value;
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  std::string s = FormatFloat("0." + std::string(decimals, '0'), value);
  for (char& c : s)
    if (c == ',') c = '.';
  double out = 0;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return out;
}

// Division by zero gives 0 rather than an infinity or NaN: Dividir(5, 0) is 0.
double Dividir(double a, double b) { return b == 0 ? 0 : a / b; }

}  // namespace host
