/*
 * Prints the commissions-paid report from one query whose rows are payments of commission
 * installments, one row for each property and responsible owner. ImprimirInterno reads and checks
 * the parameters, builds and runs the SQL, then walks the rows in the query's order. For each row
 * it publishes the company and hands the company and group key to the group break. It prints a
 * payment line only when the payment differs from the previous row's, and a property line for
 * every row. Values reach the layout as named report parameters set just before each section
 * prints, so group and period totals reuse the payment line's R8–R11 keys.
 */
#include "commissions/RptCommissionsPaid/RptCommissionsPaid.h"

#include "common/PropertyDescription.h"
#include "frame/nrwBaseDllReg.h"
#include "host/report/params.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_commissions_paid {

using namespace host;

namespace {

// Values of pTipoQuebra: group by payment date or by listing agent; LerParametros refuses any
// other value.
constexpr int kPorPagamento = 0;
constexpr int kPorAngariador = 1;

// Layout section numbers: 8 and 10 are the column heads for agent and date grouping, 9 and 11 the
// matching payment lines, 14 and 15 the matching group heads; 13 closes a date group only.
constexpr int kColunasAngariador = 8;
constexpr int kPagamentoAngariador = 9;
constexpr int kColunasPagamento = 10;
constexpr int kPagamentoData = 11;
constexpr int kImovel = 12;
constexpr int kFechamentoGrupo = 13;
constexpr int kGrupoAngariador = 14;
constexpr int kGrupoPagamento = 15;
constexpr int kTotalGrupo = 16;
constexpr int kTotalPeriodo = 17;

// Codes print with four digits, so 1 gives "0001"; in the tests amounts print like "1.000,00" and
// dates like "05/01/2026".
const char* const kFormatoCodigo = "0000";
const char* const kFormatoValor = "##,###,##0.00";

// A commission without a listing agent is still listed, under an empty agent.
const char* const kSelect[] = {
    " CAMPOQUEBRA ", ", CPB.CODIGOESCRIT ", ",V.CODIGOVENDA ", ",CP.CODIGOCOMISSAOPAG ", ",CP.SITUACAODOC ",
    ",CP.DATAVENCIMENTO ", ",CP.VALORCOMISSAO ", ",CPB.DATABAIXA ", ",CPB.CODIGOBAIXA ", ",CPB.VALORBAIXA ",
    ",CPB.VALORJURO ", ",CPB.VALORMULTA ", ",CPB.VALORDESCONTO ", ",P.CODIGOPESSOAFIN CODIGOPESSOAPROPRIETARIO ",
    ",P.NOME NOMEPESSOAPROPRIETARIO ", ",TI.DSTPIMOVEL DESCRTIPOIMOVEL ", ",EP.NOMEEMPRE ", ",I.CODIGOIMOVEL ",
    ",I.NRENDERECO ", ",EN.COMPLEMENTO ", ",EN.ENDERECO2 ", ",EN.ENDERECO1 ",
    ",(SELECT COUNT(CP2.CODIGOCOMISSAOPAG) FROM VENDACOMISSAOPAGAR CP2 WHERE CP2.CODIGOESCRIT = CPB.CODIGOESCRIT "
    "AND CP2.CODIGOVENDA = CPB.CODIGOVENDA) NROPARCELAS ",
    ",PA.CODIGOPESSOAFIN CODIGOPESSOAANGARIADOR ", ",PA.NOME NOMEPESSOAANGARIADOR ", ",CP.CODIGOCORRETOR ",
    ",PC.NOME NOMEPESSOACORRETOR ", ",PE.NOME NOMEEMPRESA ", ",PE.INSCFEDERAL INSCRFEDERALEMPRESA ",
    "FROM VENDACOMISSAOPAGARBAIXA CPB ", "JOIN VENDACOMISSAOPAGAR CP ON CP.CODIGOESCRIT = CPB.CODIGOESCRIT ",
    "AND CP.CODIGOVENDA = CPB.CODIGOVENDA ", "AND CP.CODIGOCOMISSAOPAG = CPB.CODIGOCOMISSAOPAG ",
    "JOIN VENDA V ON V.CODIGOESCRIT = CP.CODIGOESCRIT ", "AND V.CODIGOVENDA = CP.CODIGOVENDA ", "JOIN VENDAIMOVEL VI ",
    "ON VI.CODIGOESCRIT = CP.CODIGOESCRIT ", "AND VI.CODIGOVENDA = CP.CODIGOVENDA ",
    "JOIN IMOVEL I ON I.CODIGOESCRIT = V.CODIGOESCRIT ", "AND I.CODIGOIMOVEL = VI.CODIGOIMOVEL ",
    "LEFT JOIN EMPREENDIMENTO EP ON EP.CODIGOESCRIT = I.CODIGOESCRIT ", "AND EP.CODIGOEMPREEND = I.CODIGOEMPREEND ",
    "LEFT JOIN TPIMOVEL TI ON TI.CODIGOTPIMOVEL = I.CODIGOTPIMOVEL ",
    "LEFT JOIN VENDERECO EN ON EN.CODIGOENDERECO = I.CODIGOENDERECO ",
    "LEFT JOIN IMOVELPESSOA IP ON IP.CODIGOESCRIT = I.CODIGOESCRIT ", "AND IP.CODIGOIMOVEL = I.CODIGOIMOVEL ",
    "AND IP.TIPOVINCULO = 1 ", "AND IP.RESPONSAVEL = 1 ",
    "LEFT join PessoaFinanceiro P ON P.CODIGOPESSOAFIN = IP.CODIGOPESSOAFIN ",
    "left join PessoaFinanceiro PE ON PE.CODIGOPESSOAFIN = CPB.CODIGOESCRIT ",
    "left join PessoaFinanceiro PA ON PA.CODIGOPESSOAFIN = CP.CODIGOPESSOAFIN ",
    "left join PessoaFinanceiro PC ON PC.CODIGOPESSOAFIN = CP.CODIGOCORRETOR ",
};

std::string Codigo(int codigo) { return FormatFloat(kFormatoCodigo, codigo); }
std::string Valor(double valor) { return FormatFloat(kFormatoValor, valor); }
std::string Data(TDateTime data) { return FormatDateTime("dd/mm/yyyy", data); }

}  // namespace

