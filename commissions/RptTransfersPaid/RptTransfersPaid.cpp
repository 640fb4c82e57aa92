/*
 * Builds the transfers-paid report. It reads and checks the parameters, then runs one query of
 * transfer payments for a single company, with their transfer, installment, sale, property and
 * owner data. It then orders the client dataset in memory through an index rather than an ORDER
 * BY. A row is printed only if Imprime accepts it, and each printed row hands FQuebra its
 * CAMPOQUEBRA value, which is the owner code or the payment date. The first printed row of each
 * TPagamento prints the payment line with its property and adds to the totals, and later rows of
 * that payment print only extra property lines. The period total prints only if some row was
 * printed.
 */
#include "commissions/RptTransfersPaid/RptTransfersPaid.h"

#include "common/PropertyDescription.h"
#include "frame/nrwBaseDllReg.h"
#include "host/data/dataset.h"
#include "host/report/params.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_transfers_paid {

using namespace host;

namespace {

// Accepted values of pTipoQuebra (0 by owner, 1 by payment date) and of pRecebidas (0 only
// installments with something received, 1 all).
constexpr int kPorProprietario = 0;
constexpr int kPorPagamento = 1;
constexpr int kSoRecebidas = 0;
constexpr int kTodas = 1;

constexpr int kColunasProprietario = 8;
constexpr int kPagamentoProprietario = 9;
constexpr int kColunasPagamento = 10;
constexpr int kPagamentoData = 11;
constexpr int kImovel = 12;
constexpr int kGrupoProprietario = 13;
constexpr int kGrupoPagamento = 14;
constexpr int kTotalGrupo = 15;
constexpr int kTotalPeriodo = 16;

const char* const kFormatoCodigo = "0000";
const char* const kFormatoValor = "##,###,##0.00";

// VALORRECEBIDO is a subquery that sums every buyer receipt of the installment, and COALESCE makes
// it 0 when there is none. The inner joins to VENDA and VENDAIMOVEL give one row per property of
// the sale. The array ends with an open "WHERE B1.CODIGOESCRIT = ", which MontarSQL completes with
// the company code.
const char* const kSelect[] = {
    " CAMPOQUEBRA ", ",B1.CODIGOESCRIT ", ",B1.CODIGOVENDA ", ",B1.CODIGOPARCELA ", ",B1.CODIGOBAIXA ",
    ",PC.QTDPARCELA ", ",B1.VALORBAIXA ", ",B1.DATABAIXA ", ",B1.VALORJURO ", ",B1.VALORMULTA ", ",B1.VALORDESCONTO ",
    ",RP.SITUACAODOC SITUACAOREPASSE ", ",RP.DATAVENCIMENTO ", ",RP.VALORREPASSE ", ",RP.CODIGOPESSOAFIN ",
    ",RC.VALOR VALORPARCELA ", ",(SELECT COALESCE(SUM(B2.VALORBAIXA),0) ", "FROM VENDAPARCELARECEBERBAIXA B2 ",
    "WHERE B2.CODIGOESCRIT = RC.CODIGOESCRIT ", "AND B2.CODIGOVENDA = RC.CODIGOVENDA ",
    "AND B2.CODIGOPARCELA = RC.CODIGOPARCELA) VALORRECEBIDO ", ",RC.SITUACAO SITUACAOPARCELA ", ",IM.CODIGOIMOVEL ",
    ",IM.NRENDERECO ", ",TI.DSTPIMOVEL ", ",EN.ENDERECO1 ", ",EN.COMPLEMENTO ", ",EN.ENDERECO2 ",
    ",PR.NOME NOME_PROPRIETARIO ", ",EP.NOMEEMPRE ", ",EM.NOME NOMEEMPRESA ", ",EM.INSCFEDERAL INSCRFEDERALEMPRESA ",
    "FROM VENDAPARCELAREPASSEBAIXA B1 ", "LEFT JOIN VENDAPARCELAREPASSE RP ON (RP.CODIGOESCRIT = B1.CODIGOESCRIT AND ",
    "RP.CODIGOVENDA = B1.CODIGOVENDA AND ", "RP.CODIGOPARCELA = B1.CODIGOPARCELA AND ",
    "RP.CODIGOPESSOAFIN = B1.CODIGOPESSOAFIN) ", "LEFT JOIN VENDAPARCELARECEBER RC ON (RC.CODIGOESCRIT = B1.CODIGOESCRIT AND ",
    "RC.CODIGOVENDA = B1.CODIGOVENDA AND ", "RC.CODIGOPARCELA = B1.CODIGOPARCELA) ", "JOIN VENDA VN ",
    "ON (VN.CODIGOESCRIT = B1.CODIGOESCRIT ", "AND VN.CODIGOVENDA = B1.CODIGOVENDA) ", "JOIN VENDAIMOVEL VI ",
    "ON VI.CODIGOESCRIT = B1.CODIGOESCRIT ", "AND VI.CODIGOVENDA = B1.CODIGOVENDA ",
    "LEFT JOIN IMOVEL IM ON (IM.CODIGOESCRIT = VN.CODIGOESCRIT AND ", "IM.CODIGOIMOVEL = VI.CODIGOIMOVEL) ",
    "LEFT JOIN TPIMOVEL TI ON (TI.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL) ",
    "LEFT JOIN VENDERECO EN ON (EN.CODIGOENDERECO = IM.CODIGOENDERECO) ",
    "LEFT join PessoaFinanceiro PR ON (PR.CODIGOPESSOAFIN = RP.CODIGOPESSOAFIN) ",
    "LEFT join PessoaFinanceiro EM ON (EM.CODIGOPESSOAFIN = B1.CODIGOESCRIT) ",
    "LEFT JOIN EMPREENDIMENTO EP ON (EP.CODIGOESCRIT = IM.CODIGOESCRIT AND EP.CODIGOEMPREEND = IM.CODIGOEMPREEND) ",
    "LEFT JOIN VENDAPARCELARECEBERCABGERAR PC ", "ON PC.CODIGOESCRIT = VN.CODIGOESCRIT ",
    "AND PC.CODIGOVENDA = VN.CODIGOVENDA ", "AND PC.TIPOPARCELA = RC.TIPOPROCESSO ", "AND PC.SEQPARCELA = RC.SEQPARCELA ",
    "WHERE B1.CODIGOESCRIT = ",
};

// Codes print padded to four digits (7 becomes "0007"), amounts with grouping and two decimals,
// and dates as dd/mm/yyyy.
std::string Codigo(int codigo) { return FormatFloat(kFormatoCodigo, codigo); }
std::string Valor(double valor) { return FormatFloat(kFormatoValor, valor); }
std::string Data(TDateTime data) { return FormatDateTime("dd/mm/yyyy", data); }

}  // namespace

