/*
 * Builds, for one competence year, a grid of sale amounts per month under each development, broken
 * by company, in up to two passes: the forecast of open installments and the control of
 * settlements. ImprimirInterno reads and checks the parameters once. For each requested type it
 * sets FTipoRelatorioImp, which both SQL builders and the header read, opens the rows and the
 * property list, and walks the rows in Percorrer. During the walk, running sums live as
 * plain-number text in the report's parameter values: R<month> keys for the sale and T<month> keys
 * for the development, while FTotalGeral holds the type's grand total. Each print method formats
 * its keys, prints its section and zeroes the keys for the next group.
 */
#include "sales/RptDevelopmentSalesInstallments/RptDevelopmentSalesInstallments.h"

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_development_sales_installments {

using namespace host;
using report_common::EmpresaUnica;
using report_common::MudouEmpresa;

namespace {

// Section numbers of the layout passed to RepPrintSection: 8 development header, 9 column
// captions, 10 sale line, 11 total line (development or grand), 12 separator, 13 one property of a
// sale.
constexpr int kEmpreendimento = 8;
constexpr int kColunas = 9;
constexpr int kVenda = 10;
constexpr int kTotal = 11;
constexpr int kSeparador = 12;
constexpr int kImovel = 13;

// Values of FTipoRelatorioImp; ImprimirInterno runs them in this order, so a run with both prints
// the forecast before the control.
constexpr int kPrevisao = 0;
constexpr int kControle = 1;

// Competence years outside this span are typing mistakes.
constexpr int kAnoMinimo = 1900;
constexpr int kAnoMaximo = 2100;

// Month suffixes of the R and T keys, indexed by month minus one; MES comes from EXTRACT(MONTH),
// so it is 1 to 12.
const char* const kMesesAbreviados[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                          "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// Applied only at print time; the tests show 1130 printed as "1.130,00".
std::string Valor(double v) { return FormatFloat("#,##0.00", v); }

// The sales with a property in a development, once per development.
const char* const kVendasEmpreendimento =
    " JOIN (SELECT DISTINCT VI2.CODIGOESCRIT  , VI2.CODIGOVENDA  , IM.CODIGOEMPREEND  FROM VENDAIMOVEL VI2  JOIN IMOVEL "
    "IM  ON IM.CODIGOESCRIT = VI2.CODIGOESCRIT  AND IM.CODIGOIMOVEL = VI2.CODIGOIMOVEL  WHERE IM.CODIGOEMPREEND IS NOT "
    "NULL) EV  ON EV.CODIGOESCRIT = PA.CODIGOESCRIT  AND EV.CODIGOVENDA = PA.CODIGOVENDA  JOIN EMPREENDIMENTO EE ON "
    "EE.CODIGOESCRIT = EV.CODIGOESCRIT AND EE.CODIGOEMPREEND = EV.CODIGOEMPREEND  LEFT JOIN PESSOAFINANCEIRO PE ON "
    "PE.CODIGOPESSOAFIN = PA.CODIGOESCRIT ";

}  // namespace

std::string TRptDevelopmentSalesInstallments::Versao() { return "[versao: 1.1.103.0]"; }

// The sale and property sections, the two that repeat inside a development.
std::vector<int> TRptDevelopmentSalesInstallments::CriarListaSectionsParaZebrar() { return {kVenda, kImovel}; }

// Parameter events need no handling; every check runs in LerParametros when the run starts.
void TRptDevelopmentSalesInstallments::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptDevelopmentSalesInstallments::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptDevelopmentSalesInstallments::DoParamExit(TObject*, TnpqParamItem*) {}

// ---- the run ----

// Each type requested prints on pages of its own; a type without rows is
// skipped and the next one still prints.
void TRptDevelopmentSalesInstallments::ImprimirInterno() {
  // Parameters are read and checked once, before any type, so a bad year or type stops the run
  // before any query.
  LerParametros();
  // FTipoRelatorioImp is a member because MontarSQL, MontarSQLImoveis and PublicarCabecalho read
  // it to choose tables, filters and title.
  for (FTipoRelatorioImp = kPrevisao; FTipoRelatorioImp <= kControle; ++FTipoRelatorioImp)
    if (TipoIncluido(FTipoRelatorioImp)) ImprimirTipoRelatorio();
}

void TRptDevelopmentSalesInstallments::LerParametros() {
  TnpqPowerParam* params = Report->GetParams();
  FCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  FCompetencia = Trim(RepParam("pCompetencia"));
  FCodigoEmpreend = Trim(RepParam("pCodigoEmpreend"));
  FTipoRelatorio = Trim(RepParam("pTipo"));
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));

  // StrToIntDef turns an empty or non-numeric text into 0, so "" and "abc" fail the range check
  // just as "26" does.
  FAno = StrToIntDef(FCompetencia, 0);
  if (FAno < kAnoMinimo || FAno > kAnoMaximo)
    throw EnParam(params->Param("pCompetencia"), "Competência inválida: informe o ano, entre " + IntToStr(kAnoMinimo) +
                                                     " e " + IntToStr(kAnoMaximo) + ". Verifique!");
  // An expression naming neither 0 nor 1, such as "2" or "5..9", is refused; an empty one passes
  // because TipoIncluido treats it as both.
  if (!TipoIncluido(kPrevisao) && !TipoIncluido(kControle))
    throw EnParam(params->Param("pTipo"),
                  "Tipo de relatório inválido: use 0 (previsão de recebimentos), 1 (controle de recebimentos) ou "
                  "ambos. Verifique!");
  FEmpresa.Configurar(params, FCodigoEscrit, FQuebraEmpresa, {"pNomeEmpresa", "pInscrFederalEmpresa"});
}

