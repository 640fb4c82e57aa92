// Query pieces and value texts that the sales reports share: the currency of a
// sale and the one person who answers for a property or a sale.
//
// Currency of a sale. The generation rows of its installment plan
// (VENDAPARCELARECEBERCABGERAR) give the currency and the quotation; a plan
// whose series carry two quotations shows the highest, so a sale never yields
// two rows. A sale without a plan keeps its own currency (VENDA.CODIGOMOEDA)
// and quotation (VENDA.VALORCOTACAO), and is listed like any other: the joins
// are LEFT joins.
//
// Responsible person. A property may have more than one responsible owner and
// a sale more than one responsible seller; a listing shows one of them, the
// lowest person code, so a property or sale never prints twice and the person
// shown does not depend on the order of the rows.
#pragma once

#include <string>

namespace report_common {

// LEFT JOINs, for the sale aliased `venda`, of the derived table MV (per sale:
// CODIGOMOEDA, VALORCOTACAOMOEDA of its plan) and of FPRMOEDA aliased `moeda`
// (the sale's currency: CODIGOMOEDA, NOMEMOEDA).
std::string JoinMoedaVenda(const std::string& venda, const std::string& moeda);

// The sale's quotation as a column expression (after JoinMoedaVenda).
std::string CotacaoMoedaVenda(const std::string& venda);

// The sale value in its currency, "#,##0.00": empty when the sale is in reais
// (currency code 0 or below) or has no usable quotation (null or 0), since
// the value is then unknown.
std::string ValorNaMoeda(int codigo_moeda, double valor, bool cotacao_nula, double cotacao);

// LEFT JOIN of IMOVELPESSOA aliased `alias` to the one responsible owner
// (TIPOVINCULO 1, RESPONSAVEL 1) of the property `imovel` of company `escrit`
// (column expressions such as "VI.CODIGOIMOVEL").
std::string JoinProprietarioResponsavel(const std::string& alias, const std::string& escrit,
                                        const std::string& imovel);

// LEFT JOIN of VENDAVENDEDOR aliased `alias` to the one responsible seller
// (RESPONSAVEL 1) of the sale `venda` of company `escrit`.
std::string JoinVendedorResponsavel(const std::string& alias, const std::string& escrit, const std::string& venda);

}  // namespace report_common
