/*
 * Implements the company header. Configurar decides once per run whether the header shows a
 * looked-up company or the module name, and clears the company cache. Publicar then writes the
 * name and registration values through the configured parameter object on each call. Dados keeps
 * each company's text in a map, so each code is queried once per configuration.
 */
#include "common/CompanyHeader.h"

#include "host/data/services.h"
#include "host/report/params.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/services/domain.h"
#include "host/services/nutil.h"

namespace report_common {

using namespace host;

TnTipoQuebraRelatorio LerTipoQuebraRelatorio(const std::string& text) {
  // Only the low byte of the integer survives, so the text "257" reads as mode 1 and "256" as mode
  // 0.
  return static_cast<TnTipoQuebraRelatorio>(StrToIntDef(text, 0) & 0xFF);
}

bool EmpresaUnica(const std::string& codigos_escrit) {
  return !codigos_escrit.empty() && codigos_escrit.find("..") == std::string::npos &&
         codigos_escrit.find(';') == std::string::npos;
}

std::string NomeModuloAtual() {
  const char modulo = PegarModuloAtual();
  switch (modulo) {
    case '3': return "Financeiro";
    case '4': return "Locação";
    case '5': return "Vendas";
    default: return PegarNomeModulo(modulo);
  }
}

bool MudouEmpresa(int codigo_anterior, int codigo_atual, TnTipoQuebraRelatorio quebra) {
  // A remembered code of 0 means no company has been seen yet, so the first company of a run never
  // ends a page.
  return codigo_atual != codigo_anterior && codigo_anterior > 0 && quebra == 1;
}

void TCabecalhoEmpresa::Configurar(TnpqPowerParam* params, const std::string& codigos_escrit,
                                   TnTipoQuebraRelatorio quebra, TChavesEmpresa chaves) {
  params_ = params;
  chaves_ = std::move(chaves);
  mostra_empresa_ = EmpresaUnica(codigos_escrit) || quebra != 0;
  // Clearing the cache keeps names looked up under a previous configuration out of this run.
  empresas_.clear();
}

const TDadosEmpresa& TCabecalhoEmpresa::Dados(int codigo_escrit) {
  auto found = empresas_.find(codigo_escrit);
  if (found != empresas_.end()) return found->second;
  const std::string codigo = ValorParaSQL(Variant(codigo_escrit), TFieldType::ftInteger);
  TDadosEmpresa dados;
  dados.nome = VarToStr(TnDMSQLDataSet::PegarValorCampo("PessoaFinanceiro", "NOME", "CODIGOPESSOAFIN = " + codigo));
  dados.inscricao =
      VarToStr(TnDMSQLDataSet::PegarValorCampo("PessoaFinanceiro", "INSCFEDERAL", "CodigoPessoaFin = " + codigo));
  // emplace hands back the stored element. Map entries stay in place, so the returned reference
  // remains valid until the next Configurar clears the map.
  return empresas_.emplace(codigo_escrit, std::move(dados)).first->second;
}

void TCabecalhoEmpresa::Publicar(int codigo_escrit) {
  // Publicar depends on the params_ pointer that Configurar sets; without it, the call throws
  // instead of writing through a null pointer.
  if (!params_) throw HostError("cabeçalho da empresa: Configurar não foi chamado antes de Publicar");
  if (mostra_empresa_) {
    const TDadosEmpresa& dados = Dados(codigo_escrit);
    params_->SetValues(chaves_.nome, dados.nome);
    params_->SetValues(chaves_.inscricao, dados.inscricao);
  } else {
    params_->SetValues(chaves_.nome, NomeModuloAtual());
    params_->SetValues(chaves_.inscricao, "");
  }
}

}  // namespace report_common
