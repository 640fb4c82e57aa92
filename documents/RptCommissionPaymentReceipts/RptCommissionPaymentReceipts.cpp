/*
 * Prints commission payment receipts. It reads the report parameters, builds one query whose rows
 * are sorted by receipt, sale, installment, settlement and property, and walks those rows with the
 * shared receipt walker. The walker gets key functions and step callbacks. Opening a receipt
 * resets the per-receipt state; each block prints its payment and charges and adds to the running
 * total; each row prints its property; closing a receipt prints fillers, observations, the total
 * and the signature. FTotal, FQtdeEventosRecibos and FListaObservacao are shared by those
 * callbacks and last one receipt. Parameters must be read before the query is built, and the query
 * opened before any Rel() access.
 */
#include "documents/RptCommissionPaymentReceipts/RptCommissionPaymentReceipts.h"

#include "common/AgencyReceipt.h"
#include "common/ReceiptWalk.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/datetime.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_commission_payment_receipts {

using namespace host;

namespace {

// Sections of the layout.
constexpr int kCabecalho = 16;
constexpr int kAngariador = 8;
constexpr int kEvento = 9;
constexpr int kLinhaEmBranco = 14;
constexpr int kObservacao = 17;
constexpr int kTotal = 10;
constexpr int kAssinatura = 12;

// Money mask for every value line and the total; in the tests 1000 shows as "1.000,00" in the
// report and as "1000,00" in the spreadsheet export.
const char* const kFormatoValor = "##,###,##0.00";

// The receipt numbers of a comma-separated list ("501, 502"), blanks around
// each allowed; a blank text gives none. The list comes from the caller, so
// it reaches the query only as the integers read here.
std::vector<int> LerListaRecibos(const std::string& lista) {
  std::vector<int> recibos;
  // A list of blanks only means no list, so every receipt stays eligible.
  if (Trim(lista).empty()) return recibos;
  for (const std::string& item : StrToStrArray(lista, ",")) {
    const std::string numero = Trim(item);
    // An item must be one to ten digits, with no sign, no inner blank and not empty. Ten digits
    // keep std::stoll well inside its range, and the int limit is checked below. So "9999999999"
    // is refused by the limit, while "99999999999" already fails here on its length.
    bool valido = !numero.empty() && numero.size() <= 10;
    for (char c : numero) valido = valido && c >= '0' && c <= '9';
    const long long valor = valido ? std::stoll(numero) : 0;
    // The message quotes the trimmed item. "501,,502" therefore reports an empty item, and the
    // first bad item stops the whole run.
    if (!valido || valor > 2147483647LL)
      throw Exception("Lista de recibos a imprimir inválida: \"" + numero +
                      "\" não é um número de recibo. Verifique!");
    recibos.push_back(static_cast<int>(valor));
  }
  return recibos;
}

}  // namespace

std::string TRptCommissionPaymentReceipts::Versao() { return "[versao: 1.1.98.0]"; }

std::vector<int> TRptCommissionPaymentReceipts::CriarListaSectionsParaZebrar() { return {}; }