bool TRptDevelopmentSalesInstallments::TipoIncluido(int tipo) const {
  // Empty means every type; otherwise the inclusion expression decides, so "0;1" and "0..1" both
  // pick the two types.
  return FTipoRelatorio.empty() || CheckInInclusion(Variant(tipo), FTipoRelatorio, {1});
}

void TRptDevelopmentSalesInstallments::ImprimirTipoRelatorio() {
  // Ends the page before each type so the second type starts on a page of its own; the tests show
  // a type with no rows adds no page.
  RepEndOfPage(true);
  DestruirAoSair destruir{FCds, FCdsImovel};
  AbrirConsultas();
  // No rows: this type prints nothing at all, not even its header, and the loop goes on to the
  // next type.
  if (FCds->IsEmpty()) return;
  FCds->First();
  Percorrer();
}

void TRptDevelopmentSalesInstallments::AbrirConsultas() {
  FCds = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  FMapperRel = &FCds->Mapper<TMapperRel>();
  FCdsImovel = ExecutarSQL(MontarSQLImoveis(), Variant(), true, false, -1, "", nullptr, true);
  // The index starts with company and sale so ImprimirImoveisVenda can SetRange on those two
  // values and read a sale's properties in property-code order.
  FCdsImovel->SetIndexFieldNames("CodigoEscrit;CodigoVenda;CodigoImovel");
  FMapImovel = &FCdsImovel->Mapper<TnMapperImovel>();
}

std::string TRptDevelopmentSalesInstallments::Situacoes() const {
  // Only situations 1 and 2 count for the forecast; in the tests an installment in situation 3
  // stays out even when due in the year.
  return "(PA.SITUACAO = " + ValorParaSQL(Variant(1)) + " OR PA.SITUACAO = " + ValorParaSQL(Variant(2)) + " )";
}

std::string TRptDevelopmentSalesInstallments::PeriodoSQL(const std::string& coluna) const {
  // The whole calendar year of FAno, 1 January to 31 December, on the given date column.
  return " " + coluna + " BETWEEN " + ValorParaSQL(Variant::FromDate(EncodeDate(FAno, 1, 1))) + " AND " +
         ValorParaSQL(Variant::FromDate(EncodeDate(FAno, 12, 31)));
}

