/*
 * Builds the commissions-received report: it reads and checks the parameters, runs one SQL query
 * that joins receipts, installments, sales, properties, owners and agents, and walks the rows in
 * the query's ORDER BY order. The CAMPOQUEBRA column holds either the agent code or the receipt
 * date. It feeds FQuebra, which opens and closes groups through ImprimirCabecalhoGrupo and
 * ImprimirTotalGrupo. Each row prints a property line, but rows that share one TRecebimento print
 * the receipt line and add to the totals only once. Group totals are zeroed after each group total
 * prints, while the period totals run for the whole report. Values reach the layout as named
 * parameters, set through Publicar just before each RepPrintSection.
 */
#include "commissions/RptCommissionsReceived/RptCommissionsReceived.h"

#include "common/PropertyDescription.h"
#include "frame/nrwBaseDllReg.h"
#include "host/report/params.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_commissions_received {

using namespace host;

namespace {

// Accepted values of pTipoQuebra: 1 groups by listing agent, 2 by receipt date.
constexpr int kPorAngariador = 1;
constexpr int kPorRecebimento = 2;

constexpr int kColunasAngariador = 8;
constexpr int kRecebimentoAngariador = 9;
constexpr int kColunasRecebimento = 10;
constexpr int kRecebimentoData = 11;
constexpr int kImovel = 12;
constexpr int kGrupoAngariador = 13;
constexpr int kGrupoRecebimento = 14;
constexpr int kTotalGrupo = 15;
constexpr int kTotalPeriodo = 16;

// Codes are padded to four digits, so 50 prints as "0050". Amounts get thousands grouping and two
// decimals, which the tests show as "295,00".
const char* const kFormatoCodigo = "0000";
const char* const kFormatoValor = "##,###,##0.00";

// Everything after the break column: the remaining columns, the FROM clause and the joins. The
// leading " CAMPOQUEBRA " aliases the expression that MontarSQL writes just before it. The last
// item leaves "AND IP.TIPOVINCULO = " open, so MontarSQL must append the link type value right
// after this array.
const char* const kSelect[] = {
    " CAMPOQUEBRA ", ", V.CODIGOVENDA ", ",VR.CODIGOCOMISSAOREC ", ",VR.SITUACAODOC ", ",VR.DATAVENCIMENTO ",
    ",VR.VALOR ", ",VCR.DATABAIXA ", ",VCR.CODIGOBAIXA ", ",VCR.VALORBAIXA ", ",VCR.VALORJURO ", ",VCR.VALORMULTA ",
    ",VCR.VALORDESCONTO ", ",P.CODIGOPESSOAFIN CODIGOPESSOAPROPRIETARIO ", ",P.NOME NOMEPESSOAPROPRIETARIO ",
    ",TI.DSTPIMOVEL DESCRTIPOIMOVEL ", ",EP.NOMEEMPRE ", ",I.CODIGOIMOVEL ", ",I.NRENDERECO ", ",EN.COMPLEMENTO ",
    ",EN.ENDERECO2 ", ",EN.ENDERECO1 ", ",VCRC.QTDPARCELA ", ",PA.CODIGOPESSOAFIN CODIGOPESSOAANGARIADOR ",
    ",PA.NOME NOMEPESSOAANGARIADOR ", ",PE.NOME NOMEEMPRESA ", ",PE.INSCFEDERAL INSCRFEDERALEMPRESA ",
    "FROM VENDACOMISSAORECEBERBAIXA VCR ", "JOIN VENDACOMISSAORECEBER VR ON  VR.CODIGOESCRIT = VCR.CODIGOESCRIT ",
    "AND VR.CODIGOVENDA = VCR.CODIGOVENDA ", "AND VR.CODIGOCOMISSAOREC = VCR.CODIGOCOMISSAOREC ",
    "JOIN VENDACOMISSAORECEBERCAB VCRC ON VCRC.CODIGOESCRIT = VCR.CODIGOESCRIT ", "AND VCRC.CODIGOVENDA = VCR.CODIGOVENDA ",
    "JOIN VENDA V ON V.CODIGOESCRIT = VCR.CODIGOESCRIT ", "AND V.CODIGOVENDA = VCR.CODIGOVENDA ",
    "JOIN VENDAIMOVEL VI ON VI.CODIGOESCRIT = VCR.CODIGOESCRIT ", "AND VI.CODIGOVENDA = VCR.CODIGOVENDA ",
    "JOIN IMOVEL I ON I.CODIGOESCRIT = V.CODIGOESCRIT ", "AND I.CODIGOIMOVEL = VI.CODIGOIMOVEL ",
    "LEFT JOIN EMPREENDIMENTO EP ON EP.CODIGOESCRIT = I.CODIGOESCRIT ", "AND EP.CODIGOEMPREEND = I.CODIGOEMPREEND ",
    "LEFT JOIN TPIMOVEL TI ON TI.CODIGOTPIMOVEL = I.CODIGOTPIMOVEL ",
    "LEFT JOIN VENDERECO EN ON EN.CODIGOENDERECO = I.CODIGOENDERECO ",
    "left JOIN IMOVELPESSOA IP ON IP.CODIGOESCRIT = I.CODIGOESCRIT ", "AND IP.CODIGOIMOVEL = I.CODIGOIMOVEL ",
    "AND IP.TIPOVINCULO = ",
};

std::string Codigo(int codigo) { return FormatFloat(kFormatoCodigo, codigo); }
std::string Valor(double valor) { return FormatFloat(kFormatoValor, valor); }
// Dates print day first, for example 05/01/2026.
std::string Data(TDateTime data) { return FormatDateTime("dd/mm/yyyy", data); }

}  // namespace

