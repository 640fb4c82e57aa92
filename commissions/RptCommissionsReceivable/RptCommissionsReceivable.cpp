/*
 * Builds and prints the commissions receivable report. It reads and checks the parameters, then
 * builds one SQL query whose rows come already ordered by company, group key, installment and
 * property, and walks those rows once. On each row it publishes the company header and feeds the
 * group break, which calls back here to print group heads and group totals. The first row of an
 * installment prints its line and adds to the sums, and every row prints a property line. Column
 * headings print from the section hook set in DepoisConfigurar, after each section 1.
 */
#include "commissions/RptCommissionsReceivable/RptCommissionsReceivable.h"

#include "common/PropertyDescription.h"
#include "frame/nrwBaseDllReg.h"
#include "host/report/params.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_commissions_receivable {

using namespace host;

namespace {

// Values of pTipoQuebra; LerParametros refuses any other number before a query is built.
constexpr int kPorPessoa = 0;
constexpr int kPorVencimento = 1;

// Layout section numbers; the tests check these same numbers in the printed sequence, with 8 and
// 10 being the column headings of each grouping.
constexpr int kColunasPessoa = 8;
constexpr int kParcelaPessoa = 9;
constexpr int kColunasVencimento = 10;
constexpr int kParcelaVencimento = 11;
constexpr int kImovel = 12;
constexpr int kGrupoPessoa = 13;
constexpr int kGrupoVencimento = 14;
constexpr int kTotalGrupo = 15;
constexpr int kTotalPeriodo = 16;

// Codes are padded to four digits, so 2 prints as "0002"; amounts get thousand separators and two
// decimals, and 1000 prints as "1.000,00" in the tests.
const char* const kFormatoCodigo = "0000";
const char* const kFormatoValor = "##,###,##0.00";

// The property's description comes as its parts, joined by the report.
const char* const kSelect[] = {
    " CAMPOQUEBRA ", ",EMP.NOME AS NOMEEMPRESA ", ",EMP.INSCFEDERAL AS INSCRFEDERALEMPRESA ", ",COM.CODIGOVENDA ",
    ",IMO.CODIGOIMOVEL ", ",TI.DSTPIMOVEL ", ",VE.DSTIPOLOGRADORO ", ",VE.NOMELOGRADORO ", ",IMO.NRENDERECO ",
    ",VE.COMPLEMENTO AS COMPLEND ", ",IMO.COMPLEMENTO AS COMPLIMO ", ",VE.NOMEBAIRRO ", ",VE.NOMEMUNICIPIO ",
    ",VE.SIGLAESTADO ", ",EP.NOMEEMPRE ", ",PRO.CODIGOPESSOAFIN AS CODIGOPROPRIETARIO ",
    ",PRO.NOME AS NOMEPROPRIETARIO ", ",PES.CODIGOPESSOAFIN CODIGOPESSOAPAG ", ",PES.NOME AS NOMEPESSOAPAG ",
    ",CAB.QTDPARCELA ", ",COM.CODIGOCOMISSAOREC CODIGOPARCELA ", ",COM.DATAVENCIMENTO ", ",COM.VALOR VALORPARCELA ",
    ",COM.SITUACAODOC ", ",COM.VALOR - COALESCE((SELECT SUM(BXA.VALORBAIXA) ", "FROM VENDACOMISSAORECEBERBAIXA BXA ",
    "WHERE BXA.CODIGOESCRIT = COM.CODIGOESCRIT ", "AND BXA.CODIGOVENDA = COM.CODIGOVENDA ",
    "AND BXA.CODIGOCOMISSAOREC = COM.CODIGOCOMISSAOREC), 0) AS SALDORECEBER ", "FROM VENDACOMISSAORECEBER COM ",
    "INNER JOIN VENDACOMISSAORECEBERCAB CAB ",
    "ON (CAB.CODIGOESCRIT = COM.CODIGOESCRIT AND CAB.CODIGOVENDA = COM.CODIGOVENDA) ", "INNER JOIN VENDA VEN ",
    "ON (VEN.CODIGOESCRIT = COM.CODIGOESCRIT AND VEN.CODIGOVENDA = COM.CODIGOVENDA) ", "JOIN VENDAIMOVEL VIM ",
    "ON VIM.CODIGOESCRIT = COM.CODIGOESCRIT AND VIM.CODIGOVENDA = COM.CODIGOVENDA ", "INNER JOIN IMOVEL IMO ",
    "ON (IMO.CODIGOESCRIT = VEN.CODIGOESCRIT AND IMO.CODIGOIMOVEL = VIM.CODIGOIMOVEL) ", "LEFT JOIN EMPREENDIMENTO EP ",
    "ON (EP.CODIGOESCRIT = IMO.CODIGOESCRIT AND EP.CODIGOEMPREEND = IMO.CODIGOEMPREEND) ", "LEFT JOIN TPIMOVEL TI ",
    "ON (TI.CODIGOTPIMOVEL = IMO.CODIGOTPIMOVEL) ", "LEFT JOIN VENDERECO VE ", "ON (VE.CODIGOENDERECO = IMO.CODIGOENDERECO) ",
    "LEFT JOIN IMOVELPESSOA IMP ", "ON (IMP.CODIGOESCRIT = IMO.CODIGOESCRIT ", "AND IMP.CODIGOIMOVEL = IMO.CODIGOIMOVEL ",
    "AND IMP.TIPOVINCULO = 1 AND IMP.RESPONSAVEL = 1) ", "LEFT join PessoaFinanceiro PRO ",
    "ON (PRO.CODIGOPESSOAFIN = IMP.CODIGOPESSOAFIN) ", "LEFT join PessoaFinanceiro EMP ",
    "ON (EMP.CODIGOPESSOAFIN = COM.CODIGOESCRIT) ", "LEFT join PessoaFinanceiro PES ",
    "ON (PES.CODIGOPESSOAFIN = CAB.CODIGOPESSOAFIN) ",
};

std::string Codigo(int codigo) { return FormatFloat(kFormatoCodigo, codigo); }
std::string Valor(double valor) { return FormatFloat(kFormatoValor, valor); }
std::string Data(TDateTime data) { return FormatDateTime("dd/mm/yyyy", data); }

}  // namespace