std::string TRptDevelopmentSalesInstallments::MontarSQL() const {
  std::string sql;
  if (FTipoRelatorioImp == kPrevisao) {
    // Forecast: the installment's value less every settlement of it, whatever the settlement date,
    // in the month it falls due; e.g. 300 due in June with 120 settled gives 180, and a fully
    // settled one still in situation 2 gives a zero row. The joined subquery is distinct per
    // company, sale and development, so a sale with properties in two developments yields each
    // installment under both.
    sql = "SELECT PA.CODIGOESCRIT, PE.NOME NOMEEMPRESA , PE.INSCFEDERAL INSCRFEDERALEMPRESA  , (PA.VALOR - (SELECT "
          "COALESCE(SUM(BX.VALORBAIXA),0) FROM VENDAPARCELARECEBERBAIXA BX WHERE BX.CODIGOESCRIT = PA.CODIGOESCRIT AND "
          "BX.CODIGOVENDA = PA.CODIGOVENDA AND BX.CODIGOPARCELA = PA.CODIGOPARCELA)) VALOR  , EV.CODIGOEMPREEND  , "
          "EE.NOMEEMPRE  , PA.CODIGOVENDA  , EXTRACT(MONTH FROM PA.DATAVENCIMENTO) MES  FROM VENDAPARCELARECEBER PA " +
          std::string(kVendasEmpreendimento) + " WHERE " + Situacoes() + " AND" + PeriodoSQL("PA.DATAVENCIMENTO");
  } else {
    // Control: each settlement row as it is, in the month of its settlement date, with no
    // situation filter.
    sql = "SELECT PA.CODIGOESCRIT, PE.NOME NOMEEMPRESA  , PE.INSCFEDERAL INSCRFEDERALEMPRESA  , PA.VALORBAIXA VALOR  , "
          "EV.CODIGOEMPREEND  , EE.NOMEEMPRE  , PA.CODIGOVENDA  , EXTRACT(MONTH FROM PA.DATABAIXA) MES  FROM "
          "VENDAPARCELARECEBERBAIXA PA " +
          std::string(kVendasEmpreendimento) + " WHERE" + PeriodoSQL("PA.DATABAIXA");
  }
  if (!FCodigoEscrit.empty()) sql += FilterInterval({"PA.CODIGOESCRIT"}, FCodigoEscrit, {1}, true, 0, -1);
  // The development filter narrows only these rows; the property query does not use it.
  if (!FCodigoEmpreend.empty()) sql += FilterInterval({"EV.CODIGOEMPREEND"}, FCodigoEmpreend, {1}, true, 0);
  // Percorrer's breaks rely on this order: a change in an earlier column closes every group below
  // it.
  return sql + " ORDER BY PA.CODIGOESCRIT, EV.CODIGOEMPREEND, PA.CODIGOVENDA, MES ";
}

// The properties of the sales in developments; the walk picks a sale's by
// company and sale. A property without a type is listed all the same.
std::string TRptDevelopmentSalesInstallments::MontarSQLImoveis() const {
  // DISTINCT keeps one row per property although the sale has many installments; the inner join to
  // EMPREENDIMENTO drops properties outside any development, and the left join to TPIMOVEL keeps
  // those without a type.
  std::string sql = "select distinct PA.CodigoVenda , PA.CODIGOESCRIT, VI.CodigoImovel , TI.DSTPImovel , IM.COMPLEMENTO , "
                    "IM.DESCRESTRUTURA FROM " +
                    std::string(FTipoRelatorioImp == kControle ? "VENDAPARCELARECEBERBAIXA" : "VENDAPARCELARECEBER") +
                    " PA " + "join VENDAIMOVEL VI " + "ON VI.CODIGOESCRIT = PA.CODIGOESCRIT " +
                    "AND VI.CODIGOVENDA = PA.CODIGOVENDA " + "JOIN IMOVEL IM " + "ON IM.CODIGOESCRIT = PA.CODIGOESCRIT " +
                    "AND IM.CODIGOIMOVEL = VI.CODIGOIMOVEL " + "left Join TPIMOVEL TI " +
                    "on TI.CodigoTPImovel = IM.CodigoTPImovel " + "JOIN EMPREENDIMENTO EE " +
                    "ON EE.CODIGOESCRIT = PA.CODIGOESCRIT " + "AND EE.CODIGOEMPREEND = IM.CODIGOEMPREEND ";
  // Same table, situations and year as MontarSQL, so the list covers the sales that can appear in
  // the rows; a sale shown under two developments lists all its development properties under each.
  if (FTipoRelatorioImp == kPrevisao)
    sql += " where " + Situacoes() + " AND" + PeriodoSQL("PA.DATAVENCIMENTO");
  else
    sql += " where" + PeriodoSQL("PA.DATABAIXA");
  if (!FCodigoEscrit.empty()) sql += FilterInterval({"PA.CODIGOESCRIT"}, FCodigoEscrit, {1}, true, 0, -1);
  return sql + " order by PA.CODIGOESCRIT, PA.Codigovenda, VI.CodigoImovel";
}

