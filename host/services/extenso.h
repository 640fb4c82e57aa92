// Amounts in words, in Portuguese.
#pragma once

#include <string>

namespace host {

// ValorPorExtenso(1234.5, "real", "reais") → "mil duzentos e trinta e quatro reais e cinquenta centavos".
// Form 1 (the default) writes currency with centavos; form 2 writes the number
// alone, with its decimals as "vírgula …" — used for counts and quantities.
// Singular and plural name the unit; a blank unit (" ") writes the bare number
// ("três"). "um milhão de reais", "dois mil e um reais", "zero reais" are the
// forms for round millions, thousands and zero. A unit of punctuation only (".")
// is glued to the number ("dois mil e vinte e seis."). Negative values start
// with "menos". Amounts from 10¹² up raise Exception.
std::string ValorPorExtenso(double value, const std::string& singular, const std::string& plural, int form = 1);

}  // namespace host
