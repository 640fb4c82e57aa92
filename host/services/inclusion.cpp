/*
 * Reads inclusion expressions into items, each a single value or a range, and then either renders
 * them as an SQL condition or tests one value against them. Both public functions parse the
 * expression again on each call. Parse picks text or integer items from the first entry of types
 * and stops on a malformed item through Invalid, which always throws. Integer items pass through
 * ParseCode, which checks digits and 64-bit overflow; text items are ordered by plain std::string
 * comparison.
 */
#include "host/services/inclusion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/services/nutil.h"

namespace host {

namespace {

// One item of an expression: a single value (low == high) or a range.
// Integer kinds keep numbers, the text kind keeps the texts.
struct Item {
  // Integer bounds; after Parse low is never above high, and a single value has low equal to high.
  int64_t low = 0, high = 0;
  // Text bounds, ordered bytewise, so "B..A" is stored as "A".."B".
  std::string low_text, high_text;
  // Cleared when both ends are equal, so "5..5" goes into the IN list as a single value.
  bool range = false;
};

struct Parsed {
  bool text = false;
  std::vector<Item> items;
};

// An empty types vector reads as integer codes.
bool IsTextKind(const std::vector<int>& types) { return !types.empty() && types[0] == itText; }

// Marked noreturn so callers can use it like a throw; the text flag only picks the hint in the
// message.
[[noreturn]] void Invalid(const std::string& expression, bool text) {
  if (text)
    throw Exception("Expressão de inclusão inválida: '" + expression +
                    "'. Use valores separados por \";\" e intervalos como \"A..C\".");
  throw Exception("Expressão de inclusão inválida: '" + expression +
                  "'. Use códigos separados por \";\" e intervalos como \"1..5\".");
}

// Only ASCII digits with an optional leading "-"; anything else, or a number
// beyond 64 bits, is not a code.
std::optional<int64_t> ParseCode(const std::string& text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  // "" and a lone "-" have no digits and are rejected.
  if (i >= text.size()) return std::nullopt;
  // Example: "-9223372036854775808" accumulates exactly to min and is returned as is.
  int64_t acc = 0;  // accumulated negative so that the most negative value fits
  const int64_t min = std::numeric_limits<int64_t>::min();
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    // Checks before multiplying: acc*10 - d stays at or above min exactly when acc is at least
    // (min+d)/10, and division of a negative truncates toward zero, which rounds that bound up as
    // needed.
    if (acc < (min + d) / 10) return std::nullopt;
    acc = acc * 10 - d;
  }
  if (!negative) {
    // A positive text that reaches min, "9223372036854775808", has no positive int64 form.
    if (acc == min) return std::nullopt;
    acc = -acc;
  }
  return acc;
}

Parsed Parse(const std::string& expression, const std::vector<int>& types) {
  Parsed out;
  out.text = IsTextKind(types);
  const std::string expr = Trim(expression);
  size_t start = 0;
  // Using <= reads the piece after the last ";"; an empty expression yields one empty piece, which
  // is skipped, leaving no items.
  while (start <= expr.size()) {
    size_t end = expr.find(';', start);
    if (end == std::string::npos) end = expr.size();
    const std::string piece = Trim(expr.substr(start, end - start));
    start = end + 1;
    if (piece.empty()) continue;
    Item item;
    const size_t dots = piece.find("..");
    // A single value uses the whole piece as both ends, so both kinds share one path below.
    std::string a = piece, b = piece;
    if (dots != std::string::npos) {
      a = Trim(piece.substr(0, dots));
      b = Trim(piece.substr(dots + 2));
      item.range = true;
      // "..5" and "3.." are rejected.
      if (a.empty() || b.empty()) Invalid(expr, out.text);
    }
    if (out.text) {
      if (b.find("..") != std::string::npos) Invalid(expr, true);
      item.low_text = a;
      item.high_text = b;
      if (item.low_text > item.high_text) std::swap(item.low_text, item.high_text);
    } else {
      // A second ".." left in b fails ParseCode, so "1..2..3" raises here as well.
      const auto lo = ParseCode(a), hi = ParseCode(b);
      if (!lo || !hi) Invalid(expr, false);
      item.low = std::min(*lo, *hi);
      item.high = std::max(*lo, *hi);
      if (item.low == item.high) item.range = false;
    }
    if (out.text && item.low_text == item.high_text) item.range = false;
    out.items.push_back(item);
  }
  return out;
}

// The members the engine accepts in one IN list.
constexpr size_t kMaxInList = 1500;

}  // namespace

