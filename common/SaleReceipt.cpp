/*
 * Prints sale-payment receipts by filling a TPassosRecibo with lambdas and handing it to
 * PercorrerRecibos, which walks the rows and calls them as receipts and blocks open and close. The
 * lambdas capture the report, the rows, the receipt settings and the caller's counters by
 * reference. So qtde_eventos and total are reset when a receipt opens, grow with each payment and
 * property line, and are read when it closes. Sections print in layout order: header and person on
 * open, one event line per payment and per property, then blank lines, total and signature on
 * close.
 */
#include "common/SaleReceipt.h"

#include "common/AgencyReceipt.h"
#include "common/ReceiptWalk.h"
#include "host/data/dataset.h"
#include "host/report/base_dll.h"
#include "host/runtime/format.h"

namespace report_common {

using namespace host;

namespace {

// Sections of the layout.
constexpr int kCabecalho = 16;
constexpr int kPessoa = 8;
constexpr int kEvento = 9;
constexpr int kLinhaEmBranco = 14;
constexpr int kTotal = 10;
constexpr int kAssinatura = 12;

// Mask shared by every value line and the receipt total.
const char* const kFormatoValor = "##,###,##0.00";

}  // namespace

void ImprimirRecibosPagamentoVenda(TnrwBaseDll& relatorio, TnClientDataSet& rows, const TReciboPagamentoVenda& recibo,
                                   int& qtde_eventos, double& total) {
  TnpqPowerParam* params = relatorio.Report->GetParams();
  // Looks the column up by name on each call, so it always reads whichever row is current when the
  // lambda runs.
  auto coluna = [&rows](const std::string& nome) -> TField& { return rows.FieldByName(nome); };
  auto evento = [&](const std::string& texto, const std::string& valor) {
    params->SetValues("pEventos", texto);
    params->SetValues("pVlrEventos", valor);
    relatorio.RepPrintSection(kEvento);
  };

  PublicarEmpresaRecibo(relatorio.Report, rows);

  TPassosRecibo passos;
  // A change of NUMERORECIBO closes the current receipt and opens the next.
  passos.chave_recibo = [&] { return IntToStr(coluna("NUMERORECIBO").AsInteger()); };
  passos.chave_bloco = [&] {
    std::string chave = coluna("CODIGOVENDA").AsString();
    // The block key is the sale code joined through Chave with each payment column, so the same
    // sale with installment 2 and then 3 gives two blocks and two payment lines.
    for (const std::string& nome : recibo.colunas_pagamento) chave = Chave({chave, coluna(nome).AsString()});
    return chave;
  };
  passos.abrir_recibo = [&] {
    // Resetting here keeps one receipt's line count and total from carrying into the next receipt.
    total = 0;
    qtde_eventos = 0;
    relatorio.RepPrintSection(kCabecalho);
    params->SetValues("pRecibo_", coluna("NUMERORECIBO").AsString());
    // An empty publicar_pessoa is skipped, and section 8 still prints.
    if (recibo.publicar_pessoa) recibo.publicar_pessoa();
    relatorio.RepPrintSection(kPessoa);
  };
  passos.abrir_bloco = [&] {
    ++qtde_eventos;
    evento(recibo.texto_pagamento + coluna("CODIGOVENDA").AsString() + ", Parcela " +
               coluna(recibo.coluna_parcela).AsString(),
           FormatFloat(kFormatoValor, coluna("VALORBAIXA").AsFloat()));
    // Added once per block, not per row, because the property rows of one payment repeat its
    // VALORBAIXA.
    total += coluna("VALORBAIXA").AsFloat();
  };
  // A sale without properties has no property line.
  passos.linha = [&] {
    if (coluna("CODIGOIMOVEL").IsNull()) return;
    ++qtde_eventos;
    evento("    Imóvel " + coluna("CODIGOIMOVEL").AsString() + " - " + coluna("DSTPIMOVEL").AsString() + ". Prop. " +
               coluna("CODIGOPESSOAFINPROPR").AsString() + " " + coluna("NOMEPROPR").AsString(),
           "");
  };
  passos.fechar_recibo = [&] {
    // Pads the receipt with the number of blank sections LinhasEmBranco derives from the lines
    // printed so far.
    for (int i = LinhasEmBranco(qtde_eventos); i > 0; --i) relatorio.RepPrintSection(kLinhaEmBranco);
    params->SetValues("pTotal", FormatFloat(kFormatoValor, total));
    relatorio.RepPrintSection(kTotal);
    params->SetValues("pCidadeImobiliaria", coluna("NOMEMUNICIPIO").AsString());
    params->SetValues("pUFImobiliaria", coluna("SIGLAESTADO").AsString());
    // At close the current row is the receipt's last row, so its DATABAIXA is the date printed.
    params->SetValues("pDataPagamento", FormatDateTime("dd/MM/yyyy", coluna("DATABAIXA").AsDateTime()));
    relatorio.RepPrintSection(kAssinatura);
  };
  PercorrerRecibos(rows, relatorio, passos);
}

}  // namespace report_common
