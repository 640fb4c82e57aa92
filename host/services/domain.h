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

// Late charges of an installment, on the inputs the report sets first.
//   interest (kind 0): base × rate % per month, pro rata die over 30 days, for
//                      the days from the due date to the reference date;
//   fine (kind 1):     base × rate %, once, when the installment is late.
// The rate is the installment's own when above 0, else the default rate.
// TipoAcrescimo 1 reads rates as amounts instead (interest per day late, fixed
// fine). Nothing is charged when not late or when the base is not positive.
// Results are rounded to the cent.
class TnVenCalcularAtraso {
 public:
  static TnVenCalcularAtraso& GetInstance();

  TDateTime DataVencimento = 0;
  TDateTime DataReferencia = 0;
  double ValorBase = 0;
  int TipoAcrescimo = 0;

  double Calcular(double taxa, double taxa_padrao, int tipo) const;
};

// Currency variation of the open part of an installment whose amount was fixed
// in another currency: the installment amount bought ValorParcela / CotacaoGeracao
// units of the currency (rounded to NumeroDecimal places); the open share of
// those units at the last quotation, less the open amount, is the variation
// (rounded to the cent). No currency (code 0) or no quotation gives 0.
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