std::string TRptTransfersPaid::Versao() { return "[versao: 1.1.88.0]"; }

// The base class's list is discarded. The payment lines, property lines, group heads and group
// totals are striped, but the column heads and the period total are not.
std::vector<int> TRptTransfersPaid::CriarListaSectionsParaZebrar() {
  (void)TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {kPagamentoProprietario, kPagamentoData, kImovel, kGrupoProprietario, kGrupoPagamento, kTotalGrupo};
}

// These three parameter hooks do nothing in this report.
void TRptTransfersPaid::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptTransfersPaid::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptTransfersPaid::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptTransfersPaid::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // Routes every section print through ImprimirCabecalhoColunas, so the column heads for the
  // active grouping print after section 1.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptTransfersPaid::ImprimirCabecalhoColunas(TObject*, int section) {
  // Only section 1 triggers a column head, and only a grouping of 0 or 1 prints one.
  if (section != 1) return;
  if (FParTipoQuebra == kPorProprietario) RepPrintSection(kColunasProprietario);
  else if (FParTipoQuebra == kPorPagamento) RepPrintSection(kColunasPagamento);
}

void TRptTransfersPaid::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

void TRptTransfersPaid::LerParametros() {
  // A single company code is required, because the query compares B1.CODIGOESCRIT with it.
  FParCodigoEscrit = StrToInt(RepParam("pCodigoEscrit"));
  // An empty or unreadable date becomes 0.
  FParDataInicial = StrToDateDef(RepParam("pDataInicial"), 0);
  FParDataFinal = StrToDateDef(RepParam("pDataFinal"), 0);
  FParCodigoProprietario = Trim(RepParam("pCodigoProprietario"));
  FParTipoQuebra = StrToInt(RepParam("pTipoQuebra"));
  FParRecebidas = StrToInt(RepParam("pRecebidas"));
  // A missing final date is 0, so any initial date fails this check. All three checks run before
  // AbrirConsulta, so a refused run executes no query.
  if (!(FParDataFinal >= FParDataInicial))
    throw Exception("Data inicial do pagamento não pode ser maior que a data final. Verifique!");
  if (FParTipoQuebra != kPorProprietario && FParTipoQuebra != kPorPagamento)
    throw EnParam(Report->GetParams()->Param("pTipoQuebra"),
                  "Quebra inválida: informe 0 (proprietário) ou 1 (data de pagamento). Verifique!");
  // Checked after the grouping, so when both values are wrong, the grouping error is the one
  // thrown.
  if (FParRecebidas != kSoRecebidas && FParRecebidas != kTodas)
    throw EnParam(Report->GetParams()->Param("pRecebidas"),
                  "Filtro de recebimento inválido: informe 0 (só parcelas recebidas) ou 1 (todas). Verifique!");
}