std::string TRptCommissionsReceivable::Versao() { return "[versao: 1.1.88.0]"; }

// The base list is computed and discarded; this report returns its own list, which leaves out the
// column headings (8, 10) and the period total (16).
std::vector<int> TRptCommissionsReceivable::CriarListaSectionsParaZebrar() {
  (void)TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {kParcelaPessoa, kParcelaVencimento, kImovel, kGrupoPessoa, kGrupoVencimento, kTotalGrupo};
}

void TRptCommissionsReceivable::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptCommissionsReceivable::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptCommissionsReceivable::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptCommissionsReceivable::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // Assigning the hook replaces any handler already set on OnPrintSection.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptCommissionsReceivable::ImprimirCabecalhoColunas(TObject*, int section) {
  // Only section 1 triggers the headings; in the tests every page starts with 1 followed by 8 or
  // 10, so the headings repeat on each new company page.
  if (section != 1) return;
  if (FParTipoQuebra == kPorPessoa) RepPrintSection(kColunasPessoa);
  else if (FParTipoQuebra == kPorVencimento) RepPrintSection(kColunasVencimento);
}

void TRptCommissionsReceivable::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

// Dates that fail to parse become 0, which PublicarTitulo and MontarSQL read as having no lower
// bound. Because this runs before AbrirConsulta, a refused grouping sends no statement.
void TRptCommissionsReceivable::LerParametros() {
  FParCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  FParDataInicial = StrToDateDef(RepParam("pDataInicial"), 0);
  FParDataFinal = StrToDateDef(RepParam("pDataFinal"), 0);
  FParCodigoPessoa = Trim(RepParam("pCodigoPessoaFin"));
  FParTipoQuebra = StrToInt(RepParam("pTipoQuebra"));
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));
  // An empty or non-numeric pTipoQuebra fails earlier, inside StrToInt, and the tests expect that
  // to end as a report error too.
  if (FParTipoQuebra != kPorPessoa && FParTipoQuebra != kPorVencimento)
    throw EnParam(Report->GetParams()->Param("pTipoQuebra"),
                  "Quebra inválida: informe 0 (pessoa pagadora) ou 1 (vencimento). Verifique!");
}