std::string TRptCommissionsReceived::Versao() { return "[versao: 1.1.88.0]"; }

// The base class's list is built and thrown away. The returned list holds the receipt, property,
// group-head and group-total sections, and leaves out the column heads and the period total.
std::vector<int> TRptCommissionsReceived::CriarListaSectionsParaZebrar() {
  (void)TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {kRecebimentoAngariador, kRecebimentoData, kImovel, kGrupoAngariador, kGrupoRecebimento, kTotalGrupo};
}

// These three parameter hooks do nothing in this report.
void TRptCommissionsReceived::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptCommissionsReceived::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptCommissionsReceived::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptCommissionsReceived::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // After the base configuration, every section print passes through ImprimirCabecalhoColunas,
  // which is how the column heads follow each page header.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptCommissionsReceived::ImprimirCabecalhoColunas(TObject*, int section) {
  // Only section 1 triggers a column head. FParTipoQuebra was set by LerParametros before printing
  // starts, and a value other than 1 or 2 would print no column head at all.
  if (section != 1) return;
  if (FParTipoQuebra == kPorAngariador) RepPrintSection(kColunasAngariador);
  else if (FParTipoQuebra == kPorRecebimento) RepPrintSection(kColunasRecebimento);
}

// Keys such as R8 to R11 are shared by receipt lines and totals, so each value must be published
// right before the section that shows it.
void TRptCommissionsReceived::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

void TRptCommissionsReceived::LerParametros() {
  FParCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  // An empty or unreadable date becomes 0.
  FParDataInicial = StrToDateTimeDef(RepParam("pDataInicial"), 0);
  FParDataFinal = StrToDateTimeDef(RepParam("pDataFinal"), 0);
  FParCodigoPessoaAngariador = Trim(RepParam("pCodigoPessoaAngariador"));
  // An empty or unreadable value becomes 0, which the check below refuses.
  FParTipoQuebra = static_cast<int>(StrToInt64Def(RepParam("pTipoQuebra"), 0) & 0xFFFFFFFF);
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));

  // A missing final date is 0, so any given initial date fails here, while both dates missing
  // passes (0 >= 0). This check runs before AbrirConsulta, so bad input never reaches the
  // database.
  if (!(FParDataFinal >= FParDataInicial))
    throw Exception("Data inicial da venda não pode ser maior que a data final. Verifique!");
  // EnParam ties the error to pTipoQuebra, whereas the date error above names no parameter.
  if (FParTipoQuebra != kPorAngariador && FParTipoQuebra != kPorRecebimento)
    throw EnParam(Report->GetParams()->Param("pTipoQuebra"),
                  "Quebra inválida: informe 1 (angariador) ou 2 (data de recebimento). Verifique!");
}

std::string TRptCommissionsReceived::CampoQuebra() const {
  // The break key that FQuebra watches: the agent code from the commission header, or the receipt
  // date.
  return FParTipoQuebra == kPorAngariador ? "VCRC.CODIGOPESSOAFIN" : "VCR.DATABAIXA";
}

