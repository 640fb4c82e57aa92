/*
 * Remembers the open group's key and the last row's company, so each Linha call can decide whether
 * to close, end the page and reopen before the row prints.
 */
#include "common/GroupBreak.h"

namespace report_common {

TQuebraGrupo::TQuebraGrupo(TnTipoQuebraRelatorio quebra_empresa, TAcoes acoes)
    : quebra_empresa_(quebra_empresa), acoes_(std::move(acoes)) {}

void TQuebraGrupo::Linha(int codigo_escrit, const std::string& chave) {
  const bool nova_pagina = MudouEmpresa(escrit_, codigo_escrit, quebra_empresa_);
  if (aberto_ && (nova_pagina || chave != chave_)) {
    acoes_.fechar();
    aberto_ = false;
  }
  // The group closes first, so its closing section comes before the page end. fim_pagina is
  // optional.
  if (nova_pagina && acoes_.fim_pagina) acoes_.fim_pagina();
  if (!aberto_) {
    acoes_.abrir();
    aberto_ = true;
    chave_ = chave;
  }
  escrit_ = codigo_escrit;
}

void TQuebraGrupo::Fim() {
  if (aberto_) acoes_.fechar();
  aberto_ = false;
}

}  // namespace report_common
