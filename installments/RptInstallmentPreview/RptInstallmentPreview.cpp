/*
 * Prints a preview of planned installments from a data set the caller builds and hands over,
 * rather than from a query. ImprimirInterno drives the run: it reads the office code, resolves
 * pCds to the caller's data set, checks its columns, and publishes the office's name from one
 * query. It then walks the rows, publishing R1–R14 and printing one line section per row, and
 * prints the totals section after the last row. FCdsPreviaGerPar is shared state that Campo reads,
 * so it must be set before any field is read. The OnPrintSection hook set in DepoisConfigurar
 * repeats the column headers under each page header.
 */
#include "installments/RptInstallmentPreview/RptInstallmentPreview.h"

#include <algorithm>
#include <cctype>

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/nutil.h"

namespace rpt_installment_preview {

using namespace host;

namespace {

// Layout section numbers: the page header that triggers the column headers, the column headers,
// one installment line and the totals line.
constexpr int kCabecalhoPagina = 1;
constexpr int kColunas = 8;
constexpr int kParcela = 9;
constexpr int kTotais = 10;

// Both patterns give two decimals and grouped thousands; only the currency-converted value R14
// uses the shorter one.
const char* const kFormatoValor = "##,###,##0.00";
const char* const kFormatoMoeda = "#,##0.00";

// VerificarColunas checks every name here before any line prints, so a column newly read through
// Campo belongs in this list too.
const char* const kColunasPrevia[] = {"CodigoVenda",  "CodigoPessoaFin", "NomePessoa",      "Competencia",
                                      "TipoProcesso", "DescrParcela",    "DataEmissao",     "DataVcto",
                                      "ValorAmortizado", "ValorJuros",   "ValorParcela",    "ValorReajuste",
                                      "ValorMulta",   "ValorParcelaMoeda"};

}  // namespace

std::string TRptInstallmentPreview::Versao() { return "[versao: 1.1.103.0]"; }

// Striping applies to the sections returned here; the base list is built by the call but not
// merged into it.
std::vector<int> TRptInstallmentPreview::CriarListaSectionsParaZebrar() {
  TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {9, 10, 12};
}

// None of the parameter events has any behaviour in this report.
void TRptInstallmentPreview::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptInstallmentPreview::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptInstallmentPreview::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptInstallmentPreview::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // From here on, every section print passes through ImprimirCabecalhoColunas, which replaces any
  // handler assigned earlier.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// ---- the run ----

void TRptInstallmentPreview::ImprimirInterno() {
  // Must run first: MontarSQLEmpresa reads FCodigoEscrit.
  LerParametros();
  FCdsPreviaGerPar = DataSetPrevia();
  // A missing or empty preview returns before the company query, so nothing at all is printed.
  if (!FCdsPreviaGerPar || FCdsPreviaGerPar->IsEmpty()) return;
  // Done before any printing, so a data set without its columns fails with no partial output.
  VerificarColunas();

  FCdsEmpresa = AbrirConsultaEmpresa();
  DestruirAoSair destruir{FCdsEmpresa};
  PublicarEmpresa();

  // Running sums, one per money column; comReajuste adds each row's parcela and reajuste, so rows
  // of 100 + 5 and 200 + 0 give 305.
  double amortizado = 0, juros = 0, parcela = 0, reajuste = 0, comReajuste = 0, multa = 0, moeda = 0;
  FCdsPreviaGerPar->First();
  while (!FCdsPreviaGerPar->Eof()) {
    // Publishing comes before printing because section 9 reads R1–R14 as they stand at print time.
    PublicarLinha();
    RepPrintSection(kParcela);
    amortizado += Campo("ValorAmortizado").AsFloat();
    juros += Campo("ValorJuros").AsFloat();
    parcela += Campo("ValorParcela").AsFloat();
    reajuste += Campo("ValorReajuste").AsFloat();
    comReajuste += Campo("ValorReajuste").AsFloat() + Campo("ValorParcela").AsFloat();
    multa += Campo("ValorMulta").AsFloat();
    moeda += Campo("ValorParcelaMoeda").AsFloat();
    FCdsPreviaGerPar->Next();
    // The totals test sits inside the loop, after Next; since the data set has at least one row,
    // it fires once, after the last line. R8–R14 reuse the line's keys, so they are overwritten
    // only once that last line has printed.
    if (FCdsPreviaGerPar->Eof()) {
      Publicar("R8", FormatFloat(kFormatoValor, amortizado));
      Publicar("R9", FormatFloat(kFormatoValor, juros));
      Publicar("R10", FormatFloat(kFormatoValor, parcela));
      Publicar("R11", FormatFloat(kFormatoValor, reajuste));
      Publicar("R12", FormatFloat(kFormatoValor, comReajuste));
      Publicar("R13", FormatFloat(kFormatoValor, multa));
      Publicar("R14", FormatFloat(kFormatoMoeda, moeda));
      RepPrintSection(kTotais);
    }
  }
}

// An empty or non-numeric pCodigoEscrit becomes office 0.
void TRptInstallmentPreview::LerParametros() { FCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0); }

