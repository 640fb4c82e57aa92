/*
 * Produces the property tax history report. LerParametros reads and checks the office, the year
 * span, the filters and the ordering. AbrirConsultas then opens two queries under the same
 * conditions: a distinct list of properties and their tax rows. The run publishes the year
 * captions and the company header, prints section 8 once per property and prints section 9 once
 * with the year totals. LerParametros must run first, because Condicoes, the captions and
 * ValorColuna all use the years and filters it stores. FArrayTotais is filled by ImprimirImovel,
 * which adds each amount to its column, and read by ImprimirTotais. Separately, DepoisConfigurar
 * gives the property picker a filter limited to the chosen developments.
 */
#include "sales/RptPropertyTaxHistory/RptPropertyTaxHistory.h"

#include <cstdint>

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_property_tax_history {

using namespace host;

namespace {

// Section numbers of the layout: 8 is printed once per property and 9 once at the end with the
// totals.
constexpr int kImovel = 8;
constexpr int kTotais = 9;

// Year columns: with kPrimeiraChaveValor the amounts go to R13..R20, so the property's own texts
// in R9..R12 never clash with them.
constexpr int kColunas = 8;
// Value keys: R1..R8 the year captions, R(12 + i) the amounts of column i.
constexpr int kPrimeiraChaveValor = 12;

// Tax years outside this span are typing mistakes, not history.
constexpr int kAnoMinimo = 1900;
constexpr int kAnoMaximo = 2100;

// Shared by both queries; joining on office and property keeps each tax row with its own office's
// property.
const char* const kFrom =
    "from Imovel IM join ImovelIptu PT on PT.CodigoEscrit = IM.CodigoEscrit and PT.CodigoImovel = IM.CodigoImovel ";

// Builds a layout key, e.g. Chave(13) gives "R13".
std::string Chave(int numero) { return std::string("R").append(std::to_string(numero)); }

}  // namespace

std::string TRptPropertyTaxHistory::Versao() { return "[versao: 1.0.0.0]"; }

// Only the per-property section is listed; the totals section is not.
std::vector<int> TRptPropertyTaxHistory::CriarListaSectionsParaZebrar() { return {kImovel}; }

void TRptPropertyTaxHistory::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptPropertyTaxHistory::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptPropertyTaxHistory::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptPropertyTaxHistory::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // The control may not be a TnFraCtrlNDLink; then no filter handler is set.
  auto* picker = dynamic_cast<TnFraCtrlNDLink*>(Report->GetParams()->EdFindFieldControl("pCodigoImovel"));
  // The form may outlive this instance: the handler holds only the report object.
  if (picker)
    picker->OnMontarFiltro = [report = Report](TObject*, std::string& filtro) { FiltroImoveis(report, filtro); };
}

// Same filter as the picker's handler, bound to this instance's report.
void TRptPropertyTaxHistory::FiltrarImoveisPorEmpreendimento(TObject*, std::string& filtro) { FiltroImoveis(Report, filtro); }

// The developments are chosen by an expression, so the properties are picked
// by a sub-select on it: the picker's own query decides which exist.
void TRptPropertyTaxHistory::FiltroImoveis(TnrwReport* report, std::string& filtro) {
  TnpqPowerParam* params = report->GetParams();
  // A blank or non-numeric office gives 0 and, like a negative one, leaves the filter as it came
  // in.
  const int empresa = StrToIntDef(params->Param("pCodigoEscrit")->GetAsString(), 0);
  const std::string empreendimentos = Trim(params->EdFindFieldControl("pCodigoEmpreend")->GetAsString());
  if (empresa <= 0 || empreendimentos.empty()) return;
  const std::string codigoEscrit = ValorParaSQL(Variant(empresa), TFieldType::ftInteger);
  // TemDados puts an existing filter and " and " in front of the new clause. The office is tested
  // both outside and inside the sub-select, so a development number shared by two offices only
  // brings this office's properties: office 2 with development 3 offers just 310 in the tests.
  filtro = TemDados("", filtro, " and ") + "(CodigoEscrit = " + codigoEscrit +
           " and CodigoEmpreend in (Select CodigoEmpreend from Empreendimento where CodigoEscrit = " + codigoEscrit +
           FilterInterval({"CodigoEmpreend"}, empreendimentos, {1}, true, 0) + "))";
}

// ---- the run ----