void TRptCommissionsReceivable::PublicarTitulo() {
  // An initial date of 0 (empty or unparsed) switches the title to the open-below form "Até
  // <final>".
  if (FParDataInicial > 0)
    Publicar("pTituloRelatorio",
             "Comissões a Receber Entre " + DateToStr(FParDataInicial) + " a " + DateToStr(FParDataFinal));
  else
    Publicar("pTituloRelatorio", "Comissões a Receber Até " + DateToStr(FParDataFinal));
}

std::string TRptCommissionsReceivable::CampoQuebra() const {
  // This expression is immediately followed by kSelect's first part " CAMPOQUEBRA ", which makes
  // it the aliased column that the group break compares as text.
  return FParTipoQuebra == kPorPessoa ? "PES.CODIGOPESSOAFIN" : "COM.DATAVENCIMENTO";
}

// After the group, the rows of one installment come together, then its
// properties and owners in a fixed order.
std::string TRptCommissionsReceivable::MontarOrdenacao() const {
  const std::string imovel = ",IMO.CODIGOIMOVEL,PRO.CODIGOPESSOAFIN";
  // The group break only sees changes between consecutive rows, so company must come first and the
  // group key second. By due date, the paying person orders installments that share a date.
  if (FParTipoQuebra == kPorPessoa)
    return "COM.CODIGOESCRIT,PES.CODIGOPESSOAFIN,COM.CODIGOVENDA,COM.CODIGOCOMISSAOREC" + imovel;
  return "COM.CODIGOESCRIT,COM.DATAVENCIMENTO,COM.CODIGOVENDA,COM.CODIGOCOMISSAOREC,PES.CODIGOPESSOAFIN" + imovel;
}

// Open installments and partly received ones, which still have a balance.
std::string TRptCommissionsReceivable::MontarSQL() const {
  // With grouping 0 this starts "SELECT COM.CODIGOESCRIT , PES.CODIGOPESSOAFIN CAMPOQUEBRA
  // ,EMP.NOME ...". The parts must be appended in array order because the joins and the balance
  // subquery are split across them.
  std::string sql = "SELECT COM.CODIGOESCRIT , " + CampoQuebra();
  for (const char* parte : kSelect) sql += parte;
  // Situations 1 and 2 go to FilterInterval as one ";"-separated list; in the tests an installment
  // with situation 3 is left out.
  const std::string situacoes =
      ValorParaSQL(Variant(1), TFieldType::ftInteger) + ";" + ValorParaSQL(Variant(2), TFieldType::ftInteger);
  // This filter opens the WHERE clause, and every later condition is appended after it.
  sql += " where " + FilterInterval({"COM.SITUACAODOC"}, situacoes, {1}, false, 0, -1);
  if (!FParCodigoEscrit.empty()) sql += FilterInterval({"COM.CODIGOESCRIT"}, FParCodigoEscrit, {1}, true, 0, -1);
  // Both bounds are inclusive. In the tests a window from 11/01 to 09/02 lists nothing, while one
  // ending at 10/01 keeps the installments due that day.
  if (FParDataInicial > 0)
    sql += " AND COM.DATAVENCIMENTO >= " + ValorParaSQL(Variant::FromDate(FParDataInicial), TFieldType::ftDate) + " ";
  sql += " AND COM.DATAVENCIMENTO <= " + ValorParaSQL(Variant::FromDate(FParDataFinal), TFieldType::ftDate) + " ";
  // Filters on the paying person in the installment's header, not on the property owner.
  if (!FParCodigoPessoa.empty()) sql += FilterInterval({"CAB.CODIGOPESSOAFIN"}, FParCodigoPessoa, {1}, true, 0);
  sql += " ORDER BY " + MontarOrdenacao();
  return sql;
}

void TRptCommissionsReceivable::AbrirConsulta() {
  FCdsComissoesReceber = ExecutarSQL(MontarSQL(), Variant(), true, false, -1, "", nullptr, true);
  // The mapper reads whichever row the dataset's cursor is on, so every printing method below
  // shows the current row.
  FMapperComissoesReceber = &FCdsComissoesReceber->Mapper<TMapperComissoesReceber>();
}

