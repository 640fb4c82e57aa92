/*
 * Renders numbers and date-times as Brazilian texts. FormatFloat fetches a cached split and
 * analysis of its picture. ToDecimalText then turns the value into decimal digit strings, rounded
 * from its 15 significant digits. Render walks the chosen section, copying literals and placing
 * the digits, the sign, grouping dots and the decimal comma. FormatDateTime scans its picture left
 * to right, using the length of each run of one letter to choose a field. FloatToStr shares
 * SignificantDigits with the number path.
 */
#include "host/runtime/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "host/runtime/convert.h"

namespace host {

// Indexed by month - 1; FormatDateTime uses the long names for "mmmm" and the short ones for
// "mmm".
const char* const kLongMonthNames[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                         "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kShortMonthNames[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                          "jul", "ago", "set", "out", "nov", "dez"};

namespace {

// Index 0 is Sunday, matching the numbering of DayOfWeek.
const char* const kLongDayNames[7] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                      "quinta-feira", "sexta-feira",   "sábado"};
const char* const kShortDayNames[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

// The 15 significant digits of a positive finite value without trailing
// zeros, and the decimal exponent of the first: 2,675 -> "2675", 0. The same
// digits as printf's "%.14e", without its locale look-ups and big-number
// arithmetic, which cost more than the rest of a report's formatting.
std::string SignificantDigits(double a, int& exp) {
  char buf[64];
  // With precision 14, to_chars writes one digit, '.', 14 digits and an exponent such as "e-02".
  // The '.' at buf[1] is skipped, and a '+' before the exponent is passed over because from_chars
  // does not accept it. Example: 0,05 gives "5" and exp -2.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
  (void)ec;  // 64 bytes hold any double in this form
  std::string mant(1, buf[0]);
  mant.append(buf + 2, 14);
  const char* e = std::find(buf, end, 'e');
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  return mant;
}

// The decimal digits of |value|, taken from its 15 significant digits and then
// rounded at `decimals` places, a half going away from zero. Deciding on the
// text rather than on the binary value is what makes 2,675 round to 2,68.
struct DecimalText {
  std::string int_digits = "0";  // no leading zeros; "0" for values below 1
  std::string frac_digits;       // at most `decimals` digits, trailing zeros kept
  bool zero = true;
};

DecimalText ToDecimalText(double value, int decimals) {
  DecimalText out;
  const double a = std::fabs(value);
  // Zero, NaN and infinity all give the default: int_digits "0" with zero set.
  if (a == 0 || !std::isfinite(a)) return out;
  if (a < 1e15 && a == std::floor(a)) {
    // A whole number of at most 15 digits (a code, a count) is its own text.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(a));
    (void)ec;
    out.int_digits.assign(buf, end);
    out.zero = false;
    return out;
  }
  // Larger numbers keep only 15 significant digits, so any digits beyond those come back as zeros.
  int exp = 0;
  const std::string mant = SignificantDigits(a, exp);

  std::string ip, fp;
  // Example: mant "12345" with exp 3 splits into "1234" and "5". With exp -2, mant "5" gives "0"
  // and "05", which is 0,05.
  if (exp >= 0) {
    const size_t n_int = static_cast<size_t>(exp) + 1;
    if (mant.size() > n_int) {
      ip = mant.substr(0, n_int);
      fp = mant.substr(n_int);
    } else {
      ip = mant + std::string(n_int - mant.size(), '0');
    }
  } else {
    ip = "0";
    fp = std::string(static_cast<size_t>(-exp - 1), '0') + mant;
  }

  if (decimals < 0) decimals = 0;
  if (fp.size() > static_cast<size_t>(decimals)) {
    // Only the first dropped digit decides the rounding. The carry then runs through the integer
    // and fraction digits together. Example: 9,995 at 2 decimals turns "999" into "000" and leaves
    // i below 0. A "1" is then prepended, so ip grows to "10" and fp is "00".
    const bool up = fp[decimals] >= '5';
    fp.resize(decimals);
    if (up) {
      std::string all = ip + fp;
      int i = static_cast<int>(all.size()) - 1;
      for (; i >= 0; --i) {
        if (all[i] == '9') {
          all[i] = '0';
        } else {
          ++all[i];
          break;
        }
      }
      if (i < 0) {
        all.insert(all.begin(), '1');
        ip = all.substr(0, ip.size() + 1);
      } else {
        ip = all.substr(0, ip.size());
      }
      fp = all.substr(ip.size());
    }
  }
  size_t nz = ip.find_first_not_of('0');
  ip = nz == std::string::npos ? "0" : ip.substr(nz);
  out.int_digits = ip;
  out.frac_digits = fp;
  // zero is set when rounding leaves only zeros, as for 0,004 at 2 decimals. FormatFloat uses it
  // to pick the zero section and to drop the minus sign.
  out.zero = ip == "0" && fp.find_first_not_of('0') == std::string::npos;
  return out;
}

// Sections of a picture split at ";" outside quoted text.
std::vector<std::string> SplitSections(const std::string& pattern) {
  // Starting with one section means an empty picture gives one empty section, and "a;;b" yields an
  // empty middle one. Quote characters stay in the section text so Analyse and Render can honour
  // them.
  std::vector<std::string> out(1);
  char quote = 0;
  for (char c : pattern) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

struct Picture {
  int int_places = 0;     // "0" and "#" before the decimal point
  int min_int = 0;        // required integer digits
  int frac_places = 0;    // "0" and "#" after the decimal point
  int min_frac = 0;       // required decimals
  bool grouping = false;  // a "," in the integer part
};

// min_int counts the places from the first "0" to the point, so "#,##0.00" gives int_places 4 and
// min_int 1. min_frac is the position of the last "0" after the point, so "0.0#" gives frac_places
// 2 and min_frac 1. Quoted text counts for nothing.
Picture Analyse(const std::string& section) {
  Picture p;
  bool after_point = false;
  int first_zero = -1;
  char quote = 0;
  for (char c : section) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '0' || c == '#') {
      if (after_point) {
        ++p.frac_places;
        if (c == '0') p.min_frac = p.frac_places;
      } else {
        if (c == '0' && first_zero < 0) first_zero = p.int_places;
        ++p.int_places;
      }
    } else if (c == '.') {
      after_point = true;
    } else if (c == ',' && !after_point) {
      p.grouping = true;
    }
  }
  if (first_zero >= 0) p.min_int = p.int_places - first_zero;
  return p;
}

std::string Render(const std::string& section, const Picture& p, const DecimalText& num, bool negative) {
  // A value below 1 starts with no digits, so "#" places print nothing. The digits are then padded
  // to min_int, and frac is trimmed or padded to min_frac.
  std::string digits = num.int_digits == "0" ? "" : num.int_digits;
  if (static_cast<int>(digits.size()) < p.min_int) digits.insert(0, p.min_int - digits.size(), '0');
  std::string frac = num.frac_digits;
  while (static_cast<int>(frac.size()) > p.min_frac && !frac.empty() && frac.back() == '0') frac.pop_back();
  if (static_cast<int>(frac.size()) < p.min_frac) frac.append(p.min_frac - frac.size(), '0');

  std::string out;
  bool sign_pending = negative;
  auto put_sign = [&] {
    if (sign_pending) out += '-';
    sign_pending = false;
  };
  const int len = static_cast<int>(digits.size());
  // extra is how many digits exceed the integer places. When it is positive, the first placeholder
  // writes all the surplus digits at once. When it is negative, the first -extra placeholders
  // write nothing. Example: "00" with 12345 writes "1234" at the first place and "5" at the
  // second, while "#,##0" with 5 writes only at the last place.
  const int extra = len - p.int_places;
  // put_sign writes the pending '-' just before the first digit, so a prefix such as "R$" comes
  // ahead of it. While grouping, a '.' follows every third digit counted from the right. Example:
  // "#,##0.00" with 1234,5 gives "1.234,50".
  auto put_digit = [&](int k) {
    put_sign();
    out += digits[k];
    const int from_right = len - 1 - k;
    if (p.grouping && from_right > 0 && from_right % 3 == 0) out += '.';
  };

  bool after_point = false;
  bool any_int_digit = false;
  int int_seen = 0, frac_seen = 0;
  char quote = 0;
  for (char c : section) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        out += c;
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if ((c == '0' || c == '#') && !after_point) {
      const int j = int_seen++;
      const int to = j + extra;
      const int from = j == 0 ? 0 : to;
      for (int k = from; k <= to; ++k) {
        if (k >= 0) {
          put_digit(k);
          any_int_digit = true;
        }
      }
    } else if (c == '0' || c == '#') {
      if (frac_seen < static_cast<int>(frac.size())) out += frac[frac_seen];
      ++frac_seen;
    } else if (c == '.' && !after_point) {
      after_point = true;
      // digits beyond the picture when it has no integer placeholder at all
      if (p.int_places == 0)
        for (int k = 0; k < len; ++k) put_digit(k);
      // The decimal comma, and a sign not yet written, appear only when there are decimals to
      // write.
      if (!frac.empty()) {
        put_sign();
        out += ',';
      }
    } else if (c == ',' && !after_point) {
      // grouping flag only
    } else if (!after_point && int_seen > 0 && int_seen < p.int_places && !any_int_digit) {
      // a literal between integer places before any digit is left out ("#-##" for 5)
    } else {
      // Other characters are copied, including a "," that comes after the point.
      out += c;
    }
  }
  if (p.int_places == 0 && !after_point) {
    for (int k = 0; k < len; ++k) put_digit(k);
  }
  if (sign_pending) out.insert(out.begin(), '-');
  return out;
}

std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

int DayOfWeek(TDateTime value) {  // 0 = Sunday; day 0 (30/12/1899) was a Saturday
  const long long d = static_cast<long long>(std::floor(value));
  // The double modulo keeps days before 30/12/1899 in 0..6: day -1 gives 5, a Friday.
  return static_cast<int>(((d + 6) % 7 + 7) % 7);
}

}  // namespace

