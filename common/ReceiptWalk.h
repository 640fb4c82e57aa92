// The walk of receipt documents.
//
// The rows stand sorted by receipt, then by block (one settlement or payment
// of one installment: the rows of a block are consecutive) and then by detail
// (a property of the sale, say). A receipt is a document of its own: it opens
// on its first row, prints each block and each row, and closes on its own last
// row, so that what the footer reads (dates, place) is the receipt's and never
// the next one's. A block belongs to one receipt: the same installment paid
// under two receipt numbers opens a block in each.
//
// Every receipt is printed `copias` times (less than 1 counts as 1), each copy
// from its first row; every copy ends its page unless it is the last copy of
// the last receipt.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace host {
class TnClientDataSet;
class TnrwBaseDll;
}  // namespace host

namespace report_common {

struct TPassosRecibo {
  // The identity of the current row's receipt, and of its block within the
  // receipt. Without chave_bloco every row is a block of its own.
  std::function<std::string()> chave_recibo;
  std::function<std::string()> chave_bloco;
  // Called on the receipt's first row, on a block's first row, on every row
  // and on the receipt's last row. Any may be left empty.
  std::function<void()> abrir_recibo;
  std::function<void()> abrir_bloco;
  std::function<void()> linha;
  std::function<void()> fechar_recibo;
};

// Walks rows from the current one to the end of the data set.
void PercorrerRecibos(host::TnClientDataSet& rows, host::TnrwBaseDll& relatorio, const TPassosRecibo& passos,
                      int copias = 1);

// The identity of a row as text: the values joined by a control character
// that no value holds, so ("1", "23") and ("12", "3") differ.
std::string Chave(std::initializer_list<std::string> valores);

}  // namespace report_common
