// The group and company breaks of the listings that group their rows.
//
// Rows come sorted by company, then by the group key. A group is a run of
// printed rows with the same key; it opens (its header) on its first printed
// row and closes (closing section, subtotal) before the first printed row of
// another group and after the last row. A group without printed rows neither
// opens nor closes, and a group that printed rows always closes, whatever
// its amounts add up to.
//
// The company break is the level above the group: with the break mode 1,
// a change of company closes the open group, ends the page and opens the
// next group on the new page even when its key equals the last one.
#pragma once

#include <functional>
#include <string>

#include "common/CompanyHeader.h"

namespace host {
class TnrwBaseDll;
}

namespace report_common {

class TQuebraGrupo {
 public:
  struct TAcoes {
    std::function<void()> abrir;   // prints the header of the group of the current row
    std::function<void()> fechar;  // closes the open group: closing, subtotal, totals reset
    std::function<void()> fim_pagina;  // ends the page at a company break
  };

  TQuebraGrupo() = default;
  TQuebraGrupo(TnTipoQuebraRelatorio quebra_empresa, TAcoes acoes);

  // Called for each row about to print, before its lines: closes and opens
  // groups as the company and the key of the row demand.
  void Linha(int codigo_escrit, const std::string& chave);

  // After the last row: closes the group still open.
  void Fim();

  bool GrupoAberto() const { return aberto_; }

 private:
  TnTipoQuebraRelatorio quebra_empresa_ = 0;
  TAcoes acoes_;
  bool aberto_ = false;
  int escrit_ = 0;
  std::string chave_;
};

}  // namespace report_common