void TRptTransfersPaid::PublicarTitulo() {
  // With no initial date, the title shows only the final date.
  if (FParDataInicial > 0)
    Publicar("pTituloRelatorio", "Repasses Pagos Entre " + DateToStr(FParDataInicial) + " a " + DateToStr(FParDataFinal));
  else
    Publicar("pTituloRelatorio", "Repasses Pagos Até " + DateToStr(FParDataFinal));
}

// Owners are grouped by code; their names only order the groups.
std::string TRptTransfersPaid::CampoQuebra() const {
  // Selected under the alias CAMPOQUEBRA through the first item of kSelect.
  return FParTipoQuebra == kPorProprietario ? "B1.CODIGOPESSOAFIN" : "B1.DATABAIXA";
}

std::string TRptTransfersPaid::MontarSQL() const {
  std::string sql = "SELECT " + CampoQuebra();
  for (const char* parte : kSelect) sql += parte;
  // Completes the open WHERE clause from kSelect with the company code.
  sql += ValorParaSQL(Variant(FParCodigoEscrit));
  // The lower bound is added only when an initial date was given, while the upper bound is always
  // added.
  if (FParDataInicial > 0)
    sql += " AND B1.DATABAIXA >= " + ValorParaSQL(Variant::FromDate(FParDataInicial), TFieldType::ftDate) + " ";
  sql += " AND B1.DATABAIXA <= " + ValorParaSQL(Variant::FromDate(FParDataFinal), TFieldType::ftDate) + " ";
  // The owner filter works on the transfer's owner column RP.CODIGOPESSOAFIN.
  if (!FParCodigoProprietario.empty())
    sql += FilterInterval({"RP.CODIGOPESSOAFIN"}, FParCodigoProprietario, {1}, true, 0);
  return sql;
}

void TRptTransfersPaid::AbrirConsulta() {
  FCdsBaixasRepasses = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  // The mapper lives inside the dataset, so this pointer is good only while FCdsBaixasRepasses is.
  FMapperBaixasRepasses = &FCdsBaixasRepasses->Mapper<TMapperBaixasRepasses>();
}

// The group first (owner by name, then code; or the payment date), then the
// payment (sale, installment, number), then its properties.
void TRptTransfersPaid::DefinirOrdenacao() {
  const std::string pagamento = "CODIGOVENDA;CODIGOPARCELA;CODIGOBAIXA;CODIGOIMOVEL";
  // Ordering by name then code keeps each owner's rows contiguous, so FQuebra, which watches the
  // code, sees one change per owner even when two owners share a name.
  if (FParTipoQuebra == kPorProprietario)
    FCdsBaixasRepasses->SetIndexFieldNames("NOME_PROPRIETARIO;CODIGOPESSOAFIN;DATABAIXA;" + pagamento);
  else
    FCdsBaixasRepasses->SetIndexFieldNames("DATABAIXA;NOME_PROPRIETARIO;CODIGOPESSOAFIN;" + pagamento);
}

void TRptTransfersPaid::PublicarEmpresa() {
  // Called once, on the first sorted row. The WHERE clause restricts all rows to one company, so
  // that row's company holds for the whole report.
  Publicar("pNomeEmpresa", FMapperBaixasRepasses->NOMEEMPRESA.AsString());
  Publicar("pInscrFederal", FMapperBaixasRepasses->INSCRFEDERALEMPRESA.AsString());
}

// With the receipt filter 0, an installment the buyer has paid nothing of is
// left out.
bool TRptTransfersPaid::Imprime() {
  // With pRecebidas 1 every row prints. With 0, a row prints only when the subquery's sum of
  // receipts is above 0.
  return FParRecebidas == kTodas || FMapperBaixasRepasses->VALORRECEBIDO.AsFloat() > 0;
}