// Only columns[0] and types[0] are read. An empty expression returns "" before the column check,
// so a missing column raises only when there is something to filter.
std::string FilterInterval(const std::vector<std::string>& columns, const std::string& expression,
                           const std::vector<int>& types, bool with_and, int /*decimals*/, int /*last*/) {
  const Parsed parsed = Parse(expression, types);
  if (parsed.items.empty()) return "";
  if (columns.empty() || columns[0].empty()) throw Exception("Filtro de inclusão sem coluna.");
  const std::string& col = columns[0];
  auto literal = [&](const Item& it, bool high) {
    // Texts are quoted by ValorParaSQL with inner quotes doubled; codes are written as bare
    // digits.
    if (parsed.text) return ValorParaSQL(Variant(high ? it.high_text : it.low_text), TFieldType::ftString);
    return std::to_string(high ? it.high : it.low);
  };
  // The engine takes at most kMaxInList members in one IN list: a longer pick
  // goes in groups of that size joined by OR.
  std::vector<std::string> singles;
  std::string ranges;
  for (const Item& it : parsed.items) {
    if (it.range) {
      // Each range carries a leading " OR ", which is removed later when there is no IN list.
      ranges += " OR " + col + " BETWEEN " + literal(it, false) + " AND " + literal(it, true);
    } else {
      singles.push_back(literal(it, false));
    }
  }
  std::string body;
  // Example: 3200 single values give groups starting at 0, 1500 and 3000, which makes IN lists of
  // 1500, 1500 and 200 joined by " OR ".
  for (size_t first = 0; first < singles.size(); first += kMaxInList) {
    if (!body.empty()) body += " OR ";
    body += col + " IN (";
    for (size_t i = first; i < std::min(singles.size(), first + kMaxInList); ++i) {
      if (i > first) body += ",";
      body += singles[i];
    }
    body += ")";
  }
  // substr(4) drops the first range's " OR ". Example: "1;3;10..20" gives "COL IN (1,3) OR COL
  // BETWEEN 10 AND 20". Items are non-empty here, so the body is never empty.
  body = body.empty() ? ranges.substr(4) : body + ranges;
  return (with_and ? " AND (" : "(") + body + ")";
}

bool CheckInInclusion(const Variant& value, const std::string& expression, const std::vector<int>& types) {
  // Parsing comes first, so a malformed expression raises even when value is null.
  const Parsed parsed = Parse(expression, types);
  if (parsed.items.empty() || value.IsEmpty() || value.IsArray()) return false;
  if (parsed.text) {
    // The comparison is bytewise: with the item "1..2", the text "15" is included.
    const std::string v = value.AsString();
    for (const Item& it : parsed.items)
      if (v >= it.low_text && v <= it.high_text) return true;
    return false;
  }
  int64_t v;
  switch (value.kind()) {
    case Variant::Kind::Integer:
    // Booleans count as 1 and 0.
    case Variant::Kind::Boolean:
      v = value.AsInt64();
      break;
    case Variant::Kind::Float: {
      const double d = value.AsDouble();
      // Floats with a fraction never match; the bound keeps the cast within the int64 range.
      if (d != std::floor(d) || std::fabs(d) > 9.2e18) return false;
      v = static_cast<int64_t>(d);
      break;
    }
    // Text and the remaining kinds must read as a code once trimmed; otherwise they are not
    // included.
    default: {
      const auto code = ParseCode(Trim(value.AsString()));
      if (!code) return false;
      v = *code;
    }
  }
  for (const Item& it : parsed.items)
    if (v >= it.low && v <= it.high) return true;
  return false;
}

}  // namespace host