// The company of the current row, or the module when one set of pages spans
// several companies; then the title of the type.
void TRptDevelopmentSalesInstallments::PublicarCabecalho() {
  // Company of the row under the cursor; called at the start of the walk and again after each
  // company break.
  const int empresa = FMapperRel->CODIGOESCRIT.AsInteger();
  if (FEmpresa.MostraEmpresa()) {
    const report_common::TDadosEmpresa& dados = FEmpresa.Dados(empresa);
    // Company code padded to four digits, then the name, e.g. "0001 Imobiliária Um"; TemDados adds
    // nothing when the name is empty.
    Publicar("pNomeEmpresa", FormatFloat("0000", empresa) + TemDados(" ", dados.nome, ""));
    Publicar("pInscrFederalEmpresa", dados.inscricao);
  } else {
    // With several offices on one set of pages the tests see the module name and an empty
    // inscription here.
    FEmpresa.Publicar(empresa);
  }
  // The title repeats the year as typed, after trimming, not FAno.
  Publicar("pTituloRelatorio", std::string(FTipoRelatorioImp == kPrevisao ? "PREVISÃO DE RECEBIMENTOS - COMPETÊNCIA "
                                                                          : "CONTROLE DE RECEBIMENTOS - COMPETÊNCIA ") +
                                   FCompetencia);
}

// ---- the walk ----

TRptDevelopmentSalesInstallments::TChaveVenda TRptDevelopmentSalesInstallments::ChaveVenda() const {
  // Company comes first so the same sale code in two offices makes two sales; the development is
  // in the key so a sale under two developments closes under each.
  return {FMapperRel->CODIGOESCRIT.AsInteger(), FMapperRel->CODIGOEMPREEND.AsInteger(), FMapperRel->CODIGOVENDA.AsInteger()};
}

// Rows come ordered by company, development, sale and month. A sale closes
// when any of company, development or sale changes; a development when the
// company or the development does; a company break is checked on every row.
void TRptDevelopmentSalesInstallments::Percorrer() {
  // Runs only when FCds has rows, so the cursor starts on a row and after the loop venda holds the
  // last row's key.
  PublicarCabecalho();
  FTotalGeral.fill(0);
  ZerarMesesVenda();
  ZerarMesesEmpreendimento();
  FEmpreendComVendas = false;

  bool vendaAberta = false;
  TChaveVenda venda{};
  int empresaAnterior = 0;
  for (; !FCds->Eof(); FCds->Next()) {
    const TChaveVenda atual = ChaveVenda();
    const auto [empresa, empreendimento, codigoVenda] = atual;
    // A changed key closes the previous sale first, so its line and properties print before any
    // development total or page break.
    if (vendaAberta && atual != venda) {
      ImprimirVenda();
      ImprimirImoveisVenda(std::get<0>(venda), std::get<2>(venda));
    }
    const bool novoEmpreendimento = !vendaAberta || std::get<0>(venda) != empresa || std::get<1>(venda) != empreendimento;
    // On the first row this only zeroes the T keys, since FEmpreendComVendas is still false.
    if (novoEmpreendimento) ImprimirTotalEmpreendimento();
    // The development total is already printed by now, so it stays on the page of the company it
    // belongs to.
    if (MudouEmpresa(empresaAnterior, empresa, FQuebraEmpresa)) {
      RepEndOfPage(true);
      PublicarCabecalho();
    }
    if (novoEmpreendimento) {
      Publicar("pEmpreendExibir", FormatFloat("0000", empreendimento) + " - " + FMapperRel->NOMEEMPRE.AsString());
      Report->RepPrintSection(kEmpreendimento);
      Report->RepPrintSection(kColunas);
    }
    Publicar("RVenda", "Venda: " + FMapperRel->CODIGOVENDA.AsString());
    const int mes = FMapperRel->MES.AsInteger();
    const double valor = FMapperRel->VALOR.AsFloat();
    // Adds to both the sale's R key and the development's T key; e.g. 100 and 150 due in March
    // leave RMar and TMar at 250.
    Somar(std::string("R") + kMesesAbreviados[mes - 1], valor);
    Somar(std::string("T") + kMesesAbreviados[mes - 1], valor);
    FTotalGeral[mes] += valor;
    // Key and company are stored only after the row is added, so the checks above always compare a
    // row with the one before it.
    venda = atual;
    vendaAberta = true;
    empresaAnterior = empresa;
  }
  // No later row triggers the last sale, its development or the grand total, so they close here.
  ImprimirVenda();
  ImprimirImoveisVenda(std::get<0>(venda), std::get<2>(venda));
  ImprimirTotalEmpreendimento();
  ImprimirTotalGeral();
}