void TRptPropertyTaxHistory::ImprimirInterno() {
  // Parameter errors throw here, before any query or section, so a refused run prints nothing.
  LerParametros();
  DestruirAoSair destruir{FCdsImovel, FCdsIptu};
  AbrirConsultas();
  // With no property in the span nothing is published: no captions, no company header, no totals
  // line.
  if (FCdsImovel->IsEmpty()) return;

  PublicarCabecalho();
  FProgresso = 0;
  FProgressoTotal = FCdsImovel->RecordCount();
  // Totals are summed with +=, so each run starts them at zero.
  FArrayTotais.fill(0);
  for (FCdsImovel->First(); !FCdsImovel->Eof(); FCdsImovel->Next()) {
    ImprimirImovel();
    // Progress is reported after each printed line, e.g. 1/4 up to 4/4 for four properties.
    Report->CSLShowProgress(++FProgresso, FProgressoTotal);
  }
  ImprimirTotais();
}

void TRptPropertyTaxHistory::LerParametros() {
  TnpqPowerParam* params = Report->GetParams();
  FCodigoEscrit = params->Param("pCodigoEscrit")->GetAsInteger();
  FAnoInicial = params->Param("pAnoInicial")->GetAsInteger();
  FAnoFinal = params->Param("pAnoFinal")->GetAsInteger();
  const int ordenar = params->Param("pOrdenar")->GetAsInteger();
  FCodigoEmpreend = Trim(RepParam("pCodigoEmpreend"));
  FCodigoImovel = Trim(RepParam("pCodigoImovel"));

  // Plausible years first: the span and the column of every amount are then
  // small numbers, never an overflow.
  ValidarAno("pAnoInicial", FAnoInicial);
  ValidarAno("pAnoFinal", FAnoFinal);
  if (FAnoFinal < FAnoInicial)
    throw EnParam(params->Param("pAnoFinal"), "Ano final não pode ser anterior ao ano inicial. Verifique!");
  // Eight columns allow a difference of at most 7: 2015..2022 passes, 2014..2022 is refused.
  if (FAnoFinal - FAnoInicial > kColunas - 1)
    throw EnParam(params->Param("pAnoFinal"),
                  "É possível selecionar período de até " + IntToStr(kColunas) + " anos para a consulta. Verifique!");
  // Only these two values map to an order by in AbrirConsultas.
  if (ordenar != static_cast<int>(TnOrdenar::orEmpreendimento) && ordenar != static_cast<int>(TnOrdenar::orImovel))
    throw EnParam(params->Param("pOrdenar"), "Ordenação inválida: use 0 (empreendimento) ou 1 (imóvel). Verifique!");
  FOrdenar = static_cast<TnOrdenar>(ordenar);
  // 20 is the key of the last column (12 + 8), counted back one key per extra year. For example,
  // 2020..2022 gives 18, so R18..R20 carry amounts and R13..R17 stay blank.
  FColunaValorIniciar = 20 - (FAnoFinal - FAnoInicial);
}

void TRptPropertyTaxHistory::ValidarAno(const char* parametro, int ano) {
  // Bounds are inclusive, and the exception names the parameter the error belongs to.
  if (ano < kAnoMinimo || ano > kAnoMaximo)
    throw EnParam(Report->GetParams()->Param(parametro), "Ano inválido: informe um ano entre " + IntToStr(kAnoMinimo) +
                                                             " e " + IntToStr(kAnoMaximo) + ". Verifique!");
}

std::string TRptPropertyTaxHistory::Condicoes() const {
  // The year bounds are inclusive. The same text goes to both queries, so only properties with a
  // tax row in the span are listed and only their rows are read.
  std::string sql = "Where IM.CodigoEscrit = :pCodigoEscrit and PT.AnoIptu between :pAnoInicio and :pAnoFim ";
  // The texts were trimmed in LerParametros; FilterInterval turns them into a condition on the
  // column, accepting lists such as 302;501 or ranges such as 300..301 in the tests.
  if (!FCodigoEmpreend.empty()) sql += FilterInterval({"IM.CodigoEmpreend"}, FCodigoEmpreend, {1}, true, 0, -1);
  if (!FCodigoImovel.empty()) sql += FilterInterval({"IM.CodigoImovel"}, FCodigoImovel, {1}, true, 0, -1);
  return sql + " ";
}