void TRptCommissionPaymentReceipts::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptCommissionPaymentReceipts::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptCommissionPaymentReceipts::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptCommissionPaymentReceipts::DepoisConfigurar(TObject*) {
  // The receipt has no column headers; the handler stays empty on purpose.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptCommissionPaymentReceipts::ImprimirCabecalhoColunas(TObject*, int) {}

// ---- the run ----

void TRptCommissionPaymentReceipts::ImprimirInterno() {
  DestruirAoSair destruir{FCds};
  // Parameters come first for two reasons. MontarSQL builds its filters from the fields they fill,
  // and an invalid receipt list throws there, before any query runs. An empty result prints no
  // section at all.
  LerParametros();
  AbrirConsulta();
  if (!FCds->IsEmpty()) {
    FCds->First();
    ImprimirRecibos();
  }
}

void TRptCommissionPaymentReceipts::LerParametros() {
  // A missing or non-numeric value falls back to 0, and 0 (or a zero date) leaves that filter out
  // of the query.
  FParCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FParNumeroRecibo = StrToIntDef(RepParam("pNumeroRecibo"), 0);
  FParDataPgto = StrToDateTimeDef(RepParam("pDataPgto"), 0);
  FParPeriodo = StrToDateTimeDef(RepParam("pPeriodo"), 0);
  // These three are interval texts handed to FilterInterval as they are; an empty one leaves its
  // filter out.
  FParCodigoPessoaFinProprIncl = Trim(RepParam("pCodigoPessoaFinPropr"));
  FParCodigoPessoaFinAngIncl = Trim(RepParam("pCodigoPessoaFinAng"));
  FParCodigoImovelIncl = Trim(RepParam("pCodigoImovel"));
  // The receipt list is read from the params values rather than through RepParam, and it is parsed
  // at once so a bad list fails before the query.
  FParNumerosRecibosImprimir = Trim(Report->GetParams()->GetValues("pNumerosRecibosImprimir"));
  FRecibosImprimir = LerListaRecibos(FParNumerosRecibosImprimir);
}

std::string TRptCommissionPaymentReceipts::MontarSQL() {
  std::string select = report_common::SelectEmpresaRecibo("CPB");
  // The agent and the installment's type may be missing: LEFT joins keep the
  // settlement on its receipt.
  select +=
      ",PANG.CODIGOPESSOAFIN CODIGOPESSOAFINANGARIADOR "
      ",PANG.NOME NOMEANGARIADOR "
      ",CP.CODIGOCORRETOR "
      ",PC.NOME NOMECORRETOR "
      ",V.CODIGOVENDA "
      ",VI.CODIGOIMOVEL "
      ",PPROP.CODIGOPESSOAFIN CODIGOPESSOAFINPROPR "
      ",PPROP.NOME NOMEPROPR "
      ",TI.DSTPIMOVEL "
      ",CP.CODIGOCOMISSAOPAG "
      ",I.COMPLEMENTO COMPLIMOVEL "
      ",I.DESCRESTRUTURA "
      ",CPB.OBSERVBAIXA "
      ",coalesce(CPB.VALORJURO, 0) VALORJURO "
      ",coalesce(CPB.VALORMULTA, 0) VALORMULTA "
      ",coalesce(CPB.VALORDESCONTO, 0) VALORDESCONTO "
      ",CPB.CODIGOBAIXA "
      "from RECIBOPAGAMENTOCOMISSAOBAIXA RB "
      "join VENDACOMISSAOPAGARBAIXA CPB "
      "on RB.CODIGOESCRIT=CPB.CODIGOESCRIT "
      "AND RB.CODIGOVENDA=CPB.CODIGOVENDA "
      "AND RB.CODIGOCOMISSAOPAG=CPB.CODIGOCOMISSAOPAG "
      "AND RB.CODIGOBAIXA=CPB.CODIGOBAIXA "
      "JOIN VENDACOMISSAOPAGAR CP "
      "ON CP.CODIGOESCRIT=CPB.CODIGOESCRIT "
      "AND CP.CODIGOVENDA=CPB.CODIGOVENDA "
      "AND CP.CODIGOCOMISSAOPAG=CPB.CODIGOCOMISSAOPAG "
      "JOIN VENDA V "
      "ON V.CODIGOESCRIT=CP.CODIGOESCRIT "
      "AND V.CODIGOVENDA=CP.CODIGOVENDA ";
  select += report_common::JuncaoImoveisVenda();
  select += report_common::JuncaoEmpresa("CPB");
  select +=
      "LEFT JOIN PESSOAFINANCEIRO PANG "
      "ON PANG.CODIGOPESSOAFIN=CP.CODIGOPESSOAFIN "
      "LEFT JOIN PESSOAFINANCEIRO PC "
      "ON PC.CODIGOPESSOAFIN=CP.CODIGOCORRETOR ";
  select += report_common::JuncaoEnderecoEmpresa();

  // The office filter is always present; without pCodigoEscrit it filters on 0 and matches
  // nothing.
  std::string where = "where RB.CODIGOESCRIT=" + ValorParaSQL(Variant(FParCodigoEscrit), TFieldType::ftInteger);
  if (FParNumeroRecibo != 0)
    where += " AND RB.NUMERORECIBO=" + ValorParaSQL(Variant(FParNumeroRecibo), TFieldType::ftInteger);
  if (FParDataPgto != 0) where += " AND CPB.DATABAIXA=" + ValorParaSQL(Variant::FromDate(FParDataPgto));
  // pPeriodo selects a whole calendar month of emission dates. For example, 10/06/2025 gives
  // CP.DATAEMISSAO between 01/06/2025 and 30/06/2025, and DaysInMonth ends February on the 28th or
  // 29th.
  if (FParPeriodo != 0) {
    CivilDate d = DecodeDate(FParPeriodo);
    where += " AND CP.DATAEMISSAO BETWEEN " +
             ValorParaSQL(Variant::FromDate(EncodeDate(d.year, d.month, 1)), TFieldType::ftDate) + " AND " +
             ValorParaSQL(Variant::FromDate(EncodeDate(d.year, d.month, DaysInMonth(d.year, d.month))),
                          TFieldType::ftDate);
  }
  if (!FParCodigoPessoaFinAngIncl.empty())
    (where += " ") += FilterInterval({"PANG.CODIGOPESSOAFIN"}, FParCodigoPessoaFinAngIncl, {itInteger}, true, 0);
  // The EXISTS is correlated on the row's own property, so only rows whose property has a matching
  // owner remain; a sale without properties never matches.
  if (!FParCodigoPessoaFinProprIncl.empty()) {
    where +=
        " "
        "AND EXISTS (SELECT 1 "
        "FROM IMOVELPESSOA IP "
        "WHERE IP.CODIGOESCRIT=V.CODIGOESCRIT "
        "AND IP.CODIGOIMOVEL=VI.CODIGOIMOVEL ";
    where += FilterInterval({"IP.CODIGOPESSOAFIN"}, FParCodigoPessoaFinProprIncl, {itInteger}, true, 0);
    where += ")";
  }
  // This tests VI.CODIGOIMOVEL, so the row of a sale without properties drops out under any
  // property filter.
  if (!FParCodigoImovelIncl.empty())
    (where += " ") += FilterInterval({"VI.CODIGOIMOVEL"}, FParCodigoImovelIncl, {itInteger}, true, 0);
  // The IN list holds only the integers LerListaRecibos produced. It is joined by AND with
  // pNumeroRecibo, so the two set to different receipts give no rows.
  if (!FRecibosImprimir.empty()) {
    std::string lista;
    for (int recibo : FRecibosImprimir) Add(lista, ValorParaSQL(Variant(recibo), TFieldType::ftInteger), ",");
    where += " AND RB.NUMERORECIBO IN (" + lista + ") ";
  }

  // The full identity of a row: a block is one settlement of one installment.
  const std::string order =
      " ORDER BY RB.NUMERORECIBO ,V.CODIGOVENDA, CP.CODIGOCOMISSAOPAG, CPB.CODIGOBAIXA, VI.CODIGOIMOVEL ";
  // The receipt comes first in the sort so each receipt's rows are contiguous, and sale,
  // installment and settlement follow the block key, so a block's property rows stay together.
  return select + where + order;
}

void TRptCommissionPaymentReceipts::AbrirConsulta() {
  // FCds owns the result and FMapperRel points into it, so Rel() is usable only after this call
  // and while FCds lives.
  FCds = ExecutarSQL(MontarSQL());
  FMapperRel = &FCds->Mapper<TMapperRel>();
}

// The dataset stands on the first row of the first receipt.
void TRptCommissionPaymentReceipts::ImprimirRecibos() {
  FListaObservacao.clear();
  // The agency header values are published once, from the first row of the whole run.
  report_common::PublicarEmpresaRecibo(Report, *FCds);

  report_common::TPassosRecibo passos;
  // Both keys are built from columns the query sorts by, so a change of key always falls on a
  // sorted boundary.
  passos.chave_recibo = [this] { return IntToStr(Rel().NUMERORECIBO.AsInteger()); };
  passos.chave_bloco = [this] {
    return report_common::Chave({Rel().CODIGOVENDA.AsString(), Rel().CODIGOCOMISSAOPAG.AsString(),
                                 Rel().CODIGOBAIXA.AsString()});
  };
  passos.abrir_recibo = [this] {
    // The reset keeps one receipt's total, block count and observations from carrying into the
    // next.
    FTotal = 0;
    FQtdeEventosRecibos = 0;
    FListaObservacao.clear();
    ImprimirCabecalhoRecibo();
  };
  passos.abrir_bloco = [this] {
    // A block counts once towards the fillers, however many property lines it prints.
    ++FQtdeEventosRecibos;
    ImprimirPagamento();
    ImprimirAcrescimos();
    // A block adds payment + interest + fine - discount. For receipt 501 that is 1000 + 10 + 20 -
    // 50 = 980, plus 500 from its second block, giving 1480.
    FTotal += Rel().VALORBAIXA.AsFloat() + Rel().VALORJURO.AsFloat() + Rel().VALORMULTA.AsFloat() -
              Rel().VALORDESCONTO.AsFloat();
    const std::string observacao = Trim(Rel().OBSERVBAIXA.AsString());
    // Only a non-blank observation is kept, though it is appended untrimmed, and Add separates
    // entries with " | ".
    if (!observacao.empty()) Add(FListaObservacao, Rel().OBSERVBAIXA.AsString(), " | ");
  };
  passos.linha = [this] { ImprimirImovel(); };
  passos.fechar_recibo = [this] { ImprimirRodapeRecibo(); };
  report_common::PercorrerRecibos(*FCds, *this, passos);
}

void TRptCommissionPaymentReceipts::ImprimirCabecalhoRecibo() {
  TnpqPowerParam* params = Report->GetParams();
  // The header section prints before pRecibo_ and the agent line are set; those go out with
  // section 8.
  RepPrintSection(kCabecalho);
  params->SetValues("pRecibo_", Rel().NUMERORECIBO.AsString());
  // The agent code is padded to four digits, so 50 gives "0050"; a commission without agent shows
  // "0000 - " in the tests.
  std::string angariador =
      FormatFloat("0000", Rel().CODIGOPESSOAFINANGARIADOR.AsInteger()) + " - " + Rel().NOMEANGARIADOR.AsString();
  // The broker part is added only for a code above zero; a zero broker code leaves the agent
  // alone.
  if (Rel().CODIGOCORRETOR.AsInteger() > 0)
    angariador += "  |  Corretor: " + FormatFloat("0000", Rel().CODIGOCORRETOR.AsInteger()) + " - " +
                  Rel().NOMECORRETOR.AsString();
  params->SetValues("pNomeAngariador", angariador);
  RepPrintSection(kAngariador);
}

void TRptCommissionPaymentReceipts::ImprimirEvento(const std::string& evento, const std::string& valor,
                                                   const std::string& parentese) {
  TnpqPowerParam* params = Report->GetParams();
  // Every printed line goes through section 9, and the three values are set before the print so it
  // carries them.
  params->SetValues("pEventos", evento);
  params->SetValues("pVlrEventos", valor);
  params->SetValues("pParentese", parentese);
  RepPrintSection(kEvento);
}

void TRptCommissionPaymentReceipts::ImprimirPagamento() {
  ImprimirEvento("Pagamento de Comissão conforme Venda Nº " + Rel().CODIGOVENDA.AsString() + ", Parcela " +
                     Rel().CODIGOCOMISSAOPAG.AsString(),
                 FormatFloat(kFormatoValor, Rel().VALORBAIXA.AsFloat()), "");
}

// Discount, interest and fine of the settlement, each when above zero; the
// discount is taken off, so its value stands in parentheses.
void TRptCommissionPaymentReceipts::ImprimirAcrescimos() {
  struct Acrescimo {
    const char* nome;
    double valor;
    bool subtrai;
  };
  const Acrescimo acrescimos[] = {{"Descontos", Rel().VALORDESCONTO.AsFloat(), true},
                                  {"Juros", Rel().VALORJURO.AsFloat(), false},
                                  {"Multas", Rel().VALORMULTA.AsFloat(), false}};
  for (const Acrescimo& a : acrescimos) {
    // Zero and negative amounts print no line, so a settlement without charges shows its payment
    // line alone.
    if (!(a.valor > 0)) continue;
    // A discount of 50 prints "(50,00" as its value with ")" in pParentese, so the parenthesis
    // closes in its own field.
    if (a.subtrai)
      ImprimirEvento(std::string("(-) ") + a.nome, std::string("(").append(FormatFloat(kFormatoValor, a.valor)), ")");
    else
      ImprimirEvento(std::string("(+) ") + a.nome, FormatFloat(kFormatoValor, a.valor), "");
  }
}

// One line per property of the block's sale; a sale without properties has none.
void TRptCommissionPaymentReceipts::ImprimirImovel() {
  // A null property code means the row carries no property, as for a sale without any; that row
  // prints nothing here.
  if (Rel().CODIGOIMOVEL.IsNull()) return;
  // An empty complement or structure adds nothing, so a property without type or extras prints "
  // Imóvel 101 - ".
  std::string imovel = "    Imóvel " + Rel().CODIGOIMOVEL.AsString() + " - " + Rel().DSTPIMOVEL.AsString() +
                       TemDados(". Compl. ", Rel().COMPLIMOVEL.AsString(), "") +
                       TemDados(". Estru. ", Rel().DESCRESTRUTURA.AsString(), "");
  // The owner is added only for a code above zero.
  if (Rel().CODIGOPESSOAFINPROPR.AsInteger() > 0)
    imovel += ". Prop. " + Rel().CODIGOPESSOAFINPROPR.AsString() + " " + Rel().NOMEPROPR.AsString();
  ImprimirEvento(imovel, "", "");
}

// The dataset stands on the receipt's last row.
void TRptCommissionPaymentReceipts::ImprimirRodapeRecibo() {
  TnpqPowerParam* params = Report->GetParams();
  // Observations count as one block more, so fewer fillers precede the observation line: two
  // blocks with observations get seven fillers, the same as three blocks.
  const bool temObservacao = !Trim(FListaObservacao).empty();
  if (temObservacao) ++FQtdeEventosRecibos;
  // The tests expect ten minus the count, never below one: a count of 1 gives 9, and counts of 10
  // or 12 give 1.
  for (int i = report_common::LinhasEmBranco(FQtdeEventosRecibos); i > 0; --i) RepPrintSection(kLinhaEmBranco);
  if (temObservacao) {
    params->SetValues("pObservacao", "Observações: " + FListaObservacao);
    RepPrintSection(kObservacao);
  }
  params->SetValues("pTotal", FormatFloat(kFormatoValor, FTotal));
  RepPrintSection(kTotal);

  // City, state and date come from the receipt's last row, so the date is that of its last
  // settlement in sort order.
  params->SetValues("pCidadeImobiliaria", Rel().NOMEMUNICIPIO.AsString());
  params->SetValues("pUFImobiliaria", Rel().SIGLAESTADO.AsString());
  params->SetValues("pDataPagamento", FormatDateTime("dd/MM/yyyy", Rel().DATABAIXA.AsDateTime()));
  std::string assina = Rel().NOMEANGARIADOR.AsString();
  if (Rel().CODIGOCORRETOR.AsInteger() > 0) assina += " / Corretor: " + Rel().NOMECORRETOR.AsString();
  params->SetValues("pAngariador_", assina);
  RepPrintSection(kAssinatura);
  FListaObservacao.clear();
}

}  // namespace rpt_commission_payment_receipts

REGISTER_REPORT_CLASS(rpt_commission_payment_receipts::TRptCommissionPaymentReceipts);
