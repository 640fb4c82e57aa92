/*
 * Prints, per development, a line for each property within each sale of one office, spreading the
 * sale's settlements over up to twelve month columns plus a previous balance, a total and the
 * share of the property's sale value received, then a development total and a two-column summary
 * of the properties or buyers shown. ImprimirInterno checks the parameters, opens the receipts and
 * development queries, splits each sale's monthly receipts among its properties into FRateios and
 * lays out the columns. It then walks the receipts cursor: a change of development closes the
 * previous one and publishes the next header, and ImprimirLinhaImovel consumes each line's rows.
 * The development totals, the month totals and the summary list are members that
 * ZerarTotaisEmpreendimento clears after each development.
 */
#include "installments/RptReceivedByProperty/RptReceivedByProperty.h"

#include <algorithm>
#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_received_by_property {

using namespace host;

namespace {

// Layout section numbers: property line, development total, summary title and summary line.
constexpr int kLinhaImovel = 8;
constexpr int kTotalEmpreendimento = 9;
constexpr int kTituloResumo = 10;
constexpr int kLinhaResumo = 11;

// Month columns in the layout, and also the longest period allowed in months.
constexpr int kMeses = 12;

// Column positions are worked out in the layout's units of a quarter millimetre.
constexpr double kMmPorUnidade = 0.25;
// Column 1 starts at 204 units (51 mm) and each next column sits 60 units (15 mm) further on,
// which is where the columns stay when the period fills all twelve.
constexpr int kPrimeiraColuna = 204;
constexpr int kLarguraColuna = 60;

// Money prints with two decimals and a thousands separator; areas print with four decimals.
const char* const kFormatoValor = "#,##0.00";
const char* const kFormatoArea = "#,####0.0000";

std::string Valor(double v) { return FormatFloat(kFormatoValor, v); }

// The same day n months later, clamped to the end of a shorter month.
TDateTime SomarMeses(TDateTime data, int meses) {
  CivilDate d = DecodeDate(data);
  // Works on a month index of year*12+month-1. For example, 31/01/2026 plus 1 gives index
  // 2026*12+1, which is February 2026, clamped to day 28. A negative count goes back across years:
  // 15/01/2026 minus 1 gives December 2025.
  int indice = d.year * 12 + (d.month - 1) + meses;
  int ano = indice / 12, mes = indice % 12 + 1;
  return EncodeDate(ano, mes, std::min(d.day, DaysInMonth(ano, mes)));
}

TDateTime PrimeiroDiaDoMes(TDateTime data) {
  CivilDate d = DecodeDate(data);
  return EncodeDate(d.year, d.month, 1);
}

// Whole-day serial of a date, so a competence used as a map key ignores any time part.
int Dia(TDateTime data) { return static_cast<int>(std::floor(data)); }

}  // namespace

std::string TRptReceivedByProperty::Versao() { return "[versao: 1.0.0.0]"; }

// Only the property lines are striped.
std::vector<int> TRptReceivedByProperty::CriarListaSectionsParaZebrar() { return {kLinhaImovel}; }

// The report has no form rules, so the three parameter events do nothing.
void TRptReceivedByProperty::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptReceivedByProperty::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptReceivedByProperty::DoParamExit(TObject*, TnpqParamItem*) {}

// ---- the run ----