void TRptCommissionsReceivable::PublicarEmpresa() {
  // Called on every row so the header sees a company change; FCabecalhoEmpresa has to be
  // configured first, as ImprimirInterno does before its loop.
  FCabecalhoEmpresa.Publicar(FMapperComissoesReceber->CODIGOESCRIT.AsInteger());
}

// Reads the current row, so the break's Linha must be called while the cursor is on the group's
// first row and before that row's own lines print.
void TRptCommissionsReceivable::ImprimirCabecalhoGrupo() {
  TMapperComissoesReceber& m = *FMapperComissoesReceber;
  if (FParTipoQuebra == kPorPessoa) {
    Publicar("pCodigoPessoaExibir", Codigo(m.CODIGOPESSOAPAG.AsInteger()));
    Publicar("pDescPessoa", m.NOMEPESSOAPAG.AsString());
    Report->RepPrintSection(kGrupoPessoa);
  } else {
    Publicar("pDataVencimento", Data(m.DATAVENCIMENTO.AsDateTime()));
    Report->RepPrintSection(kGrupoVencimento);
  }
}

// Prints the group's running sums and then zeroes them, leaving the period sums untouched. By
// person in the tests, João closes at 500 and Paulo at 1000 + 1000 = 2000 with a balance of 1000 +
// 600 = 1600.
void TRptCommissionsReceivable::ImprimirTotalGrupo() {
  Publicar("R6", Valor(FTotalValorParcela));
  Publicar("R7", Valor(FTotalSaldoAReceber));
  Report->RepPrintSection(kTotalGrupo);
  FTotalValorParcela = FTotalSaldoAReceber = 0;
}

// The full text reads "Apartamento Rua XV de Novembro, 100 Ed. Aurora Apto 12
// - Centro Curitiba - PR - Residencial Sol"; missing parts take their
// separators with them.
std::string TRptCommissionsReceivable::DescricaoImovel() {
  using report_common::JuntarPartes;
  using report_common::TextoDe;
  TMapperComissoesReceber& m = *FMapperComissoesReceber;
  // Worked case from the tests: a property with only its type "Apartamento", number 5, city
  // Curitiba and state PR gives "Apartamento", "5" and "Curitiba", which join into "Apartamento, 5
  // - Curitiba - PR".
  const std::string logradouro = JuntarPartes({TextoDe(m.DSTPIMOVEL), TextoDe(m.DSTIPOLOGRADORO), TextoDe(m.NOMELOGRADORO)}, " ");
  const std::string numero = JuntarPartes({TextoDe(m.NRENDERECO), TextoDe(m.COMPLEND), TextoDe(m.COMPLIMO)}, " ");
  const std::string local = JuntarPartes({TextoDe(m.NOMEBAIRRO), TextoDe(m.NOMEMUNICIPIO)}, " ");
  const std::string imovel = JuntarPartes(
      {JuntarPartes({logradouro, numero}, ", "), local, TextoDe(m.SIGLAESTADO), TextoDe(m.NOMEEMPRE)}, " - ");
  // A null property code leaves only the description, without a leading " - ".
  const std::string codigo = m.CODIGOIMOVEL.IsNull() ? "" : Codigo(m.CODIGOIMOVEL.AsInteger());
  return JuntarPartes({codigo, imovel}, " - ");
}

void TRptCommissionsReceivable::ImprimirImovel() {
  Publicar("R12", DescricaoImovel());
  Report->RepPrintSection(kImovel);
}

void TRptCommissionsReceivable::ImprimirParcela() {
  TMapperComissoesReceber& m = *FMapperComissoesReceber;
  const std::string situacao = TFprListDescricao::PegarSituacaoDoc(m.SITUACAODOC.AsInteger());
  Publicar("R1", Codigo(m.CODIGOVENDA.AsInteger()));
  Publicar("R2", Codigo(m.CODIGOPROPRIETARIO.AsInteger()) + " - " + m.NOMEPROPRIETARIO.AsString());
  // Installment out of the count, both padded: installment 2 of 2 prints "0002/0002".
  Publicar("R3", Codigo(m.CODIGOPARCELA.AsInteger()) + "/" + Codigo(m.QTDPARCELA.AsInteger()));
  // The two groupings swap what R4 and R5 hold. By person, the group head already names the payer,
  // so the line shows status and due date; by due date, it shows the payer and the status.
  if (FParTipoQuebra == kPorPessoa) {
    Publicar("R4", situacao);
    Publicar("R5", Data(m.DATAVENCIMENTO.AsDateTime()));
  } else {
    Publicar("R4", Codigo(m.CODIGOPESSOAPAG.AsInteger()) + " - " + m.NOMEPESSOAPAG.AsString());
    Publicar("R5", situacao);
  }
  Publicar("R6", Valor(m.VALORPARCELA.AsFloat()));
  Publicar("R7", Valor(m.SALDORECEBER.AsFloat()));
  Report->RepPrintSection(FParTipoQuebra == kPorVencimento ? kParcelaVencimento : kParcelaPessoa);
}

