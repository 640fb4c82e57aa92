// The domain texts and rules of the sales module, written down in one place.
//
//   Stored codes (bare)          TDicSimNao          0 "0" não, 1 "1" sim
//                                TTipoGrupoPessoa    1 "1" proprietário, 2 "2" comprador,
//                                                    3 "3" inquilino, 4 "4" fiador
//   Document status (low 7 bits) 1 Aberto  2 Parcial  3 Quitado  4 Negociado  5 Cancelado
//   Installment kind             0 Entrada  1 Reforço  2 Parcela  3 Chaves
//                                4 Avulsa  5 Resíduo  6 Financiamento
//                                (reports print the first three letters: Ent Ref Par Cha Avu Res Fin)
//   Sale kind                    0 Compra e Venda  1 Promessa de Compra e Venda  2 Cessão de Direitos  3 Permuta
//   Marital property regime      0 comunhão parcial de bens  1 comunhão universal de bens
//                                2 separação total de bens  3 participação final nos aquestos
//                                4 separação obrigatória de bens
//   (the codes are those the database stores: db/README.md)
//   Modules                      '1' Cadastros  '2' Contabilidade  '3' Financeiro  '4' Locação
//                                '5' Vendas  '6' Condomínio; the running one is '5'
//   Phone mask                   (DD) NNNN-NNNN, (DD) NNNNN-NNNN, NNNN-NNNN, NNNNN-NNNN
//   Late charges, currency variation: their rules are written down in domain.h
#include "host/services/domain.h"

#include <cmath>

#include "host/runtime/convert.h"
#include "host/services/nutil.h"

namespace host {

namespace {

template <size_t N>
std::string Lookup(const char* const (&table)[N], int code) {
  return code >= 0 && code < static_cast<int>(N) ? table[code] : "";
}

const char* const kSituacaoDoc[] = {"", "Aberto", "Parcial", "Quitado", "Negociado", "Cancelado"};
const char* const kTipoProcessoParcela[] = {"Entrada", "Reforço", "Parcela",      "Chaves",
                                            "Avulsa",  "Resíduo", "Financiamento"};
const char* const kTipoVenda[] = {"Compra e Venda", "Promessa de Compra e Venda", "Cessão de Direitos", "Permuta"};
const char* const kRegimeUniao[] = {"comunhão parcial de bens", "comunhão universal de bens",
                                    "separação total de bens", "participação final nos aquestos",
                                    "separação obrigatória de bens"};
const char* const kModulos[] = {"", "Cadastros", "Contabilidade", "Financeiro", "Locação", "Vendas", "Condomínio"};

char g_modulo_atual = '5';

}  // namespace

std::string THelperEnumStr::TDicSimNao(int v) { return std::to_string(v); }
std::string THelperEnumStr::TTipoGrupoPessoa(int v) { return std::to_string(v); }

std::string TFprListDescricao::PegarSituacaoDoc(int code) { return Lookup(kSituacaoDoc, code & 127); }

std::string DescricaoTipoProcessoParcela(int code) { return Lookup(kTipoProcessoParcela, code); }
std::string DescricaoTipoVenda(int code) { return Lookup(kTipoVenda, code); }
std::string DescricaoRegimeUniao(int code) { return Lookup(kRegimeUniao, code); }

char PegarModuloAtual() { return g_modulo_atual; }
void SetModuloAtual(char code) { g_modulo_atual = code; }

std::string PegarNomeModulo(char code) {
  const std::string name = Lookup(kModulos, code - '0');
  return name.empty() ? "Módulo " + std::string(1, code) : name;
}

std::string SetMascaraTelefone(int /*kind*/, const std::string& phone) {
  std::string d;
  for (char c : phone) {
    if (c >= '0' && c <= '9') d += c;
    else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.' && c != '+') return Trim(phone);
  }
  if ((d.size() == 12 || d.size() == 13) && d.starts_with("55")) d.erase(0, 2);
  if ((d.size() == 11 || d.size() == 12) && d[0] == '0') d.erase(0, 1);
  switch (d.size()) {
    case 8: return d.substr(0, 4) + "-" + d.substr(4);
    case 9: return d.substr(0, 5) + "-" + d.substr(5);
    case 10: return "(" + d.substr(0, 2) + ") " + d.substr(2, 4) + "-" + d.substr(6);
    case 11: return "(" + d.substr(0, 2) + ") " + d.substr(2, 5) + "-" + d.substr(7);
    default: return Trim(phone);
  }
}

TnVenCalcularAtraso& TnVenCalcularAtraso::GetInstance() {
  static TnVenCalcularAtraso instance;
  return instance;
}

double TnVenCalcularAtraso::Calcular(double taxa, double taxa_padrao, int tipo) const {
  const double rate = taxa > 0 ? taxa : taxa_padrao;
  const double days = std::floor(DataReferencia) - std::floor(DataVencimento);
  if (days <= 0 || rate <= 0 || ValorBase <= 0) return 0;
  if (tipo != 0) return RoundValor(ValorBase * rate / 100.0, 2);
  const double months = days / 30.0;
  if (TipoAcrescimo == 1) return RoundValor(ValorBase * (std::pow(1 + rate / 100.0, months) - 1), 2);
  return RoundValor(ValorBase * rate / 100.0 * months, 2);
}

double TnVenVariacaoMoeda::Calcular(double ultima_cotacao) const {
  if (CodigoMoeda == 0 || CotacaoGeracao <= 0 || ultima_cotacao <= 0 || ValorAberto == 0) return 0;
  const double base = ValorParcela > 0 ? ValorParcela : ValorAberto;
  const int decimals = NumeroDecimal < 0 ? 0 : NumeroDecimal > 8 ? 8 : NumeroDecimal;
  const double units = RoundValor(base / CotacaoGeracao, decimals);
  const double open_units = units * ValorAberto / base;
  return RoundValor(open_units * ultima_cotacao - ValorAberto, 2);
}

}  // namespace host