void TRptReceivedByProperty::ImprimirInterno() {
  LerParametros();
  DestruirAoSair destruir{FCdsImovelCliente, FCdsRecebimento, FCdsEmpreendimento};
  AbrirConsultas();
  FLstTotaisCompetencia.clear();
  // Created before ZerarTotaisEmpreendimento, which empties this list at the start of the walk.
  CriarCdsImovelCliente();
  // With no receipt, nothing is published or printed.
  if (FCdsRecebimento->IsEmpty()) return;

  // The shares must exist before any line reads them through Rateio.
  CalcularRateios();
  PublicarEmpresa();
  Publicar("pTituloColunaDetalhar", TituloColunaDetalhar());
  PublicarMeses();
  // The column positions depend on FQtdMesesSelecao from LerParametros.
  AjustarColunas();
  const int total = FCdsRecebimento->RecordCount();
  // The query turns a missing development into 0, so -1 matches no row and the first row publishes
  // its header. The total printed at that moment is empty, because FEmpreendComLinhas is still
  // false.
  FOldCodigoEmpreend = -1;
  FLinhasLidas = 0;
  ZerarTotaisEmpreendimento();
  FCdsRecebimento->First();
  // There is no Next here: ImprimirLinhaImovel moves past every row of its line, always at least
  // one, so each pass advances.
  while (!FCdsRecebimento->Eof()) {
    if (Recebimento().CODIGOEMPREEND.AsInteger() != FOldCodigoEmpreend) {
      ImprimirTotalEmpreendimento();
      RepEndOfPage(true);
      PublicarEmpreendimento();
    }
    FOldCodigoEmpreend = Recebimento().CODIGOEMPREEND.AsInteger();
    FLinhasLidas += ImprimirLinhaImovel();
    Report->CSLShowProgress(FLinhasLidas, total);
  }
  // Closes the last development.
  ImprimirTotalEmpreendimento();
}

void TRptReceivedByProperty::LerParametros() {
  TnpqPowerParam* params = Report->GetParams();
  // Time parts are dropped, so the window compares whole days.
  FDataInicial = DateOf(params->Param("pDataInicial")->GetAsDate());
  FDataFinal = DateOf(params->Param("pDataFinal")->GetAsDate());
  if (FDataInicial > FDataFinal)
    throw EnParam(params->Param("pDataFinal"), "A Data Final não pode ser anterior a Inicial, verifique!");
  // The months are whole months: a period starting on the 15th starts on the
  // first of that month, so every receipt of the month has its column.
  FDataInicial = PrimeiroDiaDoMes(FDataInicial);
  const CivilDate inicio = DecodeDate(FDataInicial), fim = DecodeDate(FDataFinal);
  // Months are counted inclusively. From 15/03/2026 to 10/02/2027, the start moves to 01/03/2026
  // and the count is (2027*12+2) − (2026*12+3) + 1 = 12, the most allowed; a final date of
  // 01/03/2027 gives 13 and is refused.
  FQtdMesesSelecao = (fim.year * 12 + fim.month) - (inicio.year * 12 + inicio.month) + 1;
  if (FQtdMesesSelecao > kMeses)
    throw EnParam(params->Param("pDataFinal"), "O período selecionado não pode ultrapassar 12 meses, verifique!");

  FCodigoEscrit = params->Param("pCodigoEscrit")->GetAsInteger();
  // Ranges are kept as trimmed text for FilterInterval.
  FCodigoTPImovel = Trim(RepParam("pCodigoTPImovel"));
  FCodigoImovel = Trim(RepParam("pCodigoImovel"));
  FCodigoEmpreend = Trim(RepParam("pCodigoEmpreend"));
  const int coluna = params->Param("pImprimirColuna")->GetAsInteger();
  // Only 0 and 1 are accepted; every check runs before any query.
  if (coluna != static_cast<int>(TnImprimirColuna::ipImovel) && coluna != static_cast<int>(TnImprimirColuna::ipCliente))
    throw EnParam(params->Param("pImprimirColuna"), "Coluna a detalhar inválida: use 0 (imóvel) ou 1 (cliente), verifique!");
  FImprimirColuna = static_cast<TnImprimirColuna>(coluna);
}

