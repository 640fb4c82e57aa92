/*
 * Builds SQL fragments by pasting caller-given aliases and column expressions into fixed text, so
 * each argument must already be valid SQL. JoinMoedaVenda always names its derived table MV, and
 * CotacaoMoedaVenda refers to MV, so it needs that join in the same query. The two
 * responsible-person joins narrow the candidates through a correlated MIN subquery, which leaves
 * at most one person per property or sale.
 */
#include "common/SalesJoins.h"

#include "host/runtime/format.h"

namespace report_common {

std::string JoinMoedaVenda(const std::string& venda, const std::string& moeda) {
  // Grouping by company and sale with max leaves one MV row per sale, so joining it never
  // multiplies the sale's rows.
  return " left join( select GC.CODIGOESCRIT, GC.CODIGOVENDA, max(GC.VALORCOTACAOMOEDAPARC) VALORCOTACAOMOEDA,"
         " max(GC.CODIGOMOEDAPARCELA) CODIGOMOEDA from VENDAPARCELARECEBERCABGERAR GC"
         " group by GC.CODIGOESCRIT, GC.CODIGOVENDA ) MV"
         " ON MV.CODIGOESCRIT = " + venda + ".CODIGOESCRIT AND MV.CODIGOVENDA = " + venda + ".CODIGOVENDA" +
         " LEFT JOIN FPRMOEDA " + moeda + " ON " + moeda + ".CODIGOMOEDA = coalesce(MV.CODIGOMOEDA, " + venda +
         ".CODIGOMOEDA) ";
}

std::string CotacaoMoedaVenda(const std::string& venda) {
  // Prefers the plan's quotation and falls back to the sale's own when the sale has no plan row.
  return "coalesce(MV.VALORCOTACAOMOEDA, " + venda + ".VALORCOTACAO)";
}

std::string ValorNaMoeda(int codigo_moeda, double valor, bool cotacao_nula, double cotacao) {
  // A value of 1000 with quotation 5 gives 200 under the "#,##0.00" mask. Code 0, a null quotation
  // or a zero quotation return empty instead, and the zero check also keeps the division from
  // dividing by zero.
  if (codigo_moeda <= 0 || cotacao_nula || cotacao == 0) return "";
  return host::FormatFloat("#,##0.00", valor / cotacao);
}

std::string JoinProprietarioResponsavel(const std::string& alias, const std::string& escrit,
                                        const std::string& imovel) {
  // The subquery uses its own alias, "PR" becoming "PRU", so it does not clash with the outer
  // join's table.
  const std::string unico = alias + "U";
  return " LEFT JOIN IMOVELPESSOA " + alias + " ON " + alias + ".CODIGOESCRIT = " + escrit + " AND " + alias +
         ".CODIGOIMOVEL = " + imovel + " AND " + alias + ".RESPONSAVEL = 1 AND " + alias + ".TIPOVINCULO = 1" +
         " AND " + alias + ".CODIGOPESSOAFIN = (SELECT MIN(" + unico + ".CODIGOPESSOAFIN) FROM IMOVELPESSOA " + unico +
         " WHERE " + unico + ".CODIGOESCRIT = " + escrit + " AND " + unico + ".CODIGOIMOVEL = " + imovel + " AND " +
         unico + ".RESPONSAVEL = 1 AND " + unico + ".TIPOVINCULO = 1) ";
}

std::string JoinVendedorResponsavel(const std::string& alias, const std::string& escrit, const std::string& venda) {
  // Same pattern as the owner join, with "U" appended for the inner VENDAVENDEDOR.
  const std::string unico = alias + "U";
  return " LEFT JOIN VENDAVENDEDOR " + alias + " ON " + alias + ".CODIGOESCRIT = " + escrit + " AND " + alias +
         ".CODIGOVENDA = " + venda + " AND " + alias + ".RESPONSAVEL = 1" + " AND " + alias +
         ".CODIGOPESSOAFIN = (SELECT MIN(" + unico + ".CODIGOPESSOAFIN) FROM VENDAVENDEDOR " + unico + " WHERE " +
         unico + ".CODIGOESCRIT = " + escrit + " AND " + unico + ".CODIGOVENDA = " + venda + " AND " + unico +
         ".RESPONSAVEL = 1) ";
}

}  // namespace report_common