// Adds to both the group sums and the period sums; the caller runs it only on an installment's
// first row, so extra owner rows don't count the amount again.
void TRptCommissionsReceivable::SomarTotais() {
  const double valor = FMapperComissoesReceber->VALORPARCELA.AsFloat();
  const double saldo = FMapperComissoesReceber->SALDORECEBER.AsFloat();
  FTotalValorParcela += valor;
  FTotalSaldoAReceber += saldo;
  FTotalPeriodoValorParcela += valor;
  FTotalPeriodoSaldoAReceber += saldo;
}

// In the tests this prints 1000 + 1000 + 500 = 2500, with a balance of 1000 + 600 + 500 = 2100.
void TRptCommissionsReceivable::ImprimirTotalPeriodo() {
  Publicar("R6", Valor(FTotalPeriodoValorParcela));
  Publicar("R7", Valor(FTotalPeriodoSaldoAReceber));
  Report->RepPrintSection(kTotalPeriodo);
}

void TRptCommissionsReceivable::ImprimirInterno() {
  LerParametros();
  AbrirConsulta();
  DestruirAoSair destruir{FCdsComissoesReceber};
  // With no rows nothing prints at all, not even the title or the headings.
  if (FCdsComissoesReceber->IsEmpty()) return;

  PublicarTitulo();
  FCabecalhoEmpresa.Configurar(Report->GetParams(), FParCodigoEscrit, FQuebraEmpresa);
  // The break is rebuilt on every run. Its page-end callback gives each company its own page when
  // pQuebraEmpresa is 1, as the tests show.
  FQuebra = report_common::TQuebraGrupo(FQuebraEmpresa, {.abrir = [this] { ImprimirCabecalhoGrupo(); },
                                                         .fechar = [this] { ImprimirTotalGrupo(); },
                                                         .fim_pagina = [this] { RepEndOfPage(true); }});
  // All four sums start from 0 on every run, because a previous run may have left period sums
  // behind.
  FTotalValorParcela = FTotalSaldoAReceber = FTotalPeriodoValorParcela = FTotalPeriodoSaldoAReceber = 0;
  const int total = FCdsComissoesReceber->RecordCount();
  int linha = 0;
  // Starts with zeros, so the first real row is taken as a new installment.
  TParcela anterior;
  FCdsComissoesReceber->First();
  while (!FCdsComissoesReceber->Eof()) {
    TMapperComissoesReceber& m = *FMapperComissoesReceber;
    PublicarEmpresa();
    const TParcela parcela{m.CODIGOESCRIT.AsInteger(), m.CODIGOVENDA.AsInteger(), m.CODIGOPARCELA.AsInteger()};
    // Called before the row's own lines, so any group close and open print above them. The company
    // is passed apart from the key, so the same key in two companies still breaks.
    FQuebra.Linha(parcela.escrit, m.CAMPOQUEBRA.AsString());
    // Further rows of one installment are its other properties and owners.
    if (!(parcela == anterior)) {
      ImprimirParcela();
      SomarTotais();
    }
    ImprimirImovel();
    Report->CSLShowProgress(++linha, total);
    anterior = parcela;
    FCdsComissoesReceber->Next();
  }
  // Closes the last open group, so its total prints before the period total.
  FQuebra.Fim();
  ImprimirTotalPeriodo();
}

}  // namespace rpt_commissions_receivable

REGISTER_REPORT_CLASS(rpt_commissions_receivable::TRptCommissionsReceivable);