void TRptReceivedByProperty::AbrirConsultas() {
  // The development filter is kept apart because the development query uses it alone, so its
  // property counts ignore the property and type ranges.
  FFiltroEmpreend = FilterInterval({"IM.CODIGOEMPREEND"}, FCodigoEmpreend, {1}, true, 0, -1);
  FFiltroDados = FFiltroEmpreend + FilterInterval({"IM.CODIGOIMOVEL"}, FCodigoImovel, {1}, true, 0, -1) +
                 FilterInterval({"IM.CODIGOTPIMOVEL"}, FCodigoTPImovel, {1}, true, 0, -1);

  // Values are given in the order their names first appear in the statement: period start, the
  // month before it (the previous-balance competence), office, period end.
  FCdsRecebimento = ExecutarSQL(MontarSQLRecebimento(),
                                Variant::Array({Variant::FromDate(FDataInicial), Variant::FromDate(SomarMeses(FDataInicial, -1)),
                                                FCodigoEscrit, Variant::FromDate(FDataFinal)}));
  // A property sold twice gives a line per sale: the line is the property within its sale.
  FCdsRecebimento->SetIndexFieldNames("CODIGOEMPREEND;CODIGOIMOVEL;CODIGOVENDA;COMPETENCIA");
  FRecebimento = &FCdsRecebimento->Mapper<TnMapperRecebimento>();

  FCdsEmpreendimento = ExecutarSQL(MontarSQLEmpreendimento(), Variant::Array({FCodigoEscrit}));
  // Indexed by development for the SetRange in PublicarEmpreendimento.
  FCdsEmpreendimento->SetIndexFieldNames("CODIGOEMPREEND");
  FEmpreendimento = &FCdsEmpreendimento->Mapper<TnMapperEmpreendimento>();
}

// A plan without a paying person (or a sale without a plan) still has its
// receipts listed, under an empty buyer.
std::string TRptReceivedByProperty::MontarSQLRecebimento() const {
  // The inner select gives a row per settlement of the sale for each of its properties, since the
  // settlement join is on the sale alone. Its competence is the first day of the settlement's
  // month from the period start on; earlier settlements fall into the month before the period.
  // Grouping by property, sale and competence sums these into SaldoAnt (before the period) and
  // SaldoCompet (within it), so each row carries the whole sale's receipt for that month, which
  // CalcularRateios then divides.
  return "select distinct TAB.CODIGOEMPREEND, TAB.CODIGOVENDA, TAB.VALORTOTALVENDA, TAB.CODIGOIMOVEL, TAB.DescrImovel, "
         "TAB.VALORVENDAIMOVEL, TAB.CODIGOPESSOAFIN, TAB.NOMECOMPRADOR, TAB.COMPETENCIA, sum(case when TAB.DATABAIXA < "
         ":pDataInicial then coalesce(TAB.VALORBAIXA, 0) else 0 end) SaldoAnt, sum(case when TAB.DATABAIXA >= "
         ":pDataInicial then coalesce(TAB.VALORBAIXA, 0) else 0 end) SaldoCompet from ( select "
         "coalesce(IM.CODIGOEMPREEND, 0) CODIGOEMPREEND , VE.CODIGOVENDA , VE.VALORTOTALVENDA , VI.CODIGOIMOVEL , "
         "coalesce(ES.DESCRESTRUTURA, IM.COMPLEMENTO) DescrImovel , VI.VALORVENDA VALORVENDAIMOVEL , CA.CODIGOPESSOAFIN "
         ", PF.NOME NOMECOMPRADOR , case when BX.DATABAIXA >= :pDataInicial then cast(extract(year from BX.DATABAIXA) || "
         "'-' || extract(month from BX.DATABAIXA) || '-1' as date) else cast(:pMesAntDataInicial as date) end "
         "COMPETENCIA, BX.DATABAIXA, BX.VALORBAIXA from VENDA VE join VENDAIMOVEL VI on VI.CODIGOESCRIT = "
         "VE.CODIGOESCRIT and VI.CODIGOVENDA = VE.CODIGOVENDA join IMOVEL IM on IM.CODIGOESCRIT = VE.CODIGOESCRIT and "
         "IM.CODIGOIMOVEL = VI.CODIGOIMOVEL left join EMPREENDIMENTOESTRUTURA ES on ES.CODIGOESCRIT = VE.CODIGOESCRIT "
         "and ES.CODIGOEMPREEND = IM.CODIGOEMPREEND and ES.CODIGOIMOVEL = IM.CODIGOIMOVEL left join "
         "VENDAPARCELARECEBERCAB CA on CA.CODIGOESCRIT = VE.CODIGOESCRIT and CA.CODIGOVENDA = VE.CODIGOVENDA left join "
         "PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CA.CODIGOPESSOAFIN join VENDAPARCELARECEBERBAIXA BX on "
         "BX.CODIGOESCRIT = VE.CODIGOESCRIT and BX.CODIGOVENDA = VE.CODIGOVENDA where IM.CODIGOESCRIT = :pCODIGOESCRIT "
         "and VE.DATACANCELAMENTO is null and BX.DATABAIXA <= :pDataFinal " +
         FFiltroDados + ") TAB " + "group by TAB.CODIGOEMPREEND, " + "TAB.CODIGOVENDA, " + "TAB.VALORTOTALVENDA, " +
         "TAB.CODIGOIMOVEL, " + "TAB.DescrImovel, " + "TAB.VALORVENDAIMOVEL, " + "TAB.CODIGOPESSOAFIN, " +
         "TAB.NOMECOMPRADOR, " + "TAB.COMPETENCIA " + "order by " + "TAB.CODIGOEMPREEND, " + "TAB.VALORTOTALVENDA, " +
         "TAB.CODIGOIMOVEL";
}