// After the group, the rows of one receipt come together (sale, installment,
// receipt), then its properties and owners in a fixed order.
std::string TRptCommissionsReceived::MontarOrdenacao() const {
  // For every grouping, the company comes first and the break key next, so each group's rows are
  // contiguous and FQuebra sees one key change per group. The four receipt keys follow, so the
  // rows of one receipt are adjacent for the TRecebimento comparison, and property and owner order
  // those rows.
  const std::string imovel = ",I.CODIGOIMOVEL,P.CODIGOPESSOAFIN";
  // For agent grouping the name orders the agents, and the code right after keeps two agents with
  // the same name apart.
  if (FParTipoQuebra == kPorAngariador)
    return "VCR.CODIGOESCRIT,NOMEPESSOAANGARIADOR,VCRC.CODIGOPESSOAFIN,V.CODIGOVENDA,VR.CODIGOCOMISSAOREC,"
           "VCR.CODIGOBAIXA,VCR.DATABAIXA" + imovel;
  return "VCR.CODIGOESCRIT,VCR.DATABAIXA,V.CODIGOVENDA,VR.CODIGOCOMISSAOREC,VCR.CODIGOBAIXA,NOMEPESSOAANGARIADOR,"
         "VCRC.CODIGOPESSOAFIN" + imovel;
}

std::string TRptCommissionsReceived::MontarSQL() const {
  // CODIGOESCRIT comes first, then the break expression, which kSelect names CAMPOQUEBRA.
  std::string sql = "SELECT VCR.CODIGOESCRIT , " + CampoQuebra();
  for (const char* parte : kSelect) sql += parte;
  // Closes the open TIPOVINCULO condition left at the end of kSelect.
  sql += THelperEnumStr::TTipoGrupoPessoa(1) + " ";
  sql += "AND IP.RESPONSAVEL = " + THelperEnumStr::TDicSimNao(1) + " ";
  // Owners come through IP, and both joins are outer, so a property with no matching owner still
  // yields a row, with an empty owner.
  sql += "left join PessoaFinanceiro P ON P.CODIGOPESSOAFIN = IP.CODIGOPESSOAFIN ";
  // A commission whose header names no agent is still listed, under an empty agent.
  sql += "left join PessoaFinanceiro PE ON PE.CODIGOPESSOAFIN = VCR.CODIGOESCRIT ";
  sql += "left join PessoaFinanceiro PA ON PA.CODIGOPESSOAFIN = VCRC.CODIGOPESSOAFIN ";
  // Both bounds are inclusive. With no initial date the range starts at date 0.
  sql += "WHERE VCR.DATABAIXA BETWEEN " + ValorParaSQL(Variant::FromDate(FParDataInicial), TFieldType::ftDate) +
         " AND " + ValorParaSQL(Variant::FromDate(FParDataFinal), TFieldType::ftDate) + " ";
  // Receipts of cancelled sales are left out.
  sql += "AND V.DATACANCELAMENTO IS NULL ";
  // Only installments whose SITUACAODOC is 2 or 3 are listed. In the tests, an installment with
  // status 1 does not appear.
  sql += "AND VR.SITUACAODOC IN (" + ValorParaSQL(Variant(2), TFieldType::ftInteger) + "," +
         ValorParaSQL(Variant(3), TFieldType::ftInteger) + ")";
  // Each optional filter is added only when its parameter is non-empty. The company filter passes
  // -1 as an extra argument that the agent filter does not.
  if (!FParCodigoEscrit.empty()) sql += FilterInterval({"VCR.CODIGOESCRIT"}, FParCodigoEscrit, {1}, true, 0, -1);
  if (!FParCodigoPessoaAngariador.empty())
    sql += FilterInterval({"VCRC.CODIGOPESSOAFIN"}, FParCodigoPessoaAngariador, {1}, true, 0);
  sql += " ORDER BY " + MontarOrdenacao();
  return sql;
}

void TRptCommissionsReceived::AbrirConsulta() {
  // The dataset is kept in FCdsComissoesRecebidas, and the mapper's fields read the dataset's
  // current row.
  FCdsComissoesRecebidas = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  // The mapper lives inside the dataset, so this pointer is good only while FCdsComissoesRecebidas
  // is.
  FMapperComissoesRecebidas = &FCdsComissoesRecebidas->Mapper<TMapperComissoesRecebidas>();
}

// The company header of the current row, then the title.
void TRptCommissionsReceived::PublicarEmpresa() {
  // Called for every row, so the company header follows the CODIGOESCRIT of the current row.
  FCabecalhoEmpresa.Publicar(FCdsComissoesRecebidas->FieldByName("CODIGOESCRIT").AsInteger());
  // A missing initial date (0) switches the title to the "até" form, which shows only the final
  // date.
  if (FParDataInicial > 0)
    Publicar("pTitulo", "Comissões Recebidas entre " + FormatDateTime("dd/mm/yyy", FParDataInicial) + " a " +
                            FormatDateTime("dd/mm/yyy", FParDataFinal));
  else
    Publicar("pTitulo", "Comissões Recebidas até " + FormatDateTime("dd/mm/yyy", FParDataFinal));
}

