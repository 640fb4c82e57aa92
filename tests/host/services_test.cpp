// Amounts in words, SQL literals, text utilities and the domain services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/convert.h"
#include "host/services/domain.h"
#include "host/services/extenso.h"
#include "host/services/nutil.h"

namespace host {
namespace {

// One row: the amount, the unit words for one and for many, the form, and the exact wording
// expected.
struct ExtensoCase {
  double value;
  const char* singular;
  const char* plural;
  int form;
  const char* expected;
};

// Form 1 reads money: whole units, then centavos after e, centavos alone below 1 and zero reais at
// 0. Groups join with e when the lower part is below a hundred or a round hundred (mil e cem, dois
// mil e um) and with a comma after millions and billions otherwise; a round million takes de
// reais. Negatives start with menos, and 2.675 gives 68 centavos.
TEST(ValorPorExtenso, Forms) {
  // In form 2 the decimals are read digit by digit after vírgula, so 1.05 gives um vírgula zero
  // cinco; a unit of a single space adds no word, and a dot attaches straight to the last word.
  const std::vector<ExtensoCase> cases = {
      {1234.5, "real", "reais", 1, "mil duzentos e trinta e quatro reais e cinquenta centavos"},
      {1, "real", "reais", 1, "um real"},
      {100, "real", "reais", 1, "cem reais"},
      {101, "real", "reais", 1, "cento e um reais"},
      {14, "real", "reais", 1, "quatorze reais"},
      {1100, "real", "reais", 1, "mil e cem reais"},
      {2001, "real", "reais", 1, "dois mil e um reais"},
      {21000, "real", "reais", 1, "vinte e um mil reais"},
      {1000000, "real", "reais", 1, "um milhão de reais"},
      {2000000000, "real", "reais", 1, "dois bilhões de reais"},
      {1100000000, "real", "reais", 1, "um bilhão e cem milhões de reais"},
      {1200000, "real", "reais", 1, "um milhão e duzentos mil reais"},
      {1000234, "real", "reais", 1, "um milhão, duzentos e trinta e quatro reais"},
      {1234567.89, "real", "reais", 1,
       "um milhão, duzentos e trinta e quatro mil quinhentos e sessenta e sete reais e oitenta e nove centavos"},
      {999999999999.0, "real", "reais", 1,
       "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove mil "
       "novecentos e noventa e nove reais"},
      {0, "real", "reais", 1, "zero reais"},
      {0.5, "real", "reais", 1, "cinquenta centavos"},
      {0.01, "real", "reais", 1, "um centavo"},
      {2.675, "real", "reais", 1, "dois reais e sessenta e oito centavos"},
      {1, "Real", "Reais", 1, "um Real"},
      {3, " ", " ", 1, "três"},
      {0, " ", " ", 1, "zero"},
      {15, "dias", "dias", 2, "quinze dias"},
      {2026, ".", ".", 2, "dois mil e vinte e seis."},
      {2.5, " ", " ", 2, "dois vírgula cinco"},
      {1.05, " ", " ", 2, "um vírgula zero cinco"},
      {-10, "real", "reais", 1, "menos dez reais"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValorPorExtenso(c.value, c.singular, c.plural, c.form), c.expected) << c.value;
  // 999999999999 is still read but 1e12 raises; this call also takes the default form.
  EXPECT_THROW(ValorPorExtenso(1e12, "real", "reais"), Exception);
}

// Numbers are written with a dot decimal and all their digits, so 1e20 gives 21 digits and 0.1 +
// 0.2 gives 0.3; text is quoted with inner apostrophes doubled. Dates are quoted year first:
// ftDate drops the time, ftDateTime always adds it, and ftUnknown adds it only when the day
// fraction is nonzero. A null or empty Variant gives NULL.
TEST(ValorParaSQL, Literals) {
  const TDateTime day = EncodeDate(2026, 1, 31);
  const TDateTime moment = day + EncodeTime(14, 7, 9, 0);
  // Each case pairs a Variant with the field type that steers how it is written.
  struct Case {
    Variant value;
    TFieldType type;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {Variant(1), TFieldType::ftInteger, "1"},
      {Variant(int64_t{12345678901}), TFieldType::ftUnknown, "12345678901"},
      {Variant(-5), TFieldType::ftUnknown, "-5"},
      {Variant(2.0), TFieldType::ftInteger, "2"},
      {Variant("7"), TFieldType::ftInteger, "7"},
      {Variant(uint8_t{14}), TFieldType::ftUnknown, "14"},
      {Variant::FromDate(day), TFieldType::ftDate, "'2026-01-31'"},
      {Variant::FromDate(moment), TFieldType::ftDate, "'2026-01-31'"},
      {Variant(0.0), TFieldType::ftDate, "'1899-12-30'"},
      {Variant(static_cast<double>(day)), TFieldType::ftDate, "'2026-01-31'"},
      {Variant::FromDate(moment), TFieldType::ftUnknown, "'2026-01-31 14:07:09'"},
      {Variant::FromDate(day), TFieldType::ftUnknown, "'2026-01-31'"},
      {Variant::FromDate(day), TFieldType::ftDateTime, "'2026-01-31 00:00:00'"},
      {Variant("2;3;0"), TFieldType::ftString, "'2;3;0'"},
      {Variant("O'Brien"), TFieldType::ftUnknown, "'O''Brien'"},
      {Variant(5), TFieldType::ftString, "'5'"},
      {Variant(1234.5), TFieldType::ftUnknown, "1234.5"},
      {Variant(-0.25), TFieldType::ftFloat, "-0.25"},
      {Variant(0.1 + 0.2), TFieldType::ftUnknown, "0.3"},
      {Variant(1e20), TFieldType::ftUnknown, "100000000000000000000"},
      {Variant::Null(), TFieldType::ftInteger, "NULL"},
      {Variant(), TFieldType::ftUnknown, "NULL"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValorParaSQL(c.value, c.type), c.expected) << c.expected;
  // Text that is not an integer under ftInteger raises instead of reaching the statement.
  EXPECT_THROW(ValorParaSQL(Variant("1 OR 1=1"), TFieldType::ftInteger), EConvertError);
}

TEST(Nutil, JoiningAndSplitting) {
  // TemDados wraps a value in its prefix and suffix, or gives an empty text for an empty value.
  EXPECT_EQ(TemDados(" (CC ", "123", ")"), " (CC 123)");
  EXPECT_EQ(TemDados(" (CC ", "", ")"), "");

  std::string list;
  // The expected text has one separator between a and b across the flagged empty call, and a
  // trailing separator after the last, unflagged empty call.
  Add(list, "a", ", ");
  Add(list, "", ", ", true);
  Add(list, "b", ", ");
  Add(list, "", ", ");
  EXPECT_EQ(list, "a, b, ");

  using V = std::vector<std::string>;
  // Empty pieces are kept, a trailing one included, delimiters may be two characters, and an empty
  // text yields no pieces at all.
  EXPECT_EQ(StrToStrArray("1;2;;3;", ";"), (V{"1", "2", "", "3", ""}));
  EXPECT_EQ(StrToStrArray("linha 1\r\nlinha 2", "\r\n"), (V{"linha 1", "linha 2"}));
  EXPECT_EQ(StrToStrArray("só", ";"), (V{"só"}));
  EXPECT_EQ(StrToStrArray("", ";"), V{});
}

TEST(Nutil, WordWrapString) {
  // Lines break at spaces, which are dropped at the break, and a word longer than the width is cut
  // into width-sized pieces. Width counts characters, so ação fits in 4; inner double spaces stay
  // where no break falls, and existing line breaks are kept.
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"aaa bbb ccc", 7, "aaa bbb\r\nccc"},
      {"aaa bbb ccc", 3, "aaa\r\nbbb\r\nccc"},
      {"aaa bbb", 7, "aaa bbb"},
      {"abcdefghij", 4, "abcd\r\nefgh\r\nij"},
      {"ab abcdefghij", 4, "ab\r\nabcd\r\nefgh\r\nij"},
      {"ação ação", 4, "ação\r\nação"},
      {"um  dois", 20, "um  dois"},
      {"aaa    bbb", 3, "aaa\r\nbbb"},
      {"linha1\r\nlinha2 x", 20, "linha1\r\nlinha2 x"},
      {"", 10, ""},
  };
  for (const auto& [text, width, expected] : cases) EXPECT_EQ(WordWrapString(text, width), expected) << text;

  // No line of a long amount in words exceeds the width, and no word is lost.
  const std::string words = ValorPorExtenso(987654321.99, "Real", "Reais");
  const std::string wrapped = WordWrapString(words, 78);
  std::string rejoined;
  // Rejoining the lines with single spaces must give back the text, so each break replaces exactly
  // one space and no line may be empty.
  for (const std::string& line : StrToStrArray(wrapped, "\r\n")) {
    EXPECT_LE(Utf8Length(line), 78u) << line;
    EXPECT_FALSE(line.empty());
    Add(rejoined, line, " ");
  }
  EXPECT_EQ(rejoined, words);
  EXPECT_GT(StrToStrArray(wrapped, "\r\n").size(), 1u);
}

// Capitalize raises the first letter of each word and lowers the rest, and a word also starts
// after an apostrophe or hyphen; 12B stays as it is. CapitalizeCaption raises only the first
// letter of the whole text.
TEST(Nutil, Capitalize) {
  EXPECT_EQ(Capitalize("JOÃO DA SILVA"), "João Da Silva");
  EXPECT_EQ(Capitalize("maria d'ávila-souza"), "Maria D'Ávila-Souza");
  EXPECT_EQ(Capitalize("ÇÃO ÉRICA 12B"), "Ção Érica 12B");
  EXPECT_EQ(Capitalize(""), "");
  EXPECT_EQ(CapitalizeCaption("janeiro de 2026"), "Janeiro de 2026");
  EXPECT_EQ(CapitalizeCaption("março"), "Março");
  EXPECT_EQ(CapitalizeCaption("ÁGUA CLARA"), "Água clara");
}

TEST(Nutil, RoundingAndDivision) {
  // Halves round away from zero on the decimal value, so 1.005 gives 1.01 and -0.004 gives 0.
  const std::vector<std::tuple<double, int, double>> cases = {
      {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {33.333333, 2, 33.33},
      {0.125, 2, 0.13}, {1.23456, 4, 1.2346}, {2.5, 0, 3},   {-0.004, 2, 0},
  };
  for (const auto& [value, decimals, expected] : cases)
    EXPECT_DOUBLE_EQ(RoundValor(value, decimals), expected) << value;
  EXPECT_DOUBLE_EQ(Dividir(1, 4), 0.25);
  // Division by zero gives 0 rather than infinity or an error.
  EXPECT_DOUBLE_EQ(Dividir(1, 0), 0);
}

TEST(Domain, CodesAndDescriptions) {
  EXPECT_EQ(THelperEnumStr::TDicSimNao(1), "1");
  EXPECT_EQ(THelperEnumStr::TDicSimNao(0), "0");
  EXPECT_EQ(THelperEnumStr::TTipoGrupoPessoa(1), "1");

  // Codes 1 to 5 have names, and 129 also reads as Aberto; 0 and 6 give an empty text.
  const std::vector<std::pair<int, const char*>> status = {
      {1, "Aberto"}, {2, "Parcial"}, {3, "Quitado"}, {4, "Negociado"}, {5, "Cancelado"}, {129, "Aberto"}, {0, ""}, {6, ""}};
  for (const auto& [code, text] : status) EXPECT_EQ(TFprListDescricao::PegarSituacaoDoc(code), text) << code;

  // Reports print the first three letters; they match the installment aliases.
  const std::vector<std::pair<int, const char*>> kinds = {{0, "Ent"}, {1, "Ref"}, {2, "Par"}, {3, "Cha"}, {6, "Fin"}};
  for (const auto& [code, prefix] : kinds) EXPECT_EQ(Copy(DescricaoTipoProcessoParcela(code), 1, 3), prefix);
  EXPECT_FALSE(DescricaoTipoProcessoParcela(4).empty());
  EXPECT_FALSE(DescricaoTipoProcessoParcela(5).empty());
  // Kinds 0 to 6 have descriptions and 7 has none; the union regime gives an empty text for -1.
  EXPECT_EQ(DescricaoTipoProcessoParcela(7), "");
  EXPECT_EQ(DescricaoTipoVenda(0), "Compra e Venda");
  EXPECT_EQ(DescricaoTipoProcessoParcela(5), "Resíduo");
  EXPECT_EQ(DescricaoRegimeUniao(0), "comunhão parcial de bens");
  EXPECT_EQ(DescricaoRegimeUniao(-1), "");

  // The current module is shared state starting at '5'; the test sets it back to '5' so later
  // tests see the same start.
  EXPECT_EQ(PegarModuloAtual(), '5');
  SetModuloAtual('3');
  EXPECT_EQ(PegarModuloAtual(), '3');
  SetModuloAtual('5');
  EXPECT_EQ(PegarNomeModulo('5'), "Vendas");
  EXPECT_EQ(PegarNomeModulo('4'), "Locação");
  EXPECT_EQ(PegarNomeModulo('1'), "Cadastros");
}

TEST(Domain, PhoneMask) {
  // Non-digits go, and so do a leading 0 and the 55 prefix: 011 3456 7890 keeps 1134567890 and
  // becomes (11) 3456-7890. Ten digits take area code and 4-4, eleven take 5-4, eight and nine get
  // no area code; 123 and ramal 12 come back only trimmed.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1134567890", "(11) 3456-7890"},  {"11987654321", "(11) 98765-4321"}, {"(11) 3456-7890", "(11) 3456-7890"},
      {"011 3456 7890", "(11) 3456-7890"}, {"+55 11 98765-4321", "(11) 98765-4321"}, {"34567890", "3456-7890"},
      {"987654321", "98765-4321"},        {"", ""},                           {" ramal 12 ", "ramal 12"},
      {"123", "123"},
  };
  for (const auto& [phone, expected] : cases) EXPECT_EQ(SetMascaraTelefone(1, phone), expected) << phone;
}

// The worked cases of the late-charge rules written down in domain.h.
TEST(Domain, LateChargeRules) {
  // tipo 1 charges base times rate once, whatever the days or kind; otherwise interest runs pro
  // rata over 30-day months, simple unless tipoAcrescimo is 1. Compound at 2 % for 45 days gives
  // 1000 × (1.02^1.5 − 1) = 30.15. Results are rounded to the cent, so 333.33 for one day at 1 %
  // gives 0.11, and a zero own rate falls back to taxaPadrao.
  struct Caso {
    std::string nome;
    double base;
    int diasAtraso;
    double taxa, taxaPadrao;
    int tipo, tipoAcrescimo;
    double esperado;
  };
  const std::vector<Caso> casos = {
      {"simple interest, a month at 1 %", 1000, 30, 1, 0, 0, 0, 10.00},
      {"the default rate when the own one is 0", 1000, 30, 0, 3, 0, 0, 30.00},
      {"pro rata die: half a month", 1000, 15, 1, 0, 0, 0, 5.00},
      {"simple, two months at 2 %", 1000, 60, 2, 0, 0, 0, 40.00},
      {"compound, two months at 2 %", 1000, 60, 2, 0, 0, 1, 40.40},
      {"compound, a month and a half at 2 %", 1000, 45, 2, 0, 0, 1, 30.15},
      {"an unknown kind reads as simple", 1000, 60, 2, 0, 0, 7, 40.00},
      {"rounded to the cent", 333.33, 1, 1, 0, 0, 0, 0.11},
      {"fine, once", 1000, 30, 2, 5, 1, 0, 20.00},
      {"fine, once, whatever the kind", 1000, 90, 2, 0, 1, 1, 20.00},
      {"fine at the default rate", 1100, 1, 0, 2, 1, 0, 22.00},
      {"on the due date nothing", 1000, 0, 1, 1, 0, 0, 0},
      {"before the due date nothing", 1000, -5, 1, 1, 1, 0, 0},
      {"no rate, no default: nothing", 1000, 30, 0, 0, 0, 0, 0},
      {"nothing on a base of 0", 0, 30, 1, 1, 1, 0, 0},
      {"nothing on a negative base", -100, 30, 1, 1, 0, 0, 0},
  };
  // GetInstance hands back one shared object, so each case sets every input again before Calcular
  // instead of inheriting the previous case's values.
  TnVenCalcularAtraso& calc = TnVenCalcularAtraso::GetInstance();
  EXPECT_EQ(&calc, &TnVenCalcularAtraso::GetInstance());
  for (const auto& c : casos) {
    calc.DataVencimento = EncodeDate(2026, 1, 10);
    calc.DataReferencia = calc.DataVencimento + c.diasAtraso;
    calc.ValorBase = c.base;
    calc.TipoAcrescimo = c.tipoAcrescimo;
    EXPECT_DOUBLE_EQ(calc.Calcular(c.taxa, c.taxaPadrao, c.tipo), c.esperado) << c.nome;
  }
}

// The worked cases of the currency-variation rules written down in domain.h.
TEST(Domain, CurrencyVariationRules) {
  // In the first case 1000 at 5 is 200 units, half of them open, so 100 units gain 0,50 each: 50.
  // Units are rounded to the currency's decimals, so 1000 at 3 becomes 333 units worth 999, a loss
  // of 1, or 333,33 units worth 999,99 with two decimals. A zero quotation, currency or open
  // amount gives 0.
  struct Caso {
    std::string nome;
    double aberto;
    int moeda, decimais;
    double cotacaoGeracao, parcela, ultimaCotacao, esperado;
  };
  const std::vector<Caso> casos = {
      {"200 units, half open, at 5,50: a gain", 500, 2, 2, 5, 1000, 5.5, 50.00},
      {"at 4,50: a loss", 500, 2, 2, 5, 1000, 4.5, -50.00},
      {"at the generation quotation: none", 500, 2, 2, 5, 1000, 5, 0},
      {"all open", 1000, 1, 2, 5, 1000, 5.5, 100.00},
      {"no installment amount: the open amount", 500, 1, 2, 5, 0, 5.5, 50.00},
      {"units rounded to the currency's decimals", 1000, 1, 0, 3, 1000, 3, -1.00},
      {"units rounded to two decimals", 1000, 1, 2, 3, 1000, 3, -0.01},
      {"no last quotation", 500, 2, 2, 5, 1000, 0, 0},
      {"no generation quotation", 500, 2, 2, 0, 1000, 5.5, 0},
      {"no currency", 500, 0, 2, 5, 1000, 5.5, 0},
      {"nothing open", 0, 2, 2, 5, 1000, 5.5, 0},
  };
  for (const auto& c : casos) {
    // A fresh object per case, so no input carries over.
    TnVenVariacaoMoeda v;
    v.ValorAberto = c.aberto;
    v.CodigoMoeda = c.moeda;
    v.NumeroDecimal = c.decimais;
    v.CotacaoGeracao = c.cotacaoGeracao;
    v.ValorParcela = c.parcela;
    EXPECT_DOUBLE_EQ(v.Calcular(c.ultimaCotacao), c.esperado) << c.nome;
  }
}

}  // namespace
}  // namespace host