// A development still gets its header when its office has no person row, its
// total areas are not recorded or a property has no type.
std::string TRptReceivedByProperty::MontarSQLEmpreendimento() const {
  // Gives one row per development and property type, with the number of properties. Only the
  // development range filters it, so the count covers the whole development.
  return "select EP.CODIGOEMPREEND , EP.NOMEEMPRE , ES.TOTALMQUADRADO , ES.TOTALMQUADRADOUTIL , IM.CODIGOTPIMOVEL , "
         "TP.DSTPIMOVEL , COUNT(*) QUANTIDADE from EMPREENDIMENTO EP left join PESSOAFINANCEIRO PF on "
         "PF.CODIGOPESSOAFIN = EP.CODIGOESCRIT join IMOVEL IM on IM.CODIGOESCRIT = EP.CODIGOESCRIT and "
         "IM.CODIGOEMPREEND = EP.CODIGOEMPREEND left join TPIMOVEL TP on TP.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL left "
         "join EMPREENDIMENTOESTRUTURA ES on ES.CODIGOESCRIT = IM.CODIGOESCRIT and ES.CODIGOEMPREEND = "
         "IM.CODIGOEMPREEND and ES.CLASSIFESTRUTURA = '1' where EP.CODIGOESCRIT = :pCODIGOESCRIT " +
         FFiltroEmpreend + "group by  EP.CODIGOEMPREEND " + ", EP.NOMEEMPRE " + ", ES.TOTALMQUADRADO " +
         ", ES.TOTALMQUADRADOUTIL " + ", IM.CODIGOTPIMOVEL " + ", TP.DSTPIMOVEL " + "order by EP.CODIGOEMPREEND ";
}

void TRptReceivedByProperty::CriarCdsImovelCliente() {
  // Built fresh each run and indexed by Codigo, so FindKey finds a code already listed and the
  // summary reads in code order.
  FCdsImovelCliente = std::make_unique<TnClientDataSet>();
  FCdsImovelCliente->AddFieldDef("Codigo", TFieldType::ftInteger);
  FCdsImovelCliente->AddFieldDef("Descricao", TFieldType::ftString, 100);
  FCdsImovelCliente->CreateDataSet();
  FCdsImovelCliente->SetIndexFieldNames("Codigo");
}

// ---- shares ----