namespace {

// A picture split into its sections, each analysed.
struct ParsedPattern {
  std::vector<std::string> sections;
  std::vector<Picture> pictures;
};

// Reports format every amount of every row with one of a few pictures: each
// is split and analysed once per thread, not once per value.
const ParsedPattern& Parse(const std::string& pattern) {
  // Being thread_local, the cache needs no locking. The returned reference stays valid only until
  // a later call on the same thread clears the map, so FormatFloat finishes with it before that.
  thread_local std::unordered_map<std::string, ParsedPattern> parsed;
  auto found = parsed.find(pattern);
  if (found != parsed.end()) return found->second;
  if (parsed.size() >= 256) parsed.clear();  // pictures built on the fly should not pile up
  ParsedPattern entry;
  entry.sections = SplitSections(pattern);
  for (const std::string& section : entry.sections) entry.pictures.push_back(Analyse(section));
  return parsed.emplace(pattern, std::move(entry)).first->second;
}

}  // namespace

std::string FormatFloat(const std::string& pattern, double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // An empty picture falls back to the general float text.
  if (pattern.empty()) return FloatToStr(value);
  const ParsedPattern& parsed = Parse(pattern);
  const auto& sections = parsed.sections;
  const auto& pictures = parsed.pictures;
  // The zero test uses the first section's decimals. With "0.00;;'zero'", a value of 0,004
  // therefore picks the third section.
  const DecimalText first = ToDecimalText(value, pictures[0].frac_places);
  if (first.zero && sections.size() >= 3 && !sections[2].empty())
    return Render(sections[2], pictures[2], ToDecimalText(0, 0), false);
  // The negative section gets the magnitude and negative = false, so the section's own literals
  // are the only sign written.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty())
    return Render(sections[1], pictures[1], ToDecimalText(value, pictures[1].frac_places), false);
  // A value that rounds to zero loses its minus sign: -0,001 with "0.00" gives "0,00".
  return Render(sections[0], pictures[0], first, value < 0 && !first.zero);
}