// Fixed version text handed to the host.
std::string TRptCommissionsPaid::Versao() { return "[versao: 1.1.88.0]"; }

// The returned list replaces the base class's result; it names the payment, property, closing,
// group-head and group-total sections and leaves out the column heads (8, 10) and the period total
// (17).
std::vector<int> TRptCommissionsPaid::CriarListaSectionsParaZebrar() {
  (void)TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {kPagamentoAngariador, kPagamentoData,   kImovel,    kFechamentoGrupo,
          kGrupoAngariador,     kGrupoPagamento, kTotalGrupo};
}

// No parameter reacts while it is edited; every check is made in LerParametros when the report
// runs.
void TRptCommissionsPaid::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptCommissionsPaid::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptCommissionsPaid::DoParamExit(TObject*, TnpqParamItem*) {}

// The handler is set after the base setup and replaces any OnPrintSection set before; the lambda
// captures this, so it must not outlive this object.
void TRptCommissionsPaid::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptCommissionsPaid::ImprimirCabecalhoColunas(TObject*, int section) {
  // Section 1 starts each page in the tests' page traces ("p1:1 p1:10"), so each page gets the
  // column heads of the chosen grouping right under it.
  if (section != 1) return;
  if (FParTipoQuebra == kPorPagamento) RepPrintSection(kColunasPagamento);
  else if (FParTipoQuebra == kPorAngariador) RepPrintSection(kColunasAngariador);
}

// Sets a report parameter that a section printed afterwards reads, so each section's keys are
// published before it prints.
void TRptCommissionsPaid::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

// Every parameter is read before any is checked; an empty office, agent or broker text means no
// filter in MontarSQL. The checks run before AbrirConsulta, so a refused run issues no statement.
// Equal initial and final dates pass.
void TRptCommissionsPaid::LerParametros() {
  FParCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  FParDataInicial = StrToDateTime(RepParam("pDataInicial"));
  FParDataFinal = StrToDateTime(RepParam("pDataFinal"));
  FParCodigoPessoaAngariadorIncl = Trim(RepParam("pCodigoPessoaAngariador"));
  FParCodigoCorretorIncl = Trim(RepParam("pCodigoCorretor"));
  FParTipoQuebra = StrToInt(RepParam("pTipoQuebra"));
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));

  if (FParTipoQuebra != kPorPagamento && FParTipoQuebra != kPorAngariador)
    throw EnParam(Report->GetParams()->Param("pTipoQuebra"),
                  "Quebra inválida: informe 0 (data de pagamento) ou 1 (angariador). Verifique!");
  if (FParDataInicial > FParDataFinal)
    throw EnParam(Report->GetParams()->Param("pDataInicial"),
                  "Data inicial não pode ser maior que a data final. Verifique!");
}