// The property's share of its sale in percent; 0 when either value is 0.
double TRptReceivedByProperty::Percentual() const {
  const double venda = FRecebimento->VALORTOTALVENDA.AsFloat();
  const double imovel = FRecebimento->VALORVENDAIMOVEL.AsFloat();
  // For example, a property of 40.000,00 in a 100.000,00 sale gives 40.
  return venda == 0 || imovel == 0 ? 0 : imovel * 100 / venda;
}

// Every property but the sale's last gets its share of the month rounded to
// the cent; the last gets the share of all the printed properties together
// less what the others got, so the month adds up exactly. The previous
// balance (the month before the period) is shared the same way.
void TRptReceivedByProperty::CalcularRateios() {
  // One entry per sale and competence: the sale's receipt, the summed shares of its listed
  // properties, what has been handed out so far, and the highest property code, which takes the
  // remainder.
  struct TMesVenda {
    double recebido = 0, percentual = 0, distribuido = 0;
    int ultimoImovel = 0;
  };
  std::map<std::pair<int, int>, TMesVenda> meses;
  auto recebido = [&] {
    return FRecebimento->COMPETENCIA.AsDateTime() < FDataInicial ? FRecebimento->SALDOANT.AsFloat()
                                                                  : FRecebimento->SALDOCOMPET.AsFloat();
  };
  for (FCdsRecebimento->First(); !FCdsRecebimento->Eof(); FCdsRecebimento->Next()) {
    TMesVenda& mes = meses[{FRecebimento->CODIGOVENDA.AsInteger(), Dia(FRecebimento->COMPETENCIA.AsDateTime())}];
    // Assigned, not added: each property row of a sale month carries the same sale-wide sum, so
    // any one row's value is the month's receipt.
    mes.recebido = recebido();
    // Summed over the sale's rows present, so the month's split covers only the listed properties'
    // shares.
    mes.percentual += Percentual();
    mes.ultimoImovel = std::max(mes.ultimoImovel, FRecebimento->CODIGOIMOVEL.AsInteger());
  }
  FRateios.clear();
  for (FCdsRecebimento->First(); !FCdsRecebimento->Eof(); FCdsRecebimento->Next()) {
    const int venda = FRecebimento->CODIGOVENDA.AsInteger(), imovel = FRecebimento->CODIGOIMOVEL.AsInteger();
    const int dia = Dia(FRecebimento->COMPETENCIA.AsDateTime());
    TMesVenda& mes = meses[{venda, dia}];
    // The last property is skipped here; it gets the remainder below.
    if (imovel == mes.ultimoImovel) continue;
    const double parte = RoundValor(mes.recebido * Percentual() / 100, 2);
    FRateios[{venda, imovel, dia}] = parte;
    mes.distribuido += parte;
  }
  for (const auto& [chave, mes] : meses)
    FRateios[{chave.first, mes.ultimoImovel, chave.second}] = RoundValor(mes.recebido * mes.percentual / 100, 2) - mes.distribuido;
}

double TRptReceivedByProperty::Rateio() const {
  // Returns 0 for a row with no entry.
  auto it = FRateios.find({FRecebimento->CODIGOVENDA.AsInteger(), FRecebimento->CODIGOIMOVEL.AsInteger(),
                           Dia(FRecebimento->COMPETENCIA.AsDateTime())});
  return it == FRateios.end() ? 0 : it->second;
}

// ---- header and columns ----

void TRptReceivedByProperty::PublicarEmpresa() {
  // The office's name and federal registration are read from the financial person whose code
  // equals the office code.
  const Variant empresa = TnDMSQLDataSet::PegarValorCampo("PESSOAFINANCEIRO", "NOME,INSCFEDERAL",
                                                          "CODIGOPESSOAFIN = " + ValorParaSQL(Variant(FCodigoEscrit)));
  Publicar("pNomeEscrit", VarToStrDef(empresa[0], ""));
  Publicar("pInscFedEscrit", VarToStrDef(empresa[1], ""));
}