// FQuebra calls this when a group opens, with the group's first printed row current.
void TRptTransfersPaid::ImprimirCabecalhoGrupo() {
  TMapperBaixasRepasses& m = *FMapperBaixasRepasses;
  if (FParTipoQuebra == kPorProprietario) {
    Publicar("pCodigoProprietarioExibir", Codigo(m.CODIGOPESSOAFIN.AsInteger()));
    Publicar("pDescProprietario", m.NOME_PROPRIETARIO.AsString());
    Report->RepPrintSection(kGrupoProprietario);
  } else {
    Publicar("pDataPagamento", Data(m.DATABAIXA.AsDateTime()));
    Report->RepPrintSection(kGrupoPagamento);
  }
}

// Called when a group closes, and zeroes the group totals after they print, so the next group
// starts from 0.
void TRptTransfersPaid::ImprimirTotalGrupo() {
  Publicar("R10", Valor(FTotalValorPago));
  Publicar("R11", Valor(FTotalJuroMulta));
  Publicar("R12", Valor(FTotalDesconto));
  Publicar("R13", Valor(FTotalTotal));
  Report->RepPrintSection(kTotalGrupo);
  ZerarTotaisGrupo();
}

std::string TRptTransfersPaid::DescricaoImovel() {
  using report_common::TextoDe;
  TMapperBaixasRepasses& m = *FMapperBaixasRepasses;
  // The type is left out here, because ImprimirParcela shows it in R2 and ImprimirImovelExtra adds
  // it separately.
  return report_common::JuntarPartes({TextoDe(m.ENDERECO1), TextoDe(m.NRENDERECO), TextoDe(m.COMPLEMENTO),
                                      TextoDe(m.ENDERECO2), TextoDe(m.NOMEEMPRE)},
                                     " ");
}

void TRptTransfersPaid::ImprimirParcela() {
  TMapperBaixasRepasses& m = *FMapperBaixasRepasses;
  const std::string situacao = TFprListDescricao::PegarSituacaoDoc(m.SITUACAOREPASSE.AsInteger());
  const double juro_multa = m.VALORJURO.AsFloat() + m.VALORMULTA.AsFloat();
  Publicar("R1", Codigo(m.CODIGOVENDA.AsInteger()));
  Publicar("R2", Codigo(m.CODIGOIMOVEL.AsInteger()) + "-" + m.DSTPIMOVEL.AsString());
  Publicar("R3", Codigo(m.CODIGOPARCELA.AsInteger()) + "/" + Codigo(m.QTDPARCELA.AsInteger()));
  // Under owner grouping the owner is the group, so R4 to R6 hold status, due date and payment
  // date. Under date grouping, R4 holds the owner instead and the payment date moves to the group
  // head.
  if (FParTipoQuebra == kPorProprietario) {
    Publicar("R4", situacao);
    Publicar("R5", Data(m.DATAVENCIMENTO.AsDateTime()));
    Publicar("R6", Data(m.DATABAIXA.AsDateTime()));
  } else {
    Publicar("R4", Codigo(m.CODIGOPESSOAFIN.AsInteger()) + "-" + m.NOME_PROPRIETARIO.AsString());
    Publicar("R5", situacao);
    Publicar("R6", Data(m.DATAVENCIMENTO.AsDateTime()));
  }
  Publicar("R7", Valor(m.VALORRECEBIDO.AsFloat()));
  // R8 and R14 print "P" when the low byte of the installment's or the transfer's status is 2, and
  // stay empty otherwise.
  Publicar("R8", (m.SITUACAOPARCELA.AsInteger() & 0xFF) == 2 ? "P" : "");
  Publicar("R9", Valor(m.VALORREPASSE.AsFloat()));
  Publicar("R10", Valor(m.VALORBAIXA.AsFloat()));
  Publicar("R11", Valor(juro_multa));
  Publicar("R12", Valor(m.VALORDESCONTO.AsFloat()));
  // Net is paid plus interest and fine minus discount, for example 300 + 15 - 20 = 295.
  // SomarTotais adds up the same figure.
  Publicar("R13", Valor(m.VALORBAIXA.AsFloat() + juro_multa - m.VALORDESCONTO.AsFloat()));
  Publicar("R14", (m.SITUACAOREPASSE.AsInteger() & 0xFF) == 2 ? "P" : "");
  // The payment line prints first, then the line for the property on the same row.
  Report->RepPrintSection(FParTipoQuebra == kPorProprietario ? kPagamentoProprietario : kPagamentoData);
  Publicar("R15", DescricaoImovel());
  Report->RepPrintSection(kImovel);
}