// The expression goes right after SELECT and kSelect's first part aliases it CAMPOQUEBRA; its
// value is the group key given to FQuebra.Linha.
std::string TRptCommissionsPaid::CampoQuebra() const {
  return FParTipoQuebra == kPorPagamento ? "CPB.DATABAIXA" : "PA.CODIGOPESSOAFIN";
}

// After the group, the rows of one payment come together (sale, installment,
// payment), then its properties and owners in a fixed order.
std::string TRptCommissionsPaid::MontarOrdenacao() const {
  // Payment identity, then property and owner, come last in both orders, so all rows of one
  // payment are adjacent, as the previous-payment comparison in ImprimirInterno needs, and owner
  // 20 comes before 21.
  const std::string pagamento = "V.CODIGOVENDA,CP.CODIGOCOMISSAOPAG,CPB.CODIGOBAIXA,I.CODIGOIMOVEL,P.CODIGOPESSOAFIN";
  // The company leads both orders so each company's rows are contiguous for the company break;
  // agent name is followed by agent code so two agents with one name still form separate runs.
  if (FParTipoQuebra == kPorPagamento)
    return "CPB.CODIGOESCRIT,CPB.DATABAIXA,NOMEPESSOAANGARIADOR,PA.CODIGOPESSOAFIN," + pagamento;
  return "CPB.CODIGOESCRIT,NOMEPESSOAANGARIADOR,PA.CODIGOPESSOAFIN,CPB.DATABAIXA," + pagamento;
}

std::string TRptCommissionsPaid::MontarSQL() const {
  std::string sql = "SELECT " + CampoQuebra();
  for (const char* parte : kSelect) sql += parte;
  // BETWEEN includes both ends of the period; documents with status 5 are left out.
  sql += " where CPB.DATABAIXA BETWEEN " + ValorParaSQL(Variant::FromDate(FParDataInicial), TFieldType::ftDate) +
         " AND " + ValorParaSQL(Variant::FromDate(FParDataFinal), TFieldType::ftDate) +
         " AND CP.SITUACAODOC <> " + ValorParaSQL(Variant(5), TFieldType::ftInteger);
  // Each filter is added only when its parameter text is not empty.
  if (!FParCodigoEscrit.empty()) sql += FilterInterval({"CPB.CODIGOESCRIT"}, FParCodigoEscrit, {1}, true, 0, -1);
  if (!FParCodigoPessoaAngariadorIncl.empty())
    sql += FilterInterval({"PA.CODIGOPESSOAFIN"}, FParCodigoPessoaAngariadorIncl, {1}, true, 0);
  if (!FParCodigoCorretorIncl.empty())
    sql += FilterInterval({"CP.CODIGOCORRETOR"}, FParCodigoCorretorIncl, {1}, true, 0);
  sql += " ORDER BY " + MontarOrdenacao();
  return sql;
}

void TRptCommissionsPaid::AbrirConsulta() {
  // The mapper pointer refers to the dataset's mapper, so it is used only while
  // FCdsBaixasComissoes is open.
  FCdsBaixasComissoes = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  FMapperBaixasComissoes = &FCdsBaixasComissoes->Mapper<TMapperBaixasComissoes>();
}

void TRptCommissionsPaid::PublicarEmpresa() {
  // Called on every row, before the break check, so a new company's name and registration are
  // ready when its header prints; the tests count two look-ups per company, not per row.
  FCabecalhoEmpresa.Publicar(FMapperBaixasComissoes->CODIGOESCRIT.AsInteger());
}

void TRptCommissionsPaid::ImprimirCabecalhoGrupo() {
  TMapperBaixasComissoes& m = *FMapperBaixasComissoes;
  // Date grouping shows only the payment date. Agent grouping shows code and name, plus the broker
  // when the row's broker code is above zero. These come from the group's first row, so a broker
  // on a later commission of the same agent is not in the head.
  if (FParTipoQuebra != kPorAngariador) {
    Publicar("pPagamento", Data(m.DATABAIXA.AsDateTime()));
    Report->RepPrintSection(kGrupoPagamento);
    return;
  }
  Publicar("pCodigoPessoaAngariadorExibir", Codigo(m.CODIGOPESSOAANGARIADOR.AsInteger()));
  Publicar("pDescAngariador", m.NOMEPESSOAANGARIADOR.AsString());
  Publicar("pDescCorretor", m.CODIGOCORRETOR.AsInteger() > 0 ? "  |  Corretor: " + Codigo(m.CODIGOCORRETOR.AsInteger()) +
                                                                   " - " + m.NOMEPESSOACORRETOR.AsString()
                                                             : "");
  Report->RepPrintSection(kGrupoAngariador);
}