// Month i of the period, counted from 1; Mes(1) is the first day of the starting month.
TDateTime TRptReceivedByProperty::Mes(int i) const { return SomarMeses(FDataInicial, i - 1); }

void TRptReceivedByProperty::PublicarMeses() {
  // C1–C12 take the capitalised month names; columns past the period stay blank.
  for (int i = 1; i <= kMeses; ++i)
    Publicar(std::string("C").append(std::to_string(i)), i <= FQtdMesesSelecao ? CapitalizeCaption(FormatDateTime("mmmm", Mes(i))) : "");
}

void TRptReceivedByProperty::AjustarColunas() {
  PosicionarColunas();
  // A full year keeps the fixed positions.
  if (FQtdMesesSelecao >= kMeses) return;
  // The period's months share the room up to the total column evenly.
  const int largura = (Posicao("etqTituloTotalImovel") - Posicao("etqR1")) / (FQtdMesesSelecao + 1);
  int posicao = Posicao("etqC1");
  for (int coluna = 1; coluna <= FQtdMesesSelecao; ++coluna) {
    PosicionarColuna(coluna, posicao + largura);
    posicao += largura;
  }
}

void TRptReceivedByProperty::PosicionarColunas() {
  for (int coluna = 1; coluna <= kMeses; ++coluna) PosicionarColuna(coluna, kPrimeiraColuna + kLarguraColuna * (coluna - 1));
}

void TRptReceivedByProperty::PosicionarColuna(int coluna, int posicao) {
  // A column's head, value and total labels move together, converted from units to millimetres.
  for (const char* prefixo : {"etqC", "etqR", "etqT"})
    Report->LabelByName(prefixo + std::to_string(coluna)).SetLeft(posicao * kMmPorUnidade);
}

int TRptReceivedByProperty::Posicao(const std::string& etiqueta) {
  // Gives the label's position back in units, rounded to the nearest unit.
  return static_cast<int>(std::lround(Report->LabelByName(etiqueta).Left() / kMmPorUnidade));
}

void TRptReceivedByProperty::PublicarEmpreendimento() {
  const Variant codigo = Recebimento().CODIGOEMPREEND.AsInteger();
  // Limits the dataset to the current row's development.
  FCdsEmpreendimento->SetRange({codigo}, {codigo});
  // A development the query did not return gets blank header fields.
  if (FCdsEmpreendimento->IsEmpty()) {
    for (const char* chave : {"pDescrEmpreend", "pMetroQuadrado", "pMetroQuadradoUtil", "pDescrQtdTipoImovel"}) Publicar(chave, "");
  } else {
    FCdsEmpreendimento->First();
    // Name and areas come from the first row; the areas come from the structure join and repeat on
    // each type row.
    Publicar("pDescrEmpreend", FEmpreendimento->CODIGOEMPREEND.AsString() + " - " + FEmpreendimento->NOMEEMPRE.AsString());
    Publicar("pMetroQuadrado", FormatFloat(kFormatoArea, FEmpreendimento->TOTALMQUADRADO.AsFloat()));
    Publicar("pMetroQuadradoUtil", FormatFloat(kFormatoArea, FEmpreendimento->TOTALMQUADRADOUTIL.AsFloat()));
    std::string tipos;
    // One count and type per row, joined by Add with a space, such as "3 Apartamento 1 Sala".
    for (; !FCdsEmpreendimento->Eof(); FCdsEmpreendimento->Next())
      Add(tipos, FEmpreendimento->QUANTIDADE.AsString() + " " + FEmpreendimento->DSTPIMOVEL.AsString(), " ", false);
    Publicar("pDescrQtdTipoImovel", tipos);
  }
  // The range is lifted so the next development's SetRange starts from the whole dataset.
  FCdsEmpreendimento->CancelRange();
}

// ---- lines ----