// FQuebra calls this when a group opens, while the current row is the group's first, so it reads
// the new agent or date.
void TRptCommissionsReceived::ImprimirCabecalhoGrupo() {
  TMapperComissoesRecebidas& m = *FMapperComissoesRecebidas;
  if (FParTipoQuebra == kPorAngariador) {
    Publicar("pCodigoPessoaAngariadorExibir", Codigo(m.CODIGOPESSOAANGARIADOR.AsInteger()));
    Publicar("pDescAngariador", m.NOMEPESSOAANGARIADOR.AsString());
    Report->RepPrintSection(kGrupoAngariador);
  } else {
    Publicar("pRecebimento", Data(m.DATABAIXA.AsDateTime()));
    Report->RepPrintSection(kGrupoRecebimento);
  }
}

// Called when a group closes, before the next group's head prints. The totals are zeroed after
// they print, so the next group starts from 0.
void TRptCommissionsReceived::ImprimirTotalGrupo() {
  Publicar("R8", Valor(FTotalValorRecebido));
  Publicar("R9", Valor(FTotalDesconto));
  Publicar("R10", Valor(FTotalJuroMulta));
  Publicar("R11", Valor(FTotalGeral));
  Report->RepPrintSection(kTotalGrupo);
  ZerarTotaisGrupo();
}

double TRptCommissionsReceived::ValorLiquido() {
  TMapperComissoesRecebidas& m = *FMapperComissoesRecebidas;
  // Net is received minus discount plus fine and interest, for example 300 - 20 + 5 + 10 = 295.
  return m.VALORBAIXA.AsFloat() - m.VALORDESCONTO.AsFloat() + m.VALORMULTA.AsFloat() + m.VALORJURO.AsFloat();
}

void TRptCommissionsReceived::ImprimirParcela() {
  TMapperComissoesRecebidas& m = *FMapperComissoesRecebidas;
  Publicar("R1", Codigo(m.CODIGOVENDA.AsInteger()));
  Publicar("R2", Codigo(m.CODIGOPESSOAPROPRIETARIO.AsInteger()) + "-" + m.NOMEPESSOAPROPRIETARIO.AsString());
  // Installment number over the installment count, for example "0001/0001".
  Publicar("R3", Codigo(m.CODIGOCOMISSAOREC.AsInteger()) + "/" + Codigo(m.QTDPARCELA.AsInteger()));
  Publicar("R4", TFprListDescricao::PegarSituacaoDoc(m.SITUACAODOC.AsInteger()));
  Publicar("R5", Data(m.DATAVENCIMENTO.AsDateTime()));
  Publicar("R6", Valor(m.VALOR.AsFloat()));
  // R7 shows whichever of agent and receipt date is not the group key.
  Publicar("R7", FParTipoQuebra == kPorRecebimento ? m.NOMEPESSOAANGARIADOR.AsString() : Data(m.DATABAIXA.AsDateTime()));
  Publicar("R8", Valor(m.VALORBAIXA.AsFloat()));
  Publicar("R9", Valor(m.VALORDESCONTO.AsFloat()));
  Publicar("R10", Valor(m.VALORMULTA.AsFloat() + m.VALORJURO.AsFloat()));
  Publicar("R11", Valor(ValorLiquido()));
  // The receipt line for the active grouping, 11 for receipt date and 9 for agent.
  Report->RepPrintSection(FParTipoQuebra == kPorRecebimento ? kRecebimentoData : kRecebimentoAngariador);
}

std::string TRptCommissionsReceived::DescricaoImovel() {
  using report_common::TextoDe;
  TMapperComissoesRecebidas& m = *FMapperComissoesRecebidas;
  // The description is built from the type, street, number, complement, second address line and
  // development name, joined with spaces.
  return report_common::JuntarPartes({TextoDe(m.DESCRTIPOIMOVEL), TextoDe(m.ENDERECO1), TextoDe(m.NRENDERECO),
                                      TextoDe(m.COMPLEMENTO), TextoDe(m.ENDERECO2), TextoDe(m.NOMEEMPRE)},
                                     " ");
}