// The closing section comes before the subtotal, so that it stays under the
// group it closes.
void TRptCommissionsPaid::FecharGrupo() {
  // Agent groups have no closing section; both kinds publish their totals into R8–R11, print
  // section 16 and reset, so the next group starts from zero.
  if (FParTipoQuebra != kPorAngariador) Report->RepPrintSection(kFechamentoGrupo);
  Publicar("R8", Valor(FTotalValorPago));
  Publicar("R9", Valor(FTotalDesconto));
  Publicar("R10", Valor(FTotalJuroMulta));
  Publicar("R11", Valor(FTotalGeral));
  Report->RepPrintSection(kTotalGrupo);
  ZerarTotaisGrupo();
}

// Paid minus discount plus fine plus interest: 300 paid with 20 discount, 5 fine and 10 interest
// gives 295.
double TRptCommissionsPaid::ValorLiquido() {
  TMapperBaixasComissoes& m = *FMapperBaixasComissoes;
  return m.VALORBAIXA.AsFloat() - m.VALORDESCONTO.AsFloat() + m.VALORMULTA.AsFloat() + m.VALORJURO.AsFloat();
}

void TRptCommissionsPaid::ImprimirParcela() {
  TMapperBaixasComissoes& m = *FMapperBaixasComissoes;
  // R3 is the installment over the sale's installment count, such as "0001/0002" for the first of
  // two.
  Publicar("R1", Codigo(m.CODIGOVENDA.AsInteger()));
  Publicar("R2", Codigo(m.CODIGOPESSOAPROPRIETARIO.AsInteger()) + "-" + m.NOMEPESSOAPROPRIETARIO.AsString());
  Publicar("R3", Codigo(m.CODIGOCOMISSAOPAG.AsInteger()) + "/" + Codigo(m.NROPARCELAS.AsInteger()));
  Publicar("R4", TFprListDescricao::PegarSituacaoDoc(m.SITUACAODOC.AsInteger()));
  Publicar("R5", Data(m.DATAVENCIMENTO.AsDateTime()));
  Publicar("R6", Valor(m.VALORCOMISSAO.AsFloat()));
  // R7 shows what the group head does not: the agent and any broker under date grouping, the
  // payment date under agent grouping.
  if (FParTipoQuebra == kPorPagamento) {
    std::string agente = "Angariador: " + Codigo(m.CODIGOPESSOAANGARIADOR.AsInteger()) + " - " +
                         m.NOMEPESSOAANGARIADOR.AsString();
    if (m.CODIGOCORRETOR.AsInteger() > 0)
      agente += "  |  Corretor: " + Codigo(m.CODIGOCORRETOR.AsInteger()) + " - " + m.NOMEPESSOACORRETOR.AsString();
    Publicar("R7", agente);
  } else {
    Publicar("R7", Data(m.DATABAIXA.AsDateTime()));
  }
  Publicar("R8", Valor(m.VALORBAIXA.AsFloat()));
  Publicar("R9", Valor(m.VALORDESCONTO.AsFloat()));
  // Interest and fine share one column.
  Publicar("R10", Valor(m.VALORJURO.AsFloat() + m.VALORMULTA.AsFloat()));
  Publicar("R11", Valor(ValorLiquido()));
  // Section 11 under date grouping, 9 under agent grouping.
  Report->RepPrintSection(FParTipoQuebra == kPorPagamento ? kPagamentoData : kPagamentoAngariador);
}

// The complement comes from the address view, not the property, so property 101 reads "Ed.
// Aurora"; in the tests absent parts drop out, and 102 gives only "Apartamento".
std::string TRptCommissionsPaid::DescricaoImovel() {
  using report_common::TextoDe;
  TMapperBaixasComissoes& m = *FMapperBaixasComissoes;
  return report_common::JuntarPartes({TextoDe(m.DESCRTIPOIMOVEL), TextoDe(m.ENDERECO1), TextoDe(m.NRENDERECO),
                                      TextoDe(m.COMPLEMENTO), TextoDe(m.ENDERECO2), TextoDe(m.NOMEEMPRE)},
                                     " ");
}

void TRptCommissionsPaid::ImprimirImovel() {
  // One property line per row, that is per property and responsible owner; a property with no
  // responsible owner still has its one row through the left join.
  Publicar("R12", Codigo(FMapperBaixasComissoes->CODIGOIMOVEL.AsInteger()));
  Publicar("R13", DescricaoImovel());
  Report->RepPrintSection(kImovel);
}

