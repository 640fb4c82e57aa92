// RptInstallmentPreview: a preview of the installments about to be generated
// for a sale, one line per planned installment and a closing line of totals.
//
// The report runs no query for the installments: the caller works them out
// beforehand in a data set of its own, hands it over to the host and writes
// its handle into pCds (TnrwReport::HandOverDataSet). The report reads the
// rows in the data set's order and leaves the data set to the caller. An empty
// pCds, or a data set without rows, prints nothing; a handle that is not a
// number, or names no data set, is refused.
//
// Columns read (by name): CodigoVenda, CodigoPessoaFin, NomePessoa,
// Competencia, TipoProcesso, DescrParcela, DataEmissao, DataVcto,
// ValorAmortizado, ValorJuros, ValorParcela, ValorReajuste, ValorMulta,
// ValorParcelaMoeda.
//
// What the layout receives:
//   page header   pNomeEmpresa, pInscrFederal
//   8             column headers, under every page header
//   9             an installment: R1 … R14
//   10            the totals: R8 … R14 (R1 … R7 keep the last line's texts)
#pragma once

#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_installment_preview {

// The office as a person.
struct TMapEmpresa : host::MapperBase {
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField NOME{this, "NOME"};
  host::MappedField INSCFEDERAL{this, "INSCFEDERAL"};
};

class TRptInstallmentPreview : public host::TnrwBaseDll {
 public:
  explicit TRptInstallmentPreview(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  void LerParametros();
  // The caller's data set named by pCds; null when pCds is empty.
  host::TnClientDataSet* DataSetPrevia();
  void VerificarColunas();
  host::TnClientDataSetPtr AbrirConsultaEmpresa() const;
  std::string MontarSQLEmpresa() const;
  void PublicarEmpresa();
  void PublicarLinha();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  host::TField& Campo(const char* nome) { return FCdsPreviaGerPar->FieldByName(nome); }
  void Publicar(const std::string& key, const std::string& text);

  int FCodigoEscrit = 0;
  host::TnClientDataSetPtr FCdsEmpresa;
  host::TnClientDataSet* FCdsPreviaGerPar = nullptr;  // the caller's
};

}  // namespace rpt_installment_preview