std::string FormatDateTime(const std::string& pattern, TDateTime value) {
  const CivilDate date = DecodeDate(value);
  int hour, minute, second, msec;
  DecodeTime(value, hour, minute, second, msec);
  std::string out;
  bool after_hour = false;
  const size_t n = pattern.size();
  size_t i = 0;
  // run counts the letters equal to lower in either case and moves i past them, so "MM" and "mm"
  // are the same field.
  auto run = [&](char lower) {
    size_t k = i;
    while (k < n && std::tolower(static_cast<unsigned char>(pattern[k])) == lower) ++k;
    const size_t count = k - i;
    i = k;
    return count;
  };
  while (i < n) {
    const char c = pattern[i];
    const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '\'' || c == '"') {
      const size_t end = pattern.find(c, i + 1);
      // An unclosed quote copies the rest of the picture.
      out += pattern.substr(i + 1, (end == std::string::npos ? n : end) - i - 1);
      i = end == std::string::npos ? n : end + 1;
      continue;
    }
    switch (lc) {
      case 'd': {
        const size_t cnt = run('d');
        if (cnt == 1) out += std::to_string(date.day);
        else if (cnt == 2) out += Pad(date.day, 2);
        else if (cnt == 3) out += kShortDayNames[DayOfWeek(value)];
        else if (cnt == 4) out += kLongDayNames[DayOfWeek(value)];
        else if (cnt == 5) out += DateToStr(value);
        else out += FormatDateTime("d 'de' mmmm 'de' yyyy", value);
        after_hour = false;
        break;
      }
      case 'm': {
        size_t cnt = run('m');
        // after_hour is set only by an hour field and cleared by every other field, while literals
        // such as ':' leave it alone. So "hh:mm" gives minutes, but "hh dd mm" gives the month.
        if (after_hour && cnt <= 2) {
          out += cnt == 1 ? std::to_string(minute) : Pad(minute, 2);
        } else if (cnt == 1) {
          out += std::to_string(date.month);
        } else if (cnt == 2) {
          out += Pad(date.month, 2);
        } else if (cnt == 3) {
          out += kShortMonthNames[date.month - 1];
        } else {
          out += kLongMonthNames[date.month - 1];
        }
        after_hour = false;
        break;
      }
      case 'y': {
        const size_t cnt = run('y');
        // One or two y's give the last two digits of the year; three or more give four.
        out += cnt <= 2 ? Pad(date.year % 100, 2) : Pad(date.year, 4);
        after_hour = false;
        break;
      }
      case 'h': {
        const size_t cnt = run('h');
        out += cnt == 1 ? std::to_string(hour) : Pad(hour, 2);
        after_hour = true;
        break;
      }
      case 'n': {
        const size_t cnt = run('n');
        out += cnt == 1 ? std::to_string(minute) : Pad(minute, 2);
        after_hour = false;
        break;
      }
      case 's': {
        const size_t cnt = run('s');
        out += cnt == 1 ? std::to_string(second) : Pad(second, 2);
        after_hour = false;
        break;
      }
      case 'z': {
        const size_t cnt = run('z');
        out += cnt >= 3 ? Pad(msec, 3) : std::to_string(msec);
        after_hour = false;
        break;
      }
      // A 'c' takes no run, so each 'c' writes the full date-time.
      case 'c':
        ++i;
        out += DateTimeToStr(value);
        after_hour = false;
        break;
      case 't': {
        const size_t cnt = run('t');
        // One 't' gives hh:nn, and two or more give hh:nn:ss.
        out += cnt == 1 ? Pad(hour, 2) + ":" + Pad(minute, 2) : TimeToStr(value);
        after_hour = false;
        break;
      }
      default:
        // Any other character, '/' and ':' among them, is copied as it stands.
        out += c;
        ++i;
    }
  }
  return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime("dd/mm/yyyy", value); }