// pCds holds the handle of a data set the host keeps for the run; it is
// looked up there, never taken for an address.
TnClientDataSet* TRptInstallmentPreview::DataSetPrevia() {
  const std::string texto = RepParam("pCds");
  // Blanks around the handle are ignored; the error message still quotes the text as given.
  const std::string handle = Trim(texto);
  if (handle.empty()) return nullptr;
  TnpqParamItem* param = Report->GetParams()->Param("pCds");
  // At most nine digits keeps std::stoi within int range (999999999 fits). Leading zeros are
  // allowed: "007" names data set 7.
  const bool numero = handle.size() <= 9 && std::all_of(handle.begin(), handle.end(), [](unsigned char c) { return std::isdigit(c); });
  if (!numero) throw EnParam(param, "Prévia de parcelas inválida: '" + texto + "' não é o número de um conjunto de dados. Verifique!");
  // A number that matches no handed-over data set is refused here, so a null is returned only for
  // an empty pCds.
  TnClientDataSet* dataset = Report->HandedOverDataSet(std::stoi(handle));
  if (!dataset) throw EnParam(param, "Prévia de parcelas não encontrada: nenhum conjunto de dados com o número " + handle + ". Verifique!");
  return dataset;
}

// The caller's data set must bring every column a line shows.
void TRptInstallmentPreview::VerificarColunas() {
  std::string faltam;
  for (const char* coluna : kColunasPrevia)
    if (!FCdsPreviaGerPar->FindField(coluna)) Add(faltam, coluna, ", ");
  if (!faltam.empty())
    throw EnParam(Report->GetParams()->Param("pCds"), "Prévia de parcelas sem as colunas: " + faltam + ". Verifique!");
}

TnClientDataSetPtr TRptInstallmentPreview::AbrirConsultaEmpresa() const {
  return TnDMConexao::ExecuteQueryView(MontarSQLEmpresa());
}

std::string TRptInstallmentPreview::MontarSQLEmpresa() const {
  // The office is read as the person whose code equals the office code; the join yields a row only
  // when both records exist.
  return "select PE.CODIGOPESSOAFIN, PE.NOME, PE.INSCFEDERAL from PessoaFinanceiro PE join ESCRITORIO  EM on "
         "EM.CODIGOESCRIT = PE.CODIGOPESSOAFIN where PE.CODIGOPESSOAFIN = " +
         ValorParaSQL(Variant(FCodigoEscrit));
}

// A company without its person row reads as empty texts.
void TRptInstallmentPreview::PublicarEmpresa() {
  Publicar("pNomeEmpresa", FCdsEmpresa->Mapper<TMapEmpresa>().NOME.AsString());
  Publicar("pInscrFederal", FCdsEmpresa->Mapper<TMapEmpresa>().INSCFEDERAL.AsString());
}

void TRptInstallmentPreview::PublicarLinha() {
  Publicar("R1", Campo("CodigoVenda").AsString());
  // The customer code is zero-padded to four digits: 31 with its name gives "0031 " followed by
  // the name.
  Publicar("R2", FormatFloat("0000", Campo("CodigoPessoaFin").AsInteger()) + " " + Campo("NomePessoa").AsString());
  Publicar("R3", Campo("Competencia").AsString());
  Publicar("R4", Campo("TipoProcesso").AsString());
  Publicar("R5", Campo("DescrParcela").AsString());
  Publicar("R6", FormatDateTime("dd/mm/yyyy", Campo("DataEmissao").AsDateTime()));
  Publicar("R7", FormatDateTime("dd/mm/yyyy", Campo("DataVcto").AsDateTime()));
  Publicar("R8", FormatFloat(kFormatoValor, Campo("ValorAmortizado").AsFloat()));
  Publicar("R9", FormatFloat(kFormatoValor, Campo("ValorJuros").AsFloat()));
  Publicar("R10", FormatFloat(kFormatoValor, Campo("ValorParcela").AsFloat()));
  Publicar("R11", FormatFloat(kFormatoValor, Campo("ValorReajuste").AsFloat()));
  // R12 repeats for the line what comReajuste accumulates for the totals: parcela plus reajuste.
  Publicar("R12", FormatFloat(kFormatoValor, Campo("ValorParcela").AsFloat() + Campo("ValorReajuste").AsFloat()));
  Publicar("R13", FormatFloat(kFormatoValor, Campo("ValorMulta").AsFloat()));
  Publicar("R14", FormatFloat(kFormatoMoeda, Campo("ValorParcelaMoeda").AsFloat()));
}

void TRptInstallmentPreview::ImprimirCabecalhoColunas(TObject*, int section) {
  // Only the page header triggers the column headers, so they appear once under every page header
  // and under nothing else.
  if (section == kCabecalhoPagina) Report->RepPrintSection(kColunas);
}

void TRptInstallmentPreview::Publicar(const std::string& key, const std::string& text) {
  // Every published value goes through the report's parameters, which is where the layout reads
  // R1–R14 and the company fields by key.
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_installment_preview

REGISTER_REPORT_CLASS(rpt_installment_preview::TRptInstallmentPreview);
