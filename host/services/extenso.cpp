// Number words follow the usual Brazilian writing of cheques and contracts:
// "cem" for a round hundred and "cento" otherwise; "mil" alone for 1000;
// groups joined by ", ", except that the last group is joined by " e " when it
// is below 100 or a round hundred ("mil e cem", "um milhão e duzentos mil") and
// by a blank after "mil" otherwise ("mil duzentos e trinta e quatro"); a round
// number of millions or billions takes "de" before the unit ("um milhão de reais").
#include "host/services/extenso.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"

namespace host {

namespace {

const char* const kUnits[20] = {"zero",  "um",     "dois",     "três",     "quatro",   "cinco",    "seis",
                                "sete",  "oito",   "nove",     "dez",      "onze",     "doze",     "treze",
                                "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kTens[10] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kHundreds[10] = {"",           "cento",      "duzentos",  "trezentos",  "quatrocentos",
                                   "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

constexpr int64_t kMax = 999999999999LL;  // 999 billions and change

// 1..999
std::string Group(int n) {
  if (n == 100) return "cem";
  std::string out;
  const int h = n / 100, rest = n % 100;
  if (h) out = kHundreds[h];
  if (rest) {
    if (!out.empty()) out += " e ";
    if (rest < 20) {
      out += kUnits[rest];
    } else {
      out += kTens[rest / 10];
      if (rest % 10) out += std::string(" e ") + kUnits[rest % 10];
    }
  }
  return out;
}

// 0..kMax
std::string Words(int64_t n) {
  if (n == 0) return "zero";
  struct Part {
    int value;
    std::string text;
  };
  std::vector<Part> parts;
  const int billions = static_cast<int>(n / 1000000000), millions = static_cast<int>(n / 1000000 % 1000),
            thousands = static_cast<int>(n / 1000 % 1000), units = static_cast<int>(n % 1000);
  if (billions) parts.push_back({billions, Group(billions) + (billions == 1 ? " bilhão" : " bilhões")});
  if (millions) parts.push_back({millions, Group(millions) + (millions == 1 ? " milhão" : " milhões")});
  if (thousands) parts.push_back({thousands, thousands == 1 ? "mil" : Group(thousands) + " mil"});
  if (units) parts.push_back({units, Group(units)});
  std::string out = parts[0].text;
  for (size_t i = 1; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const bool round = parts[i].value < 100 || parts[i].value % 100 == 0;
    if (last && round) out += " e ";
    else if (last && units && thousands && parts.size() >= 2 && parts[i - 1].text.ends_with("mil")) out += " ";
    else out += ", ";
    out += parts[i].text;
  }
  return out;
}

bool IsBlank(const std::string& s) { return Trim(s).empty(); }

// A unit word of letters follows after a blank; one of punctuation only
// (the "." that closes a sentence) is glued to the number.
std::string WithUnit(const std::string& words, const std::string& unit, bool de) {
  if (IsBlank(unit)) return words;
  const std::string u = Trim(unit);
  bool letters = false;
  for (unsigned char c : u)
    if (std::isalnum(c) || c >= 0x80) letters = true;
  if (!letters) return words + u;
  return words + (de ? " de " : " ") + u;
}

}  // namespace

std::string ValorPorExtenso(double value, const std::string& singular, const std::string& plural, int form) {
  if (!std::isfinite(value)) throw Exception("Valor inválido para escrever por extenso.");
  const std::string prefix = value < 0 ? "menos " : "";
  const double a = std::fabs(value);

  if (form == 2) {
    // The number alone; its decimals, as written by FloatToStr, read after "vírgula".
    const std::string text = FloatToStr(a);
    if (text.find('E') != std::string::npos || a > static_cast<double>(kMax))
      throw Exception("Valor grande demais para escrever por extenso: " + FormatFloat("#,##0.########", value));
    const size_t comma = text.find(',');
    const int64_t whole = std::stoll(text.substr(0, comma));
    std::string words = Words(whole);
    bool one = whole == 1;
    if (comma != std::string::npos) {
      const std::string dec = text.substr(comma + 1);
      size_t zeros = 0;
      while (zeros < dec.size() && dec[zeros] == '0') ++zeros;
      words += " vírgula";
      for (size_t k = 0; k < zeros; ++k) words += " zero";
      words += ' ';
      words += Words(std::stoll(dec.substr(zeros)));
      one = false;
    }
    return prefix + WithUnit(words, one ? singular : plural, false);
  }

  // Currency: whole units and centavos, rounded to the cent on the decimal text.
  const std::string text = FormatFloat("0.00", a);
  const size_t comma = text.find(',');
  if (comma > 12) throw Exception("Valor grande demais para escrever por extenso: " + FormatFloat("#,##0.00", value));
  const int64_t whole = std::stoll(text.substr(0, comma));
  const int cents = std::stoi(text.substr(comma + 1));
  if (whole > kMax) throw Exception("Valor grande demais para escrever por extenso: " + FormatFloat("#,##0.00", value));

  std::string out;
  if (whole > 0 || cents == 0) {
    const bool de = whole >= 1000000 && whole % 1000000 == 0;
    out = WithUnit(Words(whole), whole == 1 ? singular : plural, de);
  }
  if (cents > 0) {
    if (!out.empty()) out += " e ";
    out += Words(cents) + (cents == 1 ? " centavo" : " centavos");
  }
  return prefix + out;
}

}  // namespace host