std::string TimeToStr(TDateTime value) { return FormatDateTime("hh:nn:ss", value); }

std::string DateTimeToStr(TDateTime value) {
  int h, m, s, ms;
  DecodeTime(value, h, m, s, ms);
  // Milliseconds are ignored, so a time under one second past midnight prints as the date alone.
  if (h == 0 && m == 0 && s == 0) return DateToStr(value);
  return DateToStr(value) + " " + TimeToStr(value);
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  int exp = 0;
  // Working from 15 significant digits hides binary noise: 0.1 + 0.2 yields mantissa "3" with exp
  // -1 and prints "0,3".
  const std::string mant = SignificantDigits(std::fabs(value), exp);
  std::string out = value < 0 ? "-" : "";
  // Exponent form is used below 0,0001 and from 1E15 up: 1E20 gives "1E20" and 0,000015 gives
  // "1,5E-5".
  if (exp >= 15 || exp < -4) {
    out += mant.substr(0, 1);
    if (mant.size() > 1) {
      out += ',';
      out.append(mant, 1);
    }
    out += 'E';
    out += std::to_string(exp);
    return out;
  }
  std::string ip, fp;
  if (exp >= 0) {
    const size_t n_int = static_cast<size_t>(exp) + 1;
    ip = mant.size() > n_int ? mant.substr(0, n_int) : mant + std::string(n_int - mant.size(), '0');
    fp = mant.size() > n_int ? mant.substr(n_int) : "";
  } else {
    ip = "0";
    // Example: 0,0001 has exp -4, so three zeros go before the "1".
    fp = std::string(static_cast<size_t>(-exp - 1), '0') + mant;
  }
  out += ip;
  if (!fp.empty()) out += "," + fp;
  return out;
}

std::string IntToStr(long long value) { return std::to_string(value); }

}  // namespace host
