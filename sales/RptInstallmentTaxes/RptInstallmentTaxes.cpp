/*
 * Produces the installment-tax report. LerParametros checks the parameters and widens the period
 * to whole months, and the bookkeeping options are loaded. MontarSQL then builds one query that
 * sums the period's settlements per company, sale, property and RET rate. Percorrer walks those
 * ordered rows once: CalcularValores fills FBaixaImovel, FValorRet, FValorPIS and FValorCOFINS for
 * the current row, and Percorrer prints them and adds them to a per-development TTotais.
 * FecharEmpreendimento prints each development's total and adds it to FTotalGeral, which
 * ImprimirTotalGeral prints at the end. Each value reaches the layout through Publicar before the
 * section showing it is printed.
 */
#include "sales/RptInstallmentTaxes/RptInstallmentTaxes.h"

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_installment_taxes {

using namespace host;
using report_common::MudouEmpresa;

namespace {

// Layout section numbers passed to RepPrintSection; kLinha serves both the analytic property rows
// and the synthetic development rows, and kTotal both the development subtotals and the grand
// total.
constexpr int kColunasSintetico = 8;
constexpr int kLinha = 9;
constexpr int kColunasAnalitico = 10;
constexpr int kSeparador = 11;
constexpr int kTotal = 13;
constexpr int kEmpreendimento = 14;

// Accepted pTipoRelatorio values; Analitico() compares with 2 directly, so kAnalitico has to stay
// 2.
constexpr int kSintetico = 1;
constexpr int kAnalitico = 2;

// Two decimals with group separators from the runtime's format settings; the tests see 60000 as
// 60.000,00.
std::string Valor(double v) { return FormatFloat("#,##0.00", v); }

// The district of the property's address; null without an address (the
// address view's computed columns are not null on their own outside a match).
const char* const kEndereco2 = "case when EN.CODIGOENDERECO is null then null else EN.ENDERECO2 end";

// First day of the date's month, e.g. 15/01/2026 gives 01/01/2026.
TDateTime InicioDoMes(TDateTime data) {
  CivilDate d = DecodeDate(data);
  return EncodeDate(d.year, d.month, 1);
}

// Last day of the date's month, e.g. 10/03/2026 gives 31/03/2026; DaysInMonth supplies 28 or 29
// for February.
TDateTime FimDoMes(TDateTime data) {
  CivilDate d = DecodeDate(data);
  return EncodeDate(d.year, d.month, DaysInMonth(d.year, d.month));
}

}  // namespace

std::string TRptSalesByPeriod::Versao() { return "[versao: 1.1.100.0]"; }

// No section is striped.
std::vector<int> TRptSalesByPeriod::CriarListaSectionsParaZebrar() { return {}; }

// The development totals and the development headers take the alternate colour.
std::vector<int> TRptSalesByPeriod::CriarListaSectionsTrocaCor() { return {kTotal, kEmpreendimento}; }

// The parameter and configuration hooks have nothing to do for this report.
void TRptSalesByPeriod::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptSalesByPeriod::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptSalesByPeriod::DoParamExit(TObject*, TnpqParamItem*) {}
void TRptSalesByPeriod::DepoisConfigurar(TObject*) {}

// ---- the run ----

void TRptSalesByPeriod::ImprimirInterno() {
  // Parameters are read and checked first, so a bad period or report type throws before any
  // statement runs.
  LerParametros();
  DestruirAoSair destruir{FCdsDados, FCdsCfgEFD};
  // The options must be loaded before MontarSQL, which reads them through FCfgEfd to pick the
  // summed components.
  FCdsCfgEFD = ExecutarSQL("select VALORDESCONTOEFD , VALORMULTAEFD , VALORJUROEFD , VALORACRESCIMOEFD from OPCAOSISTEMA",
                           Variant(), true, false, -1, "", nullptr, true);
  FCfgEfd = &FCdsCfgEFD->Mapper<TnMapperEfd>();
  FCdsDados = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  FParcela = &FCdsDados->Mapper<TMapperParcela>();
  // With no rows nothing is printed, not even the company header or the grand total.
  if (FCdsDados->IsEmpty()) return;
  FCdsDados->First();
  Percorrer();
}

void TRptSalesByPeriod::LerParametros() {
  TnpqPowerParam* params = Report->GetParams();
  FParCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  // Both ends are widened to whole months: 15/01/2026 and 10/03/2026 become 01/01/2026 and
  // 31/03/2026.
  FParPeriodoInicial = InicioDoMes(DateOf(StrToDate(RepParam("pPeriodoInicial"))));
  FParPeriodoFinal = FimDoMes(DateOf(StrToDate(RepParam("pPeriodoFinal"))));
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));
  // The check runs on the widened dates, so 20/01/2026 to 10/01/2026 passes as all of January,
  // while 01/03/2026 to 28/02/2026 is refused.
  if (!(FParPeriodoFinal >= FParPeriodoInicial)) throw Exception("Período Final não pode ser anterior ao Período Inicial");
  // An empty or non-numeric value falls back to synthetic; any other number is refused below,
  // naming the parameter.
  FParTipoRelatorio = StrToIntDef(RepParam("pTipoRelatorio"), kSintetico);
  if (FParTipoRelatorio != kSintetico && FParTipoRelatorio != kAnalitico)
    throw EnParam(params->Param("pTipoRelatorio"), "Tipo de relatório inválido: use 1 (sintético) ou 2 (analítico). Verifique!");
  // An empty filter adds no condition to the query.
  FParCodigoImovelIncl = Trim(RepParam("pCodigoImovel"));
  FParCodigoEmpreendIncl = Trim(RepParam("pCodigoEmpreend"));
  FEmpresa.Configurar(params, FParCodigoEscrit, FQuebraEmpresa, {"pNomeEmpresa", "pInscrFederalEmpresa"});
}