// Called once per payment, not per owner row, so a property with two owners counts once; each
// amount goes to both the group and the period totals.
void TRptCommissionsPaid::SomarTotais() {
  TMapperBaixasComissoes& m = *FMapperBaixasComissoes;
  const double pago = m.VALORBAIXA.AsFloat();
  const double desconto = m.VALORDESCONTO.AsFloat();
  const double juro_multa = m.VALORJURO.AsFloat() + m.VALORMULTA.AsFloat();
  const double liquido = ValorLiquido();
  FTotalValorPago += pago;
  FTotalDesconto += desconto;
  FTotalJuroMulta += juro_multa;
  FTotalGeral += liquido;
  FTotalPeriodoValorPago += pago;
  FTotalPeriodoDesconto += desconto;
  FTotalPeriodoJuroMulta += juro_multa;
  FTotalPeriodoGeral += liquido;
}

// Resets only the group totals; the period totals are zeroed once in ImprimirInterno.
void TRptCommissionsPaid::ZerarTotaisGrupo() { FTotalValorPago = FTotalDesconto = FTotalJuroMulta = FTotalGeral = 0; }

// Reuses the R8–R11 keys with the period sums for section 17.
void TRptCommissionsPaid::ImprimirTotalPeriodo() {
  Publicar("R8", Valor(FTotalPeriodoValorPago));
  Publicar("R9", Valor(FTotalPeriodoDesconto));
  Publicar("R10", Valor(FTotalPeriodoJuroMulta));
  Publicar("R11", Valor(FTotalPeriodoGeral));
  Report->RepPrintSection(kTotalPeriodo);
}

void TRptCommissionsPaid::ImprimirInterno() {
  LerParametros();
  AbrirConsulta();
  DestruirAoSair destruir{FCdsBaixasComissoes};
  // An empty result returns before any header or section, so an empty period prints nothing and
  // runs only the main query.
  if (FCdsBaixasComissoes->IsEmpty()) return;

  // The company header and the group break are set up only once there are rows; the break calls
  // back to print group heads, close groups and end pages.
  FCabecalhoEmpresa.Configurar(Report->GetParams(), FParCodigoEscrit, FQuebraEmpresa,
                               {.nome = "pNomeEmpresa", .inscricao = "pIncrFederal"});
  FQuebra = report_common::TQuebraGrupo(FQuebraEmpresa, {.abrir = [this] { ImprimirCabecalhoGrupo(); },
                                                         .fechar = [this] { FecharGrupo(); },
                                                         .fim_pagina = [this] { RepEndOfPage(true); }});
  ZerarTotaisGrupo();
  FTotalPeriodoValorPago = FTotalPeriodoDesconto = FTotalPeriodoJuroMulta = FTotalPeriodoGeral = 0;
  const int total = FCdsBaixasComissoes->RecordCount();
  int linha = 0;
  TPagamento anterior;
  FCdsBaixasComissoes->First();
  while (!FCdsBaixasComissoes->Eof()) {
    TMapperBaixasComissoes& m = *FMapperBaixasComissoes;
    PublicarEmpresa();
    const TPagamento pagamento{m.CODIGOESCRIT.AsInteger(), m.CODIGOVENDA.AsInteger(), m.CODIGOCOMISSAOPAG.AsInteger(),
                               m.CODIGOBAIXA.AsInteger()};
    // The break sees the company and group key before any line of this row prints, so the previous
    // group's totals and the new group's head come out ahead of the row.
    FQuebra.Linha(pagamento.escrit, m.CAMPOQUEBRA.AsString());
    // Further rows of one payment are its other properties and owners.
    if (!(pagamento == anterior)) {
      // Payment line and its amounts are taken once per company, sale, installment and payment
      // number.
      ImprimirParcela();
      SomarTotais();
    }
    ImprimirImovel();
    // Progress counts rows, not payments, against the dataset's record count.
    Report->CSLShowProgress(++linha, total);
    anterior = pagamento;
    FCdsBaixasComissoes->Next();
  }
  // Closes the last open group before the period total prints.
  FQuebra.Fim();
  ImprimirTotalPeriodo();
}

}  // namespace rpt_commissions_paid

// Registers the class with the host; the tests run it by the name RptCommissionsPaid.
REGISTER_REPORT_CLASS(rpt_commissions_paid::TRptCommissionsPaid);