TRptReceivedByProperty::TChaveLinha TRptReceivedByProperty::ChaveLinha() const {
  return {FRecebimento->CODIGOEMPREEND.AsInteger(), FRecebimento->CODIGOVENDA.AsInteger(),
          FRecebimento->CODIGOIMOVEL.AsInteger()};
}

// Prints the line of the current row's property within its sale and moves
// past its rows; returns how many rows it read.
int TRptReceivedByProperty::ImprimirLinhaImovel() {
  // The line's identity: the rows read until it changes belong to this line.
  const TChaveLinha linha = ChaveLinha();
  const double valorVenda = Recebimento().VALORTOTALVENDA.AsFloat();
  const double valorImovel = Recebimento().VALORVENDAIMOVEL.AsFloat();
  FPercentImovelVenda = Percentual();
  Publicar("pValorVendaImovel", Valor(valorImovel));
  Publicar("pDescrColunaDetalhar", RegistrarColunaDetalhar());

  int lidas = 0;
  auto mesmaLinha = [&] { return !FCdsRecebimento->Eof() && ChaveLinha() == linha; };
  auto avancar = [&] {
    FCdsRecebimento->Next();
    ++lidas;
  };

  double anterior = 0;
  // Thanks to the index, a previous-balance row, if there is one, comes first in the line; its
  // share goes to R14 and counts in the line total.
  if (Recebimento().COMPETENCIA.AsDateTime() < FDataInicial) {
    anterior = Rateio();
    avancar();
  }
  // Rounded running previous-balance total, used for the development's R14.
  FTotalReceitaAcum = RoundValor(FTotalReceitaAcum + anterior, 2);
  Publicar("R14", Valor(anterior));

  double total = anterior;
  for (int i = 1; i <= kMeses; ++i) {
    const std::string chave = std::string("R").append(std::to_string(i));
    if (i > FQtdMesesSelecao) {
      Publicar(chave, "");
    } else if (mesmaLinha() && Recebimento().COMPETENCIA.AsDateTime() == Mes(i)) {
      const double v = Rateio();
      total = RoundValor(total + v, 2);
      Publicar(chave, Valor(v));
      // Keyed by calendar month: the period spans at most twelve months, so no two of its columns
      // share a month number.
      AcumularTotalCompetencia(DecodeDate(Mes(i)).month, v);
      avancar();
    } else {
      Publicar(chave, Valor(0));
    }
  }
  // Every competence lies in the period or before it; nothing is left over.
  while (mesmaLinha()) avancar();

  // The development's R13, summed without rounding.
  FTotalCustoEmpreend += total;
  Publicar("R13", Valor(total));
  // Share of the property's sale value received so far; for example, 25.000,00 of 100.000,00
  // prints 25,00. It is blank when either value is 0.
  Publicar("R15", valorVenda == 0 || valorImovel == 0 ? "" : Valor(RoundValor(total * 100 / valorImovel, 2)));
  RepPrintSection(kLinhaImovel);
  // Lets the development's total and summary print.
  FEmpreendComLinhas = true;
  return lidas;
}

// The code shown in the detail column, kept for the summary. A sale whose
// plan names no paying person shows no buyer.
std::string TRptReceivedByProperty::RegistrarColunaDetalhar() {
  // In client mode the code is the buyer's; otherwise it is the property's.
  const bool cliente = FImprimirColuna == TnImprimirColuna::ipCliente;
  if (cliente && Recebimento().CODIGOPESSOAFIN.IsNull()) return "";
  const int codigo = cliente ? Recebimento().CODIGOPESSOAFIN.AsInteger() : Recebimento().CODIGOIMOVEL.AsInteger();
  const std::string descricao = cliente ? Recebimento().NOMECOMPRADOR.AsString() : Recebimento().DESCRIMOVEL.AsString();
  // Each code enters once, so a property in two sales, or a buyer of several properties, is listed
  // once in the summary.
  if (!FCdsImovelCliente->FindKey({codigo})) {
    FCdsImovelCliente->Append();
    FCdsImovelCliente->FieldByName("Codigo").SetAsInteger(codigo);
    FCdsImovelCliente->FieldByName("Descricao").SetAsString(descricao);
    FCdsImovelCliente->Post();
  }
  return std::to_string(codigo);
}