// One row per company, sale, property and RET rate. The PIS and COFINS rates
// are the property's setting of kind 0 in force at the sale date: the latest
// one that started on or before it. A property without a type or an address
// is listed all the same.
std::string TRptSalesByPeriod::MontarSQL() const {
  // Each option set to 1 adds one term to the SUM of VALORBAIXA; with all four on, 800 settled
  // plus 10 interest, 20 fine and 30 increase less a 5 discount gives 855.
  std::string componentes;
  if (FCfgEfd->VALORJUROEFD.AsInteger() == 1) componentes += " + VPRB.VALORJURO ";
  if (FCfgEfd->VALORMULTAEFD.AsInteger() == 1) componentes += " + VPRB.VALORMULTA ";
  if (FCfgEfd->VALORACRESCIMOEFD.AsInteger() == 1) componentes += " + VPRB.VALORACRESCIMOCONTRATUAL ";
  if (FCfgEfd->VALORDESCONTOEFD.AsInteger() == 1) componentes += " - VPRB.VALORDESCONTO ";

  // Settlements count by their DATABAIXA within the widened months; the sale date plays no part in
  // this filter.
  std::string condicoes = " where VPRB.DATABAIXA between " + ValorParaSQL(Variant::FromDate(FParPeriodoInicial), TFieldType::ftDate) +
                          " and " + ValorParaSQL(Variant::FromDate(FParPeriodoFinal), TFieldType::ftDate);
  if (!FParCodigoImovelIncl.empty()) (condicoes += " ") += FilterInterval({"I.CODIGOIMOVEL"}, FParCodigoImovelIncl, {1}, true, 0);
  if (!FParCodigoEmpreendIncl.empty())
    (condicoes += " ") += FilterInterval({"E.CODIGOEMPREEND"}, FParCodigoEmpreendIncl, {1}, true, 0);

  // The join with VENDAIMOVEL repeats each settlement for every property of its sale, so each
  // row's TOTALPARCELASRECEB is the whole sale's receipts at that RET rate, and CalcularValores
  // takes the property's share of it. Every selected column except the sum also has to appear in
  // the GROUP BY below, the kEndereco2 expression included.
  std::string sql =
      "SELECT VPRB.CODIGOESCRIT   ,V.DATAVENDA   ,VPRB.CODIGOVENDA   ,E.CODIGOEMPREEND   ,E.NOMEEMPRE   ,TI.DSTPIMOVEL "
      "  ,EN.ENDERECO1   ," + std::string(kEndereco2) + " ENDERECO2   ,I.CODIGOIMOVEL   ,I.NRENDERECO   ,PE.NOME NOMEEMPRESA   ,PE.INSCFEDERAL "
      "INSCFEDERALEMPRESA , V.VALORTOTALVENDA , VI.VALORVENDA , PC.ALIQPIS , PC.ALIQCOFINS , E.ADESAORET , VPRB.ALIQRET "
      ", COALESCE(SUM(VPRB.VALORBAIXA " +
      componentes + "), 0) TOTALPARCELASRECEB " + "  FROM VENDAPARCELARECEBERBAIXA VPRB " +
      "  JOIN VENDA V ON V.CODIGOESCRIT=VPRB.CODIGOESCRIT AND V.CODIGOVENDA=VPRB.CODIGOVENDA " +
      "  JOIN VENDAIMOVEL VI ON VI.CODIGOESCRIT=VPRB.CODIGOESCRIT AND VI.CODIGOVENDA=VPRB.CODIGOVENDA " +
      "left join IMOVELPISCOFINS PC " + "on PC.CODIGOESCRIT = VI.CODIGOESCRIT " + "and PC.CODIGOIMOVEL = VI.CODIGOIMOVEL " +
      "and PC.TIPOCTSPISCOFINS = 0 " + "and PC.DATAINIPISCOFINS = (select max(PC2.DATAINIPISCOFINS) " +
      "from IMOVELPISCOFINS PC2 " + "where V.DATAVENDA >= PC2.DATAINIPISCOFINS " + "and PC2.CODIGOESCRIT = VI.CODIGOESCRIT " +
      "and PC2.CODIGOIMOVEL = VI.CODIGOIMOVEL " + "and PC2.TIPOCTSPISCOFINS = 0) " +
      "  JOIN IMOVEL I ON I.CODIGOESCRIT=V.CODIGOESCRIT AND I.CODIGOIMOVEL=VI.CODIGOIMOVEL " +
      "  LEFT JOIN TPIMOVEL TI ON TI.CODIGOTPIMOVEL=I.CODIGOTPIMOVEL " +
      "  LEFT JOIN VENDERECO EN ON EN.CODIGOENDERECO=I.CODIGOENDERECO " +
      "  LEFT JOIN PESSOAFINANCEIRO PE ON PE.CODIGOPESSOAFIN=VPRB.CODIGOESCRIT " +
      "  JOIN EMPREENDIMENTO E ON E.CODIGOESCRIT=I.CODIGOESCRIT AND E.CODIGOEMPREEND=I.CODIGOEMPREEND " + " " + condicoes;
  // The company filter goes after the other conditions and before the GROUP BY.
  if (!FParCodigoEscrit.empty()) sql += FilterInterval({"VPRB.CODIGOESCRIT"}, FParCodigoEscrit, {1}, true, 0, -1);
  // Percorrer relies on this order: a development's rows are contiguous within a company, and a
  // property's rows at its RET rates follow one another. A sale whose properties lie in two
  // developments appears under each.
  sql += std::string("  GROUP BY VPRB.CODIGOESCRIT ") + "  ,V.DATAVENDA " + "  ,VPRB.CODIGOVENDA " + "  ,E.CODIGOEMPREEND " +
         "  ,E.NOMEEMPRE " + "  ,TI.DSTPIMOVEL " + "  ,EN.ENDERECO1 " + "  ," + kEndereco2 + " " + "  ,I.CODIGOIMOVEL " +
         "  ,I.NRENDERECO " + "  ,PE.NOME " + "  ,PE.INSCFEDERAL " + ", V.VALORTOTALVENDA " + ", VI.VALORVENDA " +
         ", PC.ALIQPIS " + ", PC.ALIQCOFINS " + ", E.ADESAORET " + ", VPRB.ALIQRET " +
         "  ORDER BY VPRB.CODIGOESCRIT, E.CODIGOEMPREEND, VPRB.CODIGOVENDA, I.CODIGOIMOVEL, VPRB.ALIQRET";
  return sql;
}

