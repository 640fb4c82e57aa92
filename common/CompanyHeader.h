// The company header and the company break of the listing reports.
//
// The page header of a listing names the company (office) it is about when
// the user picked a single company or asked for a page per company; when one
// set of pages spans several companies it names the running module instead,
// with an empty registration. A company is the person whose code is the
// company code: its NOME and INSCFEDERAL come from PessoaFinanceiro, looked
// up once per company and run and republished from memory whenever a report
// asks again (reports publish the header on every row).
//
// The company break ends the page when the company of the current row differs
// from the company remembered, a company was remembered (its code is above 0)
// and the break mode is 1. Reports keep the remembered code themselves, since
// each remembers it at its own point of the walk.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace host {
class TnpqPowerParam;
}

namespace report_common {

// Company break mode (parameter pQuebraEmpresa), one byte: 1 = a new page per
// company, 0 = none. Any value other than 0 also makes the header show the
// looked-up company.
using TnTipoQuebraRelatorio = std::uint8_t;

// The break mode of a parameter text: its integer value (0 when empty or not
// a number) with the low byte kept.
TnTipoQuebraRelatorio LerTipoQuebraRelatorio(const std::string& text);

// Whether an inclusion expression of company codes names one company: it is
// not empty and holds neither ".." nor ";". The text is taken as given
// (reports trim it when they read it).
bool EmpresaUnica(const std::string& codigos_escrit);

// The name shown instead of a company: "Financeiro", "Locação" or "Vendas"
// for the modules '3', '4' and '5', the host's module name for any other.
std::string NomeModuloAtual();

// The company break test: codigo_atual differs from codigo_anterior, which is
// above 0, and quebra is 1.
bool MudouEmpresa(int codigo_anterior, int codigo_atual, TnTipoQuebraRelatorio quebra);

// Name and federal registration of a company, "" where the person row or the
// column is missing.
struct TDadosEmpresa {
  std::string nome;
  std::string inscricao;
};

// Value keys of the header; reports that use other keys name them.
struct TChavesEmpresa {
  std::string nome = "pNomeEmpresa";
  std::string inscricao = "pInscrFederal";
};

// The header of one run. Configure it once the parameters are read, then call
// Publicar with the company of the current row wherever the report publishes
// its header.
class TCabecalhoEmpresa {
 public:
  void Configurar(host::TnpqPowerParam* params, const std::string& codigos_escrit, TnTipoQuebraRelatorio quebra,
                  TChavesEmpresa chaves = {});

  // Whether the header names a company (single company or company break)
  // rather than the module.
  bool MostraEmpresa() const { return mostra_empresa_; }

  // Publishes the header for the company codigo_escrit: the looked-up
  // company, or the module name and an empty registration.
  void Publicar(int codigo_escrit);

  // The company's name and registration, looked up on first demand: NOME with
  // the condition "CODIGOPESSOAFIN = code", INSCFEDERAL with
  // "CodigoPessoaFin = code", code written by ValorParaSQL as an integer.
  const TDadosEmpresa& Dados(int codigo_escrit);

 private:
  host::TnpqPowerParam* params_ = nullptr;
  TChavesEmpresa chaves_;
  bool mostra_empresa_ = false;
  std::map<int, TDadosEmpresa> empresas_;
};

}  // namespace report_common