void TRptTransfersPaid::ImprimirImovelExtra() {
  TMapperBaixasRepasses& m = *FMapperBaixasRepasses;
  // Extra properties show code, type and description joined with "-", because no payment line
  // above them names the property.
  Publicar("R15", report_common::JuntarPartes(
                      {Codigo(m.CODIGOIMOVEL.AsInteger()), m.DSTPIMOVEL.AsString(), DescricaoImovel()}, "-"));
  Report->RepPrintSection(kImovel);
}

// Each payment is added to both the group and the period totals. This runs once per payment, not
// once per property row.
void TRptTransfersPaid::SomarTotais() {
  TMapperBaixasRepasses& m = *FMapperBaixasRepasses;
  const double desconto = m.VALORDESCONTO.AsFloat();
  const double juro_multa = m.VALORJURO.AsFloat() + m.VALORMULTA.AsFloat();
  const double pago = m.VALORBAIXA.AsFloat();
  const double liquido = pago + juro_multa - desconto;
  FTotalDesconto += desconto;
  FTotalJuroMulta += juro_multa;
  FTotalValorPago += pago;
  FTotalTotal += liquido;
  FTotalPeriodoDesconto += desconto;
  FTotalPeriodoJuroMulta += juro_multa;
  FTotalPeriodoValorPago += pago;
  FTotalPeriodoTotal += liquido;
}

// Clears only the group totals. The period totals are zeroed once, in ImprimirInterno.
void TRptTransfersPaid::ZerarTotaisGrupo() { FTotalDesconto = FTotalJuroMulta = FTotalValorPago = FTotalTotal = 0; }

// Uses the same R10 to R13 keys as the group total.
void TRptTransfersPaid::ImprimirTotalPeriodo() {
  Publicar("R10", Valor(FTotalPeriodoValorPago));
  Publicar("R11", Valor(FTotalPeriodoJuroMulta));
  Publicar("R12", Valor(FTotalPeriodoDesconto));
  Publicar("R13", Valor(FTotalPeriodoTotal));
  Report->RepPrintSection(kTotalPeriodo);
}

void TRptTransfersPaid::ImprimirInterno() {
  LerParametros();
  AbrirConsulta();
  DestruirAoSair destruir{FCdsBaixasRepasses};
  // With no rows, no title, company, group or total is published or printed.
  if (FCdsBaixasRepasses->IsEmpty()) return;

  // The index is set before First, so the walk starts at the first row of the sorted order.
  DefinirOrdenacao();
  FCdsBaixasRepasses->First();
  PublicarTitulo();
  PublicarEmpresa();
  ZerarTotaisGrupo();
  FTotalPeriodoDesconto = FTotalPeriodoJuroMulta = FTotalPeriodoValorPago = FTotalPeriodoTotal = 0;
  // Only printed rows open and close groups, so a group none of whose rows
  // print shows neither header nor total.
  FQuebra = report_common::TQuebraGrupo(0, {.abrir = [this] { ImprimirCabecalhoGrupo(); },
                                            .fechar = [this] { ImprimirTotalGrupo(); },
                                            .fim_pagina = nullptr});
  const int total = FCdsBaixasRepasses->RecordCount();
  int linha = 0;
  // Until a row has printed, anterior holds no real payment, so the first printed row always gets
  // a full payment line.
  bool imprimiu = false;
  TPagamento anterior;
  while (!FCdsBaixasRepasses->Eof()) {
    TMapperBaixasRepasses& m = *FMapperBaixasRepasses;
    if (Imprime()) {
      // The owner code is part of the key, so payments of the same installment to two owners print
      // as separate payment lines.
      const TPagamento pagamento{m.CODIGOPESSOAFIN.AsInteger(), m.CODIGOVENDA.AsInteger(), m.CODIGOPARCELA.AsInteger(),
                                 m.CODIGOBAIXA.AsInteger()};
      FQuebra.Linha(0, m.CAMPOQUEBRA.AsString());
      // Further rows of one payment are the other properties of its sale.
      if (imprimiu && pagamento == anterior) {
        ImprimirImovelExtra();
      } else {
        ImprimirParcela();
        SomarTotais();
      }
      anterior = pagamento;
      imprimiu = true;
    }
    // Progress counts every row, printed or not, so it reaches RecordCount at the end.
    Report->CSLShowProgress(++linha, total);
    FCdsBaixasRepasses->Next();
  }
  // Closes the last group that a printed row opened. If no row printed, no group was opened.
  FQuebra.Fim();
  // The period total prints only when at least one row passed Imprime.
  if (imprimiu) ImprimirTotalPeriodo();
}

}  // namespace rpt_transfers_paid

// Registers the report class under its class name with the report host.
REGISTER_REPORT_CLASS(rpt_transfers_paid::TRptTransfersPaid);