void TRptReceivedByProperty::AcumularTotalCompetencia(int mes, double valor) {
  // Accumulates across the development's lines; the map key is the month number as text.
  TRecordTotalCompetencia& total = FLstTotaisCompetencia[std::to_string(mes)];
  total.Competencia = mes;
  total.ValorTotal += valor;
}

void TRptReceivedByProperty::ImprimirTotalEmpreendimento() {
  // A development with no printed line prints neither total nor summary; the totals are cleared
  // either way.
  if (FEmpreendComLinhas) {
    Publicar("R14", Valor(FTotalReceitaAcum));
    for (int i = 1; i <= kMeses; ++i) {
      // Looked up by month number, matching AcumularTotalCompetencia's key.
      auto it = FLstTotaisCompetencia.find(std::to_string(DecodeDate(Mes(i)).month));
      Publicar(std::string("R").append(std::to_string(i)),
               i > FQtdMesesSelecao ? "" : Valor(it == FLstTotaisCompetencia.end() ? 0 : it->second.ValorTotal));
    }
    Publicar("R13", Valor(FTotalCustoEmpreend));
    // A percentage of what the development received would weigh nothing against one sale value.
    Publicar("R15", "");
    RepPrintSection(kTotalEmpreendimento);
    // The summary follows the total and lists the codes registered for this development.
    ImprimirResumo();
  }
  ZerarTotaisEmpreendimento();
}

void TRptReceivedByProperty::ImprimirResumo() {
  Publicar("pTituloResumo", TituloResumo());
  RepPrintSection(kTituloResumo);
  TnMapperImovelCliente& entrada = FCdsImovelCliente->Mapper<TnMapperImovelCliente>();
  auto texto = [&] { return entrada.Codigo.AsString() + " - " + entrada.Descricao.AsString(); };
  // Two entries per printed line: the loop's entry goes left and the next one right, and the for's
  // Next steps past both. Worked example: five entries print (1,2), (3,4), (5, blank).
  for (FCdsImovelCliente->First(); !FCdsImovelCliente->Eof(); FCdsImovelCliente->Next()) {
    Publicar("pDescrResumoCol1", texto());
    // RecNo equal to RecordCount marks the last entry, which has no partner.
    if (FCdsImovelCliente->RecNo() == FCdsImovelCliente->RecordCount()) {
      Publicar("pDescrResumoCol2", "");
    } else {
      FCdsImovelCliente->Next();
      Publicar("pDescrResumoCol2", texto());
    }
    RepPrintSection(kLinhaResumo);
  }
}

// Called once before the walk and after each development's total; it also empties the summary
// list.
void TRptReceivedByProperty::ZerarTotaisEmpreendimento() {
  FTotalCustoEmpreend = 0;
  FTotalReceitaAcum = 0;
  FCdsImovelCliente->EmptyDataSet();
  FLstTotaisCompetencia.clear();
  FEmpreendComLinhas = false;
}

std::string TRptReceivedByProperty::TituloColunaDetalhar() const {
  return FImprimirColuna == TnImprimirColuna::ipCliente ? "Clie." : "Imóv.";
}

std::string TRptReceivedByProperty::TituloResumo() const {
  return FImprimirColuna == TnImprimirColuna::ipCliente ? "Clientes" : "Imóveis";
}

void TRptReceivedByProperty::Publicar(const std::string& key, const std::string& text) {
  // Published values are report parameters that the layout reads by key.
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_received_by_property

// Registers the class with the host under which it is loaded as a report.
REGISTER_REPORT_CLASS(rpt_received_by_property::TRptReceivedByProperty);