void TRptDevelopmentSalesInstallments::Somar(const std::string& chave, double valor) {
  // The key holds the sum as FloatToStr text and is read back with StrToFloat, which is why Valor
  // is applied only when a line prints.
  Publicar(chave, FloatToStr(StrToFloat(Report->GetParams()->GetValues(chave)) + valor));
}

void TRptDevelopmentSalesInstallments::ImprimirVenda() {
  double soma = 0;
  // Each R key is formatted in place for the section and zeroed right after, so the formatted text
  // is never read back as a sum.
  for (const char* m : kMesesAbreviados) {
    const std::string chave = std::string("R") + m;
    const double valor = StrToFloat(Report->GetParams()->GetValues(chave));
    soma += valor;
    Publicar(chave, Valor(valor));
  }
  Publicar("RTotal", Valor(soma));
  Report->RepPrintSection(kVenda);
  ZerarMesesVenda();
  // Marks the development so its total prints even when every month adds up to 0.
  FEmpreendComVendas = true;
}

void TRptDevelopmentSalesInstallments::ImprimirImoveisVenda(int empresa, int venda) {
  // Range over the first two index fields, company and sale; the guard below cancels it on every
  // exit, exceptions included.
  FCdsImovel->SetRange({empresa, venda}, {empresa, venda});
  struct Cancelar {
    TnClientDataSet* ds;
    ~Cancelar() { ds->CancelRange(); }
  } cancelar{FCdsImovel.get()};
  for (FCdsImovel->First(); !FCdsImovel->Eof(); FCdsImovel->Next()) {
    // Code, type, then complement and structure when present, e.g. "12 - Apartamento Apto 12 |
    // Bloco A", or "13 - " for a property with neither type nor complement.
    Publicar("pDescricao", FMapImovel->CodigoImovel.AsString() + " - " + FMapImovel->DSTpImovel.AsString() +
                               TemDados(" ", FMapImovel->Complemento.AsString(), "") +
                               TemDados(" | ", FMapImovel->DescrEstrutura.AsString(), ""));
    RepPrintSection(kImovel);
  }
}

void TRptDevelopmentSalesInstallments::ImprimirTotalEmpreendimento() {
  // Skipped when no sale printed since the last total, as on the walk's first row.
  if (FEmpreendComVendas) {
    double soma = 0;
    for (const char* m : kMesesAbreviados) {
      const std::string chave = std::string("T") + m;
      const double valor = StrToFloat(Report->GetParams()->GetValues(chave));
      soma += valor;
      Publicar(chave, Valor(valor));
    }
    Publicar("TTotal", Valor(soma));
    Publicar("pTotal", "Total");
    Report->RepPrintSection(kTotal);
    RepPrintSection(kSeparador);
  }
  // Zeroed in both cases so the next development starts from 0.
  ZerarMesesEmpreendimento();
  FEmpreendComVendas = false;
}

void TRptDevelopmentSalesInstallments::ImprimirTotalGeral() {
  double soma = 0;
  // Index 0 of FTotalGeral is unused; months 1 to 12 match MES directly.
  for (int mes = 1; mes <= 12; ++mes) {
    soma += FTotalGeral[mes];
    // Reuses the T keys and section 11 of the development total, with the label changed to "Total
    // Geral".
    Publicar(std::string("T") + kMesesAbreviados[mes - 1], Valor(FTotalGeral[mes]));
  }
  Publicar("TTotal", Valor(soma));
  Publicar("pTotal", "Total Geral");
  // Separator then total, the reverse of a development total, so the grand total ends the type.
  RepPrintSection(kSeparador);
  Report->RepPrintSection(kTotal);
}

void TRptDevelopmentSalesInstallments::ZerarMesesVenda() {
  // "0" rather than a formatted zero, since Somar parses these keys with StrToFloat.
  for (const char* m : kMesesAbreviados) Publicar(std::string("R") + m, "0");
}

void TRptDevelopmentSalesInstallments::ZerarMesesEmpreendimento() {
  for (const char* m : kMesesAbreviados) Publicar(std::string("T") + m, "0");
}

void TRptDevelopmentSalesInstallments::Publicar(const std::string& key, const std::string& text) {
  // Every key the layout reads, running sums included, lives in the report's parameter values.
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_development_sales_installments

REGISTER_REPORT_CLASS(rpt_development_sales_installments::TRptDevelopmentSalesInstallments);