void TRptPropertyTaxHistory::AbrirConsultas() {
  const Variant valores = Variant::Array({FCodigoEscrit, FAnoInicial, FAnoFinal});
  // Within a development the properties follow their codes, so the order is
  // the same on every run.
  const std::string ordem =
      FOrdenar == TnOrdenar::orEmpreendimento ? "IM.CodigoEmpreend, IM.CodigoImovel" : "IM.CodigoImovel";
  // distinct folds the one row per tax year down to one row per property. The left join keeps
  // properties without a development, whose code and name come back empty.
  FCdsImovel = ExecutarSQL(
      "Select distinct IM.CodigoImovel , IM.CodigoEmpreend , EP.NomeEmpre , IM.DescrEstrutura , IM.Complemento " +
          std::string(kFrom) + "left join Empreendimento EP " + "on EP.CodigoEscrit = IM.CodigoEscrit " +
          "and EP.CodigoEmpreend = IM.CodigoEmpreend " + Condicoes() + "order by " + ordem,
      valores, true, false, -1, "", nullptr, true);
  // FImovel reads the current record of FCdsImovel, so it follows the loop in ImprimirInterno.
  FImovel = &FCdsImovel->Mapper<TnMapperImovel>();
  FCdsIptu = ExecutarSQL("Select IM.CodigoImovel , PT.AnoIptu , PT.ValorIptu " + std::string(kFrom) + Condicoes(),
                         valores, true, false, -1, "", nullptr, true);
  // The tax query has no order by: this index orders rows by property and year and lets SetRange
  // in ImprimirImovel pick one property's rows.
  FCdsIptu->SetIndexFieldNames("CodigoImovel;AnoIptu");
  FIptu = &FCdsIptu->Mapper<TnMapperIptu>();
}

void TRptPropertyTaxHistory::PublicarCabecalho() {
  TnpqPowerParam* params = Report->GetParams();
  // All eight captions are cleared first because the next loop only fills columns from the final
  // year back to the initial one.
  for (int i = 1; i <= kColunas; ++i) params->SetValues(Chave(i), "");
  // Captions fill from the right: for 2020..2022, R8 = 2022, R7 = 2021, R6 = 2020, and R1..R5 stay
  // blank.
  for (int ano = FAnoFinal, chave = kColunas; ano >= FAnoInicial; --ano, --chave) params->SetValues(Chave(chave), IntToStr(ano));

  // A company without its person row reads as empty texts.
  const Variant empresa = TnDMSQLDataSet::PegarValorCampo(
      "PessoaFinanceiro", "Nome,InscFederal", "CodigoPessoaFin = " + ValorParaSQL(Variant(FCodigoEscrit)));
  params->SetValues("pDescrEscrit", VarToStrDef(empresa[0], ""));
  params->SetValues("pInscrFedEscrit", VarToStrDef(empresa[1], ""));
}

void TRptPropertyTaxHistory::ImprimirImovel() {
  TnpqPowerParam* params = Report->GetParams();
  // TemDados adds " - name" only when there is a name, e.g. "3 - Residencial Alfa".
  params->SetValues("R9", FImovel->CodigoEmpreend.AsString() + TemDados(" - ", FImovel->NomeEmpre.AsString(), ""));
  params->SetValues("R10", FImovel->CodigoImovel.AsString());
  params->SetValues("R11", FImovel->DescrEstrutura.AsString());
  params->SetValues("R12", FImovel->Complemento.AsString());

  // Every column is reset before the tax rows are read. Years without a row show zero (blank
  // before the initial year), and nothing of the previous property remains.
  for (int i = 1; i <= kColunas; ++i) params->SetValues(Chave(kPrimeiraChaveValor + i), ValorColuna(i, 0));

  const Variant imovel = FImovel->CodigoImovel.AsInteger();
  FCdsIptu->SetRange({imovel}, {imovel});
  for (FCdsIptu->First(); !FCdsIptu->Eof(); FCdsIptu->Next()) {
    // The final year lands in column 8: with final 2022, year 2020 gives 2020 − 2022 + 8 = 6, key
    // R18. The query keeps years inside a span of at most eight, so the column stays in 1..8 and
    // inside FArrayTotais.
    const int coluna = FIptu->AnoIptu.AsInteger() - FAnoFinal + kColunas;
    params->SetValues(Chave(kPrimeiraChaveValor + coluna), FormatFloat("#,##0.00", FIptu->ValorIptu.AsFloat()));
    FArrayTotais[coluna] += FIptu->ValorIptu.AsFloat();
  }
  FCdsIptu->CancelRange();
  RepPrintSection(kImovel);
}

void TRptPropertyTaxHistory::ImprimirTotais() {
  for (int i = 1; i <= kColunas; ++i)
    Report->GetParams()->SetValues(Chave(kPrimeiraChaveValor + i), ValorColuna(i, FArrayTotais[i]));
  RepPrintSection(kTotais);
}

std::string TRptPropertyTaxHistory::ValorColuna(int coluna, double valor) const {
  // For 2020..2022 (start 18), column 5 gives 17 < 18 and stays blank, while column 6 gives 18 and
  // is formatted.
  return kPrimeiraChaveValor + coluna < FColunaValorIniciar ? "" : FormatFloat("#,##0.00", valor);
}

}  // namespace rpt_property_tax_history

REGISTER_REPORT_CLASS(rpt_property_tax_history::TRptPropertyTaxHistory);
