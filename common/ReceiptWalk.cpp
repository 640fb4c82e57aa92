/*
 * Drives a data set through receipt printing. The outer loop handles one receipt per pass and
 * bookmarks its first row so each copy can rewind to it. The inner loop calls the step callbacks
 * while the receipt key stays the same, then steps back one row for the footer and forward again
 * to the next receipt.
 */
#include "common/ReceiptWalk.h"

#include "host/data/dataset.h"
#include "host/report/base_dll.h"

namespace report_common {

void PercorrerRecibos(host::TnClientDataSet& rows, host::TnrwBaseDll& relatorio, const TPassosRecibo& passos,
                      int copias) {
  if (copias < 1) copias = 1;
  auto chamar = [](const std::function<void()>& passo) {
    if (passo) passo();
  };
  while (!rows.Eof()) {
    const host::TnClientDataSet::TBookmark inicio = rows.GetBookmark();
    // The key is read once on the receipt's first row and compared with every later row.
    const std::string recibo = passos.chave_recibo();
    for (int copia = 1; copia <= copias; ++copia) {
      if (copia > 1) rows.GotoBookmark(inicio);
      chamar(passos.abrir_recibo);
      std::string bloco;
      bool primeira_linha = true;
      while (!rows.Eof() && passos.chave_recibo() == recibo) {
        if (passos.chave_bloco) {
          std::string chave = passos.chave_bloco();
          // primeira_linha forces each copy's first row to open a block even when its block key is
          // empty, which would otherwise match the initial empty bloco.
          if (primeira_linha || chave != bloco) {
            bloco = std::move(chave);
            chamar(passos.abrir_bloco);
          }
        } else {
          chamar(passos.abrir_bloco);
        }
        primeira_linha = false;
        chamar(passos.linha);
        rows.Next();
      }
      // The footer reads the receipt's own last row.
      if (rows.Eof())
        rows.Last();
      else
        rows.Prior();
      chamar(passos.fechar_recibo);
      // This undoes the step back, leaving the cursor on the next receipt's first row, or at the
      // end after Last.
      rows.Next();
      if (!rows.Eof() || copia < copias) relatorio.RepEndOfPage(true);
    }
  }
}

std::string Chave(std::initializer_list<std::string> valores) {
  std::string chave;
  bool primeiro = true;
  for (const std::string& valor : valores) {
    if (!primeiro) chave += '\x1f';
    chave += valor;
    primeiro = false;
  }
  return chave;
}

}  // namespace report_common