// Printed for every row, including each further property or owner of a receipt already shown.
void TRptCommissionsReceived::ImprimirImovel() {
  Publicar("R12", Codigo(FMapperComissoesRecebidas->CODIGOIMOVEL.AsInteger()));
  Publicar("R13", DescricaoImovel());
  Report->RepPrintSection(kImovel);
}

// Each receipt is added to both the group totals and the period totals, using the same sums that
// ImprimirParcela shows.
void TRptCommissionsReceived::SomarTotais() {
  TMapperComissoesRecebidas& m = *FMapperComissoesRecebidas;
  const double recebido = m.VALORBAIXA.AsFloat();
  const double desconto = m.VALORDESCONTO.AsFloat();
  const double juro_multa = m.VALORJURO.AsFloat() + m.VALORMULTA.AsFloat();
  const double liquido = ValorLiquido();
  FTotalValorRecebido += recebido;
  FTotalDesconto += desconto;
  FTotalJuroMulta += juro_multa;
  FTotalGeral += liquido;
  FTotalPeriodoValorRecebido += recebido;
  FTotalPeriodoDesconto += desconto;
  FTotalPeriodoJuroMulta += juro_multa;
  FTotalPeriodoGeral += liquido;
}

void TRptCommissionsReceived::ZerarTotaisGrupo() {
  // Clears only the group totals. The period totals are zeroed once, in ImprimirInterno.
  FTotalValorRecebido = FTotalDesconto = FTotalJuroMulta = FTotalGeral = 0;
}

// Uses the same R8 to R11 keys as the group totals, over all receipts of the run.
void TRptCommissionsReceived::ImprimirTotalPeriodo() {
  Publicar("R8", Valor(FTotalPeriodoValorRecebido));
  Publicar("R9", Valor(FTotalPeriodoDesconto));
  Publicar("R10", Valor(FTotalPeriodoJuroMulta));
  Publicar("R11", Valor(FTotalPeriodoGeral));
  Report->RepPrintSection(kTotalPeriodo);
}

void TRptCommissionsReceived::ImprimirInterno() {
  // Parameters are checked before the query is built, so an error here runs no SQL.
  LerParametros();
  AbrirConsulta();
  DestruirAoSair destruir{FCdsComissoesRecebidas};
  // With no rows, the report prints no header, group or period total.
  if (FCdsComissoesRecebidas->IsEmpty()) return;

  FCabecalhoEmpresa.Configurar(Report->GetParams(), FParCodigoEscrit, FQuebraEmpresa);
  // The group break follows pQuebraEmpresa, and its end-of-page callback ends the page through
  // RepEndOfPage(true).
  FQuebra = report_common::TQuebraGrupo(FQuebraEmpresa, {.abrir = [this] { ImprimirCabecalhoGrupo(); },
                                                         .fechar = [this] { ImprimirTotalGrupo(); },
                                                         .fim_pagina = [this] { RepEndOfPage(true); }});
  // Both sets of totals start from 0 on each run.
  ZerarTotaisGrupo();
  FTotalPeriodoValorRecebido = FTotalPeriodoDesconto = FTotalPeriodoJuroMulta = FTotalPeriodoGeral = 0;
  const int total = FCdsComissoesRecebidas->RecordCount();
  int linha = 0;
  // Starts with all fields at 0, so the first receipt compares as different from it.
  TRecebimento anterior;
  FCdsComissoesRecebidas->First();
  while (!FCdsComissoesRecebidas->Eof()) {
    TMapperComissoesRecebidas& m = *FMapperComissoesRecebidas;
    PublicarEmpresa();
    const TRecebimento recebimento{m.CODIGOESCRIT.AsInteger(), m.CODIGOVENDA.AsInteger(),
                                   m.CODIGOCOMISSAOREC.AsInteger(), m.CODIGOBAIXA.AsInteger()};
    // Called before the receipt line, so a changed company or key closes the previous group and
    // opens the new one first.
    FQuebra.Linha(recebimento.escrit, m.CAMPOQUEBRA.AsString());
    // Further rows of one receipt are its other properties and owners.
    if (!(recebimento == anterior)) {
      ImprimirParcela();
      SomarTotais();
    }
    ImprimirImovel();
    Report->CSLShowProgress(++linha, total);
    anterior = recebimento;
    FCdsComissoesRecebidas->Next();
  }
  // Closes the last open group, so its total prints before the period total.
  FQuebra.Fim();
  ImprimirTotalPeriodo();
}

}  // namespace rpt_commissions_received

// Registers the report class under its class name with the report host.
REGISTER_REPORT_CLASS(rpt_commissions_received::TRptCommissionsReceived);