// Called for the first row and again at each company break, so the header shows the company of the
// row about to print; the periods show as months, e.g. 01/2026.
void TRptSalesByPeriod::PublicarEmpresa() {
  FEmpresa.Publicar(Parcela().CODIGOESCRIT.AsInteger());
  Publicar("pPeriodoInicialExibir", FormatDateTime("mm/yyyy", FParPeriodoInicial));
  Publicar("pPeriodoFinalExibir", FormatDateTime("mm/yyyy", FParPeriodoFinal));
}

// ---- the walk ----

// Rows come ordered by company, development, sale, property and rate. A
// development closes before the next row's development or company differs;
// a company break is checked on every row. A sale's value counts once per
// property (a property has a row per RET rate); its receipts count by each
// row's own share.
void TRptSalesByPeriod::Percorrer() {
  TTotais empreendimento;
  PublicarEmpresa();
  // The synthetic column headers print once here and again after each company break; the analytic
  // ones print under every development header instead.
  if (!Analitico()) Report->RepPrintSection(kColunasSintetico);
  FTotalGeral = {};

  int empresaAnterior = 0;
  bool emEmpreendimento = false;
  // Sentinel keys meant to differ from the first row, so that row counts as a new sale and
  // property.
  TChaveVenda vendaAnterior{-1, -1};
  TChaveImovel imovelAnterior{-1, -1, -1};
  while (!FCdsDados->Eof()) {
    const int empresa = Parcela().CODIGOESCRIT.AsInteger();
    const int codigoEmpreend = Parcela().CODIGOEMPREEND.AsInteger();
    if (MudouEmpresa(empresaAnterior, empresa, FQuebraEmpresa)) {
      // The page is closed before the new company's header values are published, so they show on
      // the next page.
      RepEndOfPage(true);
      PublicarEmpresa();
      if (!Analitico()) Report->RepPrintSection(kColunasSintetico);
    }
    if (!emEmpreendimento) {
      if (Analitico()) {
        Publicar("pNomeEmpreend", FormatFloat("0000", codigoEmpreend) + " " + Parcela().NOMEEMPRE.AsString());
        Report->RepPrintSection(kEmpreendimento);
        Report->RepPrintSection(kColunasAnalitico);
      }
      // Subtotals restart with each development.
      empreendimento = {};
      // Under a new development header the sale shows again.
      vendaAnterior = {-1, -1};
      // Because the subtotal was just cleared, the first property under the header has to add its
      // sale value again.
      imovelAnterior = {-1, -1, -1};
      emEmpreendimento = true;
    }

    // Computed before printing and accumulating, since both read the fields it sets; when it
    // returns false those fields are all zero and add nothing.
    const bool comValor = CalcularValores();
    const TChaveVenda venda{empresa, Parcela().CODIGOVENDA.AsInteger()};
    // The sale code is part of the key, so property 12 sold in two sales counts its value in each.
    const TChaveImovel imovel{empresa, Parcela().CODIGOVENDA.AsInteger(), Parcela().CODIGOIMOVEL.AsInteger()};
    if (Analitico()) {
      if (venda != vendaAnterior) {
        Publicar("R7", Parcela().CODIGOVENDA.AsString());
        // A null sale date prints as an empty cell.
        Publicar("R8", Parcela().DATAVENDA.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", Parcela().DATAVENDA.AsDateTime()));
      } else {
        Publicar("R7", "");
        Publicar("R8", "");
      }
      Publicar("R1", DescricaoImovel());
      Publicar("R2", Valor(Parcela().VALORVENDA.AsFloat()));
      // Without a sale value there is no share: the cells stay empty.
      Publicar("R3", comValor ? Valor(FBaixaImovel) : "");
      Publicar("R4", comValor ? Valor(FValorRet) : "");
      Publicar("R5", comValor ? Valor(FValorPIS) : "");
      Publicar("R6", comValor ? Valor(FValorCOFINS) : "");
      RepPrintSection(kLinha);
    }
    // A property has a row per RET rate, so its sale value is added only on its first row, while
    // receipts and taxes add on every row. For example, property 11 at RET 1% and 4% adds
    // 60.000,00 once and 600,00 plus 6.000,00 received.
    if (imovel != imovelAnterior) empreendimento.venda += Parcela().VALORVENDA.AsFloat();
    empreendimento.recebido += FBaixaImovel;
    empreendimento.ret += FValorRet;
    empreendimento.pis += FValorPIS;
    empreendimento.cofins += FValorCOFINS;
    vendaAnterior = venda;
    imovelAnterior = imovel;
    empresaAnterior = empresa;

    // Read before Next moves off the row.
    const std::string nome = Parcela().NOMEEMPRE.AsString();
    FCdsDados->Next();
    // Looks at the next row: the development closes at the end, or when the development code or
    // the company differs. This keeps development 1 of office 1 and development 1 of office 2
    // apart.
    if (FCdsDados->Eof() || Parcela().CODIGOEMPREEND.AsInteger() != codigoEmpreend ||
        Parcela().CODIGOESCRIT.AsInteger() != empresa) {
      FecharEmpreendimento(codigoEmpreend, nome, empreendimento);
      emEmpreendimento = false;
    }
  }
  // Printed once, after the last development has closed.
  ImprimirTotalGeral();
}

// Example: sale 1 totals 100.000,00 and property 11 is 60.000,00, so percentual is 60.0000, and
// 10.000,00 received at RET 4% gives FBaixaImovel 6.000,00 and FValorRet 240,00.
bool TRptSalesByPeriod::CalcularValores() {
  FBaixaImovel = FValorRet = FValorPIS = FValorCOFINS = 0;
  const double totalVenda = Parcela().VALORTOTALVENDA.AsFloat();
  // A sale total of zero leaves every value at zero, and Percorrer leaves the row's value cells
  // empty.
  if (totalVenda == 0) return false;
  // The percentage is rounded to four decimals before use, so a third becomes 33.3333 and the
  // property shares of a receipt may not add up to it exactly.
  const double percentual = RoundValor(Parcela().VALORVENDA.AsFloat() * 100 / totalVenda, 4);
  FBaixaImovel = RoundValor(percentual * Parcela().TOTALPARCELASRECEB.AsFloat() / 100, 2);
  // ADESAORET 1 yields only RET and 0 only PIS and COFINS; any other value leaves all three taxes
  // at zero. For property 21, 3.000,00 at 1,65 and 7,60 gives 49,50 and 228,00.
  const int adesao = Parcela().ADESAORET.AsInteger();
  if (adesao == 1) FValorRet = RoundValor(Parcela().ALIQRET.AsFloat() * FBaixaImovel / 100, 2);
  if (adesao == 0) {
    FValorPIS = RoundValor(Parcela().ALIQPIS.AsFloat() * FBaixaImovel / 100, 2);
    FValorCOFINS = RoundValor(Parcela().ALIQCOFINS.AsFloat() * FBaixaImovel / 100, 2);
  }
  return true;
}

// The code as four digits, then the type and the district when present; Trim drops the trailing
// space, so property 13, without type or address, prints as 0013.
std::string TRptSalesByPeriod::DescricaoImovel() const {
  std::string texto = FormatFloat("0000", FParcela->CODIGOIMOVEL.AsInteger()) + " ";
  if (!FParcela->DSTPIMOVEL.IsNull()) texto += FParcela->DSTPIMOVEL.AsString();
  if (!FParcela->ENDERECO2.IsNull()) texto += ", Bairro " + FParcela->ENDERECO2.AsString() + " ";
  return Trim(texto);
}

void TRptSalesByPeriod::FecharEmpreendimento(int codigo, const std::string& nome, const TTotais& totais) {
  // R1 carries the development; R7 and R8 are cleared so the synthetic line and the analytic total
  // don't show the last row's sale and date.
  Publicar("R1", FormatFloat("0000", codigo) + " " + nome);
  PublicarTotais(totais);
  Publicar("R7", "");
  Publicar("R8", "");
  FTotalGeral.venda += totais.venda;
  FTotalGeral.recebido += totais.recebido;
  FTotalGeral.ret += totais.ret;
  FTotalGeral.pis += totais.pis;
  FTotalGeral.cofins += totais.cofins;
  // Synthetic prints one kLinha line per development; analytic prints the subtotal band and then a
  // separator.
  if (!Analitico()) {
    RepPrintSection(kLinha);
  } else {
    Publicar("pDescrTotal", "Total");
    RepPrintSection(kTotal);
    RepPrintSection(kSeparador);
  }
}

void TRptSalesByPeriod::ImprimirTotalGeral() {
  // The same kTotal band carries the grand total, with a label that depends on the mode.
  Publicar("pDescrTotal", Analitico() ? "Total Geral" : "Total");
  PublicarTotais(FTotalGeral);
  RepPrintSection(kTotal);
}

void TRptSalesByPeriod::PublicarTotais(const TTotais& totais) {
  Publicar("R2", Valor(totais.venda));
  Publicar("R3", Valor(totais.recebido));
  Publicar("R4", Valor(totais.ret));
  Publicar("R5", Valor(totais.pis));
  Publicar("R6", Valor(totais.cofins));
}

// Values stay set in the report parameters until overwritten, which is why R7 and R8 are cleared
// explicitly.
void TRptSalesByPeriod::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_installment_taxes

REGISTER_REPORT_CLASS(rpt_installment_taxes::TRptSalesByPeriod);
