// Receipts of payments on sale installments that print one line per payment
// followed by the properties of its sale: the agency's commission collection
// receipts and the receipts of transfers paid to owners.
//
// The main query (see AgencyReceipt.h) gives one row per payment and property
// of its sale, sorted by receipt, sale, installment, payment and property. A
// block is one payment of one installment on one receipt: it prints its line
// and adds VALORBAIXA to the receipt's total once; every property row prints
// its line. Each receipt prints on a page of its own.
//
// What the layout receives, in the order a receipt prints it:
//   16  agency header (AgencyReceipt.h), published once from the first row
//   8   pRecibo_ and the receipt's person, published by the report
//   9   pEventos, pVlrEventos: the payment line ("<texto> 3, Parcela 2"),
//       then "    Imóvel 100 - Apartamento. Prop. 60 Name" per property
//   14  blank lines up to ten printed lines, at least one
//   10  pTotal
//   12  pCidadeImobiliaria, pUFImobiliaria, pDataPagamento (the receipt's
//       last row's payment date)
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {
class TnClientDataSet;
class TnrwBaseDll;
}  // namespace host

namespace report_common {

struct TReciboPagamentoVenda {
  // Columns that, after the sale, tell one payment of a receipt from another
  // (installment, person, settlement).
  std::vector<std::string> colunas_pagamento;
  // The installment's column, shown on the payment line.
  std::string coluna_parcela;
  // The payment line's text before the sale code ("Repasse Pago conforme Venda Nº ").
  std::string texto_pagamento;
  // Publishes the receipt's person from its first row, before section 8.
  std::function<void()> publicar_pessoa;
};

// Prints every receipt from the current row on. qtde_eventos counts the lines
// of the current receipt and total sums it, as the report's own fields.
void ImprimirRecibosPagamentoVenda(host::TnrwBaseDll& relatorio, host::TnClientDataSet& rows,
                                   const TReciboPagamentoVenda& recibo, int& qtde_eventos, double& total);

}  // namespace report_common
