// Domain codes, descriptions and calculators of the sales module. Every text
// and rule lives in domain.cpp, in one table at its top.
//
// Descriptions of an unknown code are empty texts; stored codes are returned
// bare, as they are written into SQL ("IP.RESPONSAVEL = " + TDicSimNao(1)).
#pragma once

#include <string>

#include "host/runtime/datetime.h"

namespace host {

struct THelperEnumStr {
  // Yes/no as stored: 1 → "1" (sim), 0 → "0" (não); other values as their digits.
  static std::string TDicSimNao(int v);
  // Link of a person to a property as stored: 1 → "1" (proprietário); other values as their digits.
  static std::string TTipoGrupoPessoa(int v);
};

struct TFprListDescricao {
  // Document status: 1 "Aberto", 2 "Parcial", 3 "Quitado", 4 "Negociado",
  // 5 "Cancelado"; the code is read by its low seven bits; others give "".
  static std::string PegarSituacaoDoc(int code);
};

// Installment kind: 0 "Entrada", 1 "Reforço", 2 "Parcela", 3 "Chaves",
// 4 "Intermediária", 5 "Avulsa", 6 "Financiamento"; others give "".
std::string DescricaoTipoProcessoParcela(int code);
// Sale kind (VENDA.TIPOVENDA).
std::string DescricaoTipoVenda(int code);
// Marital property regime, written to follow "casados entre si pelo regime de ".
std::string DescricaoRegimeUniao(int code);

// The running module's code character: '5' (Vendas) unless set otherwise.
char PegarModuloAtual();
void SetModuloAtual(char code);
// "Financeiro" for '3', "Locação" for '4', "Vendas" for '5', and the other modules' names.
std::string PegarNomeModulo(char code);

// A Brazilian phone number with its mask: the digits of phone give
// "(11) 3456-7890" (10 digits), "(11) 98765-4321" (11), "3456-7890" (8),
// "98765-4321" (9); a leading trunk "0" or country code "55" is dropped.
// Other texts come back trimmed, as typed. kind is accepted for the callers'
// sake: every kind of phone takes the same mask.
std::string SetMascaraTelefone(int kind, const std::string& phone);

// ---- Late charges and currency variation: the rules of this system ----
//
// A report sets the inputs, then asks for one charge at a time. The worked
// cases of tests/host/services_test.cpp (Domain.LateChargeRules and
// Domain.CurrencyVariationRules) hold these rules to account.
//
// Late charges (TnVenCalcularAtraso):
//   rate        the installment's own rate when above 0, else the default
//               rate of the office (OPCAOSISTEMA); percent
//   days late   DataReferencia − DataVencimento, whole days; nothing is
//               charged when the installment is not late (0 days or fewer),
//               when the rate is 0 or less, or when the base is 0 or less
//   interest    (tipo 0) rate is percent a month, a month is 30 days:
//                 TipoAcrescimo 0, simple:    base × rate/100 × days/30
//                 TipoAcrescimo 1, compound:  base × ((1 + rate/100)^(days/30) − 1)
//                 any other kind reads as simple
//   fine        (tipo 1) base × rate/100, once, whatever the kind
//   result      rounded to the cent
//
// Currency variation (TnVenVariacaoMoeda) of the open part of an installment
// fixed in another currency:
//   units       ValorParcela / CotacaoGeracao, rounded to NumeroDecimal
//               places (0 to 8); ValorParcela 0 or less reads as ValorAberto
//   open units  units × ValorAberto / ValorParcela
//   variation   open units × last quotation − ValorAberto, rounded to the cent:
//               a gain above 0, a loss below
//   nothing     (0) without a currency (code 0), a generation quotation or a
//               last quotation above 0, or an open amount
class TnVenCalcularAtraso {
 public:
  static TnVenCalcularAtraso& GetInstance();

  TDateTime DataVencimento = 0;
  TDateTime DataReferencia = 0;
  double ValorBase = 0;
  int TipoAcrescimo = 0;

  double Calcular(double taxa, double taxa_padrao, int tipo) const;
};

class TnVenVariacaoMoeda {
 public:
  double ValorAberto = 0;
  int CodigoMoeda = 0;
  int NumeroDecimal = 2;
  double CotacaoGeracao = 0;
  double ValorParcela = 0;

  double Calcular(double ultima_cotacao) const;
};

}  // namespace host
