/*
 * Reads the parameters, runs three queries (sales per group, settlements up to the period's end,
 * property descriptions), turns their rows into per-group sales, openings and dated movements, and
 * prints them group by group through the layout's numbered sections. ImprimirInterno fixes the
 * order: LerParametros, AbrirConsultas, LerVendas, LerBaixas, then PercorrerMovimentos. LerVendas
 * must fill FVendas completely before LerBaixas looks sales up in it, and every movement points
 * into that multimap. Values reach the layout only through Publicar, set just before each
 * RepPrintSection. The group and report totals are member fields that ImprimirSaldoAnterior and
 * SomarValor update and the total printers read, each sum rounded to the cent.
 */
#include "installments/RptDeferredCostInstallments/RptDeferredCostInstallments.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_deferred_cost_installments {

using namespace host;

namespace {

// Sections of the layout.
constexpr int kCabecalhoPagina = 1;
constexpr int kColunasAnalitico = 8;
constexpr int kSaldoAnterior = 9;
constexpr int kMovimento = 13;
constexpr int kImovel = 14;
constexpr int kTotalAnalitico = 15;
constexpr int kTituloQuebra = 20;
constexpr int kColunasSintetico = 24;
constexpr int kQuebraSintetico = 25;
constexpr int kTotalSintetico = 26;
constexpr int kSeparadorTotalGeral = 31;

const char* const kFormatoValor = "#,##0.00";

// Every amount shown on the layout uses the same "#,##0.00" mask, except the synthetic report
// totals, which use their own.
std::string Valor(double v) { return FormatFloat(kFormatoValor, v); }
// Rounds to the cent, halves away from zero, so running sums do not drift: 0,1 + 0,2 is kept as
// 0,30.
double Centavos(double v) { return RoundValor(v, 2); }

}  // namespace

std::string TRptDeferredCostInstallments::Versao() { return "[versao: 1.1.106.0]"; }

std::vector<int> TRptDeferredCostInstallments::CriarListaSectionsParaZebrar() {
  TnrwBaseDll::CriarListaSectionsParaZebrar();
  return {9, 10, 11, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34};
}

void TRptDeferredCostInstallments::DoParamChange(TObject*, TnpqParamItem* param) {
  // Only a change of pTipoRel touches the two date parameters; any other parameter leaves them as
  // they are.
  if (!SameText(param->Name(), "pTipoRel")) return;
  TnpqPowerParam* params = Report->GetParams();
  params->EdEnabledField("pDataInicialRec");
  params->EdEnabledField("pDataFinalRec");
  params->EdRequiredField("pDataFinalRec");
}

void TRptDeferredCostInstallments::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptDeferredCostInstallments::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptDeferredCostInstallments::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // Set after the base configuration so the column heads are printed under every page header
  // through ImprimirCabecalhoColunas.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// ---- parameters ----

void TRptDeferredCostInstallments::LerParametros() {
  TnpqPowerParam* params = Report->GetParams();
  FCodigoEscrit = params->Param("pCodigoEscrit")->GetAsInteger();
  if (FCodigoEscrit <= 0) throw EnParam(params->Param("pCodigoEscrit"), "Informe o código da empresa. Verifique!");
  // A date that is empty or does not parse becomes 0, which the checks below and the opening split
  // treat as no date.
  FDataInicial = StrToDateDef(RepParam("pDataInicialRec"), 0);
  FDataFinal = StrToDateDef(RepParam("pDataFinalRec"), 0);
  FCodigoPessoaFin = Trim(RepParam("pCodigoPessoaFin"));
  FCodigoVenda = Trim(RepParam("pCodigoVenda"));
  FCodigoEmpreend = Trim(RepParam("pCodigoEmpreend"));
  FTipoQuebra = static_cast<TnTipoQuebra>(
      LerEscolha("pTipoQuebra", "Quebra inválida: informe 0 (cliente) ou 1 (empreendimento). Verifique!"));
  FModeloDadoExibir = static_cast<TnModelo>(
      LerEscolha("pModelo", "Modelo inválido: informe 0 (analítico) ou 1 (sintético). Verifique!"));
  // Runs before the check for a missing end, so an initial date with no final date (0) is refused
  // by this message first.
  if (!(FDataFinal >= FDataInicial))
    throw Exception("Data inicial do recebimento não pode ser maior que a data final. Verifique!");
  // Without the period's end nothing could be listed.
  if (FDataFinal == 0) throw EnParam(params->Param("pDataFinalRec"), "Informe a data final do recebimento. Verifique!");
}

// 0 or 1; empty reads as 0, anything else is refused at the parameter.
int TRptDeferredCostInstallments::LerEscolha(const std::string& nome, const std::string& mensagem) {
  const std::string texto = Trim(RepParam(nome));
  // Empty gives 0; "2" gives 2 and "x" gives -1, and both are refused below.
  const int valor = texto.empty() ? 0 : StrToIntDef(texto, -1);
  if (valor != 0 && valor != 1) throw EnParam(Report->GetParams()->Param(nome), mensagem);
  return valor;
}

// ---- the queries ----

std::string TRptDeferredCostInstallments::CampoQuebra() const {
  // The same expression is used in the select list, the GROUP BY and the property query, so
  // CAMPOQUEBRA matches between the datasets; a property with no development or a sale with no
  // financial person falls in group 0.
  return FTipoQuebra == TnTipoQuebra::qeEmpreend ? "coalesce(IM.CODIGOEMPREEND, 0)" : "coalesce(PC.CODIGOPESSOAFIN, 0)";
}

std::string TRptDeferredCostInstallments::MontarFiltros(const std::string& colunaVenda, bool comPessoa) const {
  std::string filtros;
  // Each filter is added only when its parameter text is not empty; the pieces are joined by
  // blanks.
  if (!FCodigoVenda.empty()) filtros += FilterInterval({colunaVenda}, FCodigoVenda, {1}, true, 3);
  // comPessoa decides whether the person filter applies.
  if (comPessoa && !FCodigoPessoaFin.empty())
    (filtros += " ") += FilterInterval({"PC.CODIGOPESSOAFIN"}, FCodigoPessoaFin, {1}, true, 3);
  if (!FCodigoEmpreend.empty()) (filtros += " ") += FilterInterval({"IM.CODIGOEMPREEND"}, FCodigoEmpreend, {1}, true, 3);
  return filtros;
}

// Each sale once per group its properties fall in: the value and deferred
// cost of those properties, and those of all the sale's properties.
std::string TRptDeferredCostInstallments::MontarSQLVendas() const {
  const std::string quebra = CampoQuebra();
  // Grouping by the break expression gives one row per sale and group, while the two subselects
  // give the whole sale's property value and count, so LerVendas can work out each group's share.
  return "SELECT VI.CODIGOESCRIT, VI.CODIGOVENDA, " + quebra +
         " CAMPOQUEBRA, VE.DATAVENDA, "
         "case when VE.VALORTOTALVENDARECALCULADO > 0 then VE.VALORTOTALVENDARECALCULADO else VE.VALORTOTALVENDA end "
         "VALORTOTALVENDA, "
         "sum(coalesce(VI.VALORCUSTODIFERIDO, 0)) VALORCUSTODIFERIDO, "
         "sum(coalesce(VI.VALORVENDA, 0)) VALORVENDAQUEBRA, "
         "count(*) IMOVEISQUEBRA, "
         "(select sum(coalesce(V2.VALORVENDA, 0)) from VENDAIMOVEL V2 "
         "where V2.CODIGOESCRIT = VI.CODIGOESCRIT and V2.CODIGOVENDA = VI.CODIGOVENDA) VALORVENDAIMOVEIS, "
         "(select count(*) from VENDAIMOVEL V2 "
         "where V2.CODIGOESCRIT = VI.CODIGOESCRIT and V2.CODIGOVENDA = VI.CODIGOVENDA) IMOVEIS, "
         "min(IM.CODIGOEMPREEND) CODIGOEMPREEND, min(EP.NOMEEMPRE) NOMEEMPRE, "
         "PC.CODIGOPESSOAFIN, PS.NOME "
         "FROM VENDA VE "
         "JOIN VENDAIMOVEL VI "
         "ON VI.CODIGOESCRIT = VE.CODIGOESCRIT "
         "AND VI.CODIGOVENDA = VE.CODIGOVENDA "
         "JOIN IMOVEL IM "
         "ON IM.CODIGOESCRIT = VI.CODIGOESCRIT "
         "AND IM.CODIGOIMOVEL = VI.CODIGOIMOVEL "
         "LEFT JOIN EMPREENDIMENTO EP "
         "ON EP.CODIGOESCRIT = IM.CODIGOESCRIT "
         "AND EP.CODIGOEMPREEND = IM.CODIGOEMPREEND "
         "LEFT JOIN VENDAPARCELARECEBERCAB PC "
         "ON PC.CODIGOESCRIT = VE.CODIGOESCRIT "
         "AND PC.CODIGOVENDA = VE.CODIGOVENDA "
         "LEFT join PessoaFinanceiro PS ON PS.CODIGOPESSOAFIN = PC.CODIGOPESSOAFIN "
         "WHERE VE.CODIGOESCRIT = :pCodigoEscrit " +
         MontarFiltros("VI.CODIGOVENDA", true) + " GROUP BY VI.CODIGOESCRIT, VI.CODIGOVENDA, " + quebra +
         ", VE.DATAVENDA, VE.VALORTOTALVENDARECALCULADO, VE.VALORTOTALVENDA, PC.CODIGOPESSOAFIN, PS.NOME";
}

// Every settlement up to the period's end, each once (an installment without
// its series counts as one of one).
std::string TRptDeferredCostInstallments::MontarSQLBaixas() const {
  // Only the settlement date's upper bound is in SQL; LerBaixas splits earlier settlements into
  // the opening.
  return "SELECT VB.CODIGOESCRIT, VB.CODIGOVENDA, VB.CODIGOPARCELA, VB.CODIGOBAIXA, VB.DATABAIXA, VB.VALORBAIXA, "
         "PR.TIPOPROCESSO, PR.SEQPARCELA, COALESCE(GE.QTDPARCELA, 1) QTDPARCELA, PR.NUMEROPROCESSO, "
         "PR.DATAVENCIMENTO "
         "FROM VENDAPARCELARECEBERBAIXA VB "
         "JOIN VENDAPARCELARECEBER PR "
         "ON PR.CODIGOESCRIT = VB.CODIGOESCRIT "
         "AND PR.CODIGOVENDA = VB.CODIGOVENDA "
         "AND PR.CODIGOPARCELA = VB.CODIGOPARCELA "
         "LEFT JOIN VENDAPARCELARECEBERCABGERAR GE "
         "ON GE.CODIGOESCRIT = PR.CODIGOESCRIT "
         "AND GE.CODIGOVENDA = PR.CODIGOVENDA "
         "AND GE.TIPOPARCELA = PR.TIPOPROCESSO "
         "AND GE.SEQPARCELA = PR.SEQPARCELA "
         "WHERE VB.DATABAIXA <= :pDataFinal "
         "AND VB.CODIGOESCRIT = :pCodigoEscrit";
}

// The properties of the sales, each with the group it falls in; a property
// without a type or an address is still described.
std::string TRptDeferredCostInstallments::MontarSQLDadosImovel() const {
  // Filtered like the sales query so that each property row has a matching sale-and-group row.
  return "SELECT IM.CODIGOESCRIT, VI.CODIGOVENDA, " + CampoQuebra() +
         " CAMPOQUEBRA, IM.DESCRESTRUTURA, IM.CODIGOIMOVEL, "
         "(COALESCE(TI.DSTPIMOVEL, ' ') || ' ' || COALESCE(VE.DSTIPOLOGRADORO, '') || ' ' || "
         "COALESCE(VE.NOMELOGRADORO, ' ') || '' || ' ' || COALESCE(IM.NRENDERECO, '') || ' ' || "
         "COALESCE(VE.COMPLEMENTO, '') || ' ' || COALESCE(IM.COMPLEMENTO, '') || ' - ' || "
         "COALESCE(VE.NOMEBAIRRO, '') || ' ' || COALESCE(VE.NOMEMUNICIPIO, '') || ' - ' || "
         "COALESCE(VE.SIGLAESTADO, '')) AS DSIMOVEL "
         "FROM VENDAIMOVEL VI "
         "JOIN IMOVEL IM ON IM.CODIGOESCRIT = VI.CODIGOESCRIT AND IM.CODIGOIMOVEL = VI.CODIGOIMOVEL "
         "LEFT JOIN TPIMOVEL TI ON TI.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL "
         "LEFT JOIN VENDERECO VE ON VE.CODIGOENDERECO = IM.CODIGOENDERECO "
         "LEFT JOIN VENDAPARCELARECEBERCAB PC ON PC.CODIGOESCRIT = VI.CODIGOESCRIT AND PC.CODIGOVENDA = VI.CODIGOVENDA "
         "WHERE VI.CODIGOESCRIT = :pCodigoEscrit " +
         MontarFiltros("VI.CODIGOVENDA", true);
}

void TRptDeferredCostInstallments::AbrirConsultas() {
  const Variant escrit(FCodigoEscrit);
  FCdsVendas = ExecutarSQL(MontarSQLVendas(), Variant::Array({escrit}), true, false, -1, "", nullptr, true);
  // The values follow the order of the placeholders in MontarSQLBaixas: the period's end first,
  // then the company.
  FCdsBaixas = ExecutarSQL(MontarSQLBaixas(), Variant::Array({Variant::FromDate(FDataFinal), escrit}), true, false, -1,
                           "", nullptr, true);
  FCdsDadosImovel = ExecutarSQL(MontarSQLDadosImovel(), Variant::Array({escrit}), true, false, -1, "", nullptr, true);
  // The first three index fields are the key ImprimirDadosImovel passes to SetRange; the property
  // code orders the lines within it.
  FCdsDadosImovel->SetIndexFieldNames("CODIGOESCRIT;CODIGOVENDA;CAMPOQUEBRA;CODIGOIMOVEL");
}

// The sales by group; a sale of the period is a debit movement, an earlier
// one goes into its group's opening.
void TRptDeferredCostInstallments::LerVendas() {
  TMapperVendaQuebra& v = FCdsVendas->Mapper<TMapperVendaQuebra>();
  for (FCdsVendas->First(); !FCdsVendas->Eof(); FCdsVendas->Next()) {
    TVendaQuebra venda;
    venda.codigoEscrit = v.CODIGOESCRIT.AsInteger();
    venda.codigoVenda = v.CODIGOVENDA.AsInteger();
    venda.campoQuebra = v.CAMPOQUEBRA.AsInteger();
    venda.dataVenda = v.DATAVENDA.AsDateTime();
    // The group's share: by the value of its properties within the sale, or
    // by their number when the sale gives its properties no value.
    venda.parte = v.VALORVENDAIMOVEIS.AsFloat() > 0 ? v.VALORVENDAQUEBRA.AsFloat() / v.VALORVENDAIMOVEIS.AsFloat()
                                                    : Dividir(v.IMOVEISQUEBRA.AsFloat(), v.IMOVEIS.AsFloat());
    // Example: a sale of 900 at share 0,3 gives 270,00 to the group.
    venda.valorTotalVenda = Centavos(v.VALORTOTALVENDA.AsFloat() * venda.parte);
    venda.valorCustoDiferido = v.VALORCUSTODIFERIDO.AsFloat();
    // Example: cost 54 on 270 gives 20,00; a group value of 0 gives 0.
    venda.percentualCusto = Centavos(Dividir(venda.valorCustoDiferido * 100, venda.valorTotalVenda));
    if (FTipoQuebra == TnTipoQuebra::qeEmpreend)
      venda.descricaoQuebra = v.CODIGOEMPREEND.AsInteger() < 1
                                  ? "Não Informado"
                                  : FormatFloat("0000", v.CODIGOEMPREEND.AsInteger()) + "-" + v.NOMEEMPRE.AsString();
    else
      venda.descricaoQuebra = v.CODIGOPESSOAFIN.IsNull()
                                  ? "Não Informado"
                                  : FormatFloat("0000", v.CODIGOPESSOAFIN.AsInteger()) + "-" + v.NOME.AsString();
    // A sale in two groups gives two entries under the same company-and-sale key.
    FVendas.emplace(std::make_pair(venda.codigoEscrit, venda.codigoVenda), venda);
  }
  // Runs only after every sale is stored, because each movement keeps a pointer to its map entry
  // and multimap entries do not move on later inserts.
  for (const auto& [chave, venda] : FVendas) {
    // A sale with no date goes neither to the opening nor to the movements.
    if (venda.dataVenda == 0) continue;
    if (venda.dataVenda < FDataInicial) {
      TSaldoAnterior& saldo = FSaldosAnteriores[{venda.codigoEscrit, venda.campoQuebra}];
      saldo.valorTotalVenda += venda.valorTotalVenda;
      saldo.valorCustoDiferido += venda.valorCustoDiferido;
      saldo.temVendas = true;
    } else if (venda.dataVenda <= FDataFinal) {
      TMovimento m;
      m.venda = &venda;
      m.ehVenda = true;
      m.data = venda.dataVenda;
      m.base = venda.valorTotalVenda;
      FMovimentos.push_back(m);
    }
  }
}

// The settlements, each shared among the groups of its sale: a settlement of
// the period is a credit movement, an earlier one goes into the opening.
void TRptDeferredCostInstallments::LerBaixas() {
  TMapperBaixasParcelas& b = FCdsBaixas->Mapper<TMapperBaixasParcelas>();
  for (FCdsBaixas->First(); !FCdsBaixas->Eof(); FCdsBaixas->Next()) {
    // A settlement whose sale was filtered out of the sales query finds no entry and is dropped.
    const auto vendas = FVendas.equal_range({b.CODIGOESCRIT.AsInteger(), b.CODIGOVENDA.AsInteger()});
    const TDateTime data = b.DATABAIXA.AsDateTime();
    for (auto it = vendas.first; it != vendas.second; ++it) {
      const TVendaQuebra& venda = it->second;
      // Example: a settlement of 500 for a group with share 0,3 gives a base of 150,00.
      const double base = Centavos(b.VALORBAIXA.AsFloat() * venda.parte);
      if (data < FDataInicial) {
        // Added even when the group has no earlier sale; ImprimirSaldoAnterior shows it only when
        // temVendas is set.
        FSaldosAnteriores[{venda.codigoEscrit, venda.campoQuebra}].valorBaixa += base;
        continue;
      }
      TMovimento m;
      m.venda = &venda;
      m.data = data;
      m.base = base;
      m.codigoParcela = b.CODIGOPARCELA.AsInteger();
      m.codigoBaixa = b.CODIGOBAIXA.AsInteger();
      // Example: sequence 2, installment 5 of 12 gives "… Seq. 2 Parc. 005/012 Vcto. " and the due
      // date.
      m.descricaoParcela = Copy(DescricaoTipoProcessoParcela(b.TIPOPROCESSO.AsInteger()), 1, 3) + " Seq. " +
                           b.SEQPARCELA.AsString() + " Parc. " + FormatFloat("000", b.NUMEROPROCESSO.AsInteger()) +
                           "/" + FormatFloat("000", b.QTDPARCELA.AsInteger()) + " Vcto. " +
                           FormatDateTime("dd/mm/yyyy", b.DATAVENCIMENTO.AsDateTime());
      FMovimentos.push_back(m);
    }
  }
  // Company, group, date, the sale before its settlements, then the identity.
  std::stable_sort(FMovimentos.begin(), FMovimentos.end(), [](const TMovimento& a, const TMovimento& b) {
    // Negating ehVenda makes a sale sort before the settlements of the same group and date; the
    // stable sort keeps input order among equal keys.
    return std::make_tuple(a.venda->codigoEscrit, a.venda->campoQuebra, a.data, !a.ehVenda, a.venda->codigoVenda,
                           a.codigoParcela, a.codigoBaixa) <
           std::make_tuple(b.venda->codigoEscrit, b.venda->campoQuebra, b.data, !b.ehVenda, b.venda->codigoVenda,
                           b.codigoParcela, b.codigoBaixa);
  });
}

// ---- the run ----

void TRptDeferredCostInstallments::ImprimirInterno() {
  LerParametros();
  // Built before AbrirConsultas fills the three datasets, so it is in scope through every later
  // step, including the early return below.
  DestruirAoSair destruir{FCdsDadosImovel, FCdsBaixas, FCdsVendas};
  AbrirConsultas();
  LerVendas();
  LerBaixas();
  // With no movement in the period nothing is published or printed, not even the header.
  if (FMovimentos.empty()) return;
  PublicarCabecalho();
  // The totals are reset only when there is something to print.
  FTotalCreditoGeral = FTotalDebitoGeral = FSaldoGeral = 0;
  FTotalCreditoQuebra = FTotalDebitoQuebra = FSaldoQuebra = 0;
  PercorrerMovimentos();
}

void TRptDeferredCostInstallments::PublicarCabecalho() {
  if (!Analitico()) Publicar("pDescricao", DescricaoTipoQuebra());
  Publicar("pTituloRelatorio", "Parcelas Recebidas entre " + DateToStr(FDataInicial) + " e " + DateToStr(FDataFinal) +
                                   " - Modelo " + (Analitico() ? "Analítico" : "Sintético"));
  // The company's code is validated as positive, so the literal is plain digits.
  const Variant empresa = TnDMSQLDataSet::PegarValorCampo("PESSOAFINANCEIRO", "NOME,INSCFEDERAL",
                                                          "CODIGOPESSOAFIN = " + ValorParaSQL(Variant(FCodigoEscrit)));
  Publicar("pNomeEmpresa", VarToStrDef(empresa[0], ""));
  Publicar("pInscrFederal", VarToStrDef(empresa[1], ""));
}

void TRptDeferredCostInstallments::PercorrerMovimentos() {
  // -1 makes the first movement start a group; the company check also breaks when two companies
  // share a group code.
  FOldCampoQuebra = -1;
  int escritAnterior = 0;
  const int total = static_cast<int>(FMovimentos.size());
  int registro = 0;
  for (const TMovimento& m : FMovimentos) {
    Report->CSLShowProgress(++registro, total);
    if (m.venda->campoQuebra != FOldCampoQuebra || m.venda->codigoEscrit != escritAnterior) {
      // No total is printed before the first group.
      if (FOldCampoQuebra >= 0) {
        ImprimirTotalQuebra();
        // The group balance itself is replaced by ImprimirSaldoAnterior next.
        FTotalCreditoQuebra = FTotalDebitoQuebra = FSaldoQuebra = 0;
      }
      ImprimirTituloQuebra(m);
      ImprimirSaldoAnterior(m);
    }
    if (Analitico()) {
      ImprimirMovimento(m);
      ImprimirDadosImovel(m);
    } else {
      // The synthetic model prints no movement lines, but still sums each one into the group and
      // report totals.
      SomarValor(m, ValorCustoMovimento(m));
    }
    FOldCampoQuebra = m.venda->campoQuebra;
    escritAnterior = m.venda->codigoEscrit;
  }
  ImprimirTotalQuebra();
  ImprimirTotalGeral();
}

std::string TRptDeferredCostInstallments::DescricaoTipoQuebra() const {
  return FTipoQuebra == TnTipoQuebra::qeEmpreend ? "Empreendimento" : "Cliente";
}

void TRptDeferredCostInstallments::ImprimirTituloQuebra(const TMovimento& m) {
  if (Analitico()) {
    Publicar("pQuebra", DescricaoTipoQuebra() + ": " + m.venda->descricaoQuebra);
    RepPrintSection(kTituloQuebra);
  } else {
    Publicar("pQuebraSintetico", m.venda->descricaoQuebra);
  }
}

void TRptDeferredCostInstallments::ImprimirSaldoAnterior(const TMovimento& m) {
  const auto it = FSaldosAnteriores.find({m.venda->codigoEscrit, m.venda->campoQuebra});
  // Without an earlier sale the group opens at zero, even if earlier settlements were summed for
  // it.
  if (it != FSaldosAnteriores.end() && it->second.temVendas) {
    const TSaldoAnterior& s = it->second;
    // The percentage is recomputed from the opening totals and rounded like percentualCusto: cost
    // 250 on 1000 gives 25,00, so debit 250,00, and settlements of 400 give a credit of 100,00 and
    // a balance of 150,00.
    const double p = Centavos(Dividir(s.valorCustoDiferido * 100, s.valorTotalVenda));
    const double debito = Centavos(Dividir(s.valorTotalVenda * p, 100));
    const double credito = Centavos(Dividir(s.valorBaixa * p, 100));
    Publicar("R8", Valor(s.valorTotalVenda));
    Publicar("R9", Valor(p) + "%");
    Publicar("R4", Valor(debito));
    Publicar("R5", Valor(credito));
    Publicar("R6", Valor(std::fabs(debito - credito)));
    Publicar("R7", "");
    // The group's running balance starts here, while the report balance accumulates every group's
    // opening.
    FSaldoQuebra = Centavos(debito - credito);
    FSaldoGeral = Centavos(FSaldoGeral + debito - credito);
  } else {
    Publicar("R8", "0,00");
    Publicar("R9", "0,00%");
    Publicar("R4", "0,00");
    Publicar("R5", "0,00");
    Publicar("R6", "0,00");
    Publicar("R7", "");
    FSaldoQuebra = 0;
  }
  // In the synthetic model the values stay published but no opening line is printed.
  if (Analitico()) RepPrintSection(kSaldoAnterior);
}

double TRptDeferredCostInstallments::ValorCustoMovimento(const TMovimento& m) {
  // Example: a base of 150 at 20,00% gives 30,00.
  return Centavos(Dividir(m.base * m.venda->percentualCusto, 100));
}

void TRptDeferredCostInstallments::ImprimirMovimento(const TMovimento& m) {
  const double valor = ValorCustoMovimento(m);
  Publicar("R1", FormatDateTime("dd/mm/yyyy", m.data));
  Publicar("R2", IntToStr(m.venda->codigoVenda));
  Publicar("R9", Valor(m.venda->percentualCusto) + "%");
  if (m.ehVenda) {
    Publicar("R3", "Venda Realizada");
    Publicar("R4", Valor(valor));
    Publicar("R5", "");
    // Shows the balance after the movement; it is computed before SomarValor changes FSaldoQuebra,
    // so R7 must be set only after that call.
    Publicar("R6", Valor(std::fabs(FSaldoQuebra + valor)));
  } else {
    Publicar("R3", m.descricaoParcela);
    Publicar("R4", "");
    Publicar("R5", Valor(valor));
    Publicar("R6", Valor(std::fabs(FSaldoQuebra - valor)));
  }
  Publicar("R8", Valor(m.base));
  SomarValor(m, valor);
  Publicar("R7", FSaldoQuebra > 0 ? "D" : "");
  RepPrintSection(kMovimento);
}

// The structure and property lines of the sale's properties in the group;
// a sale whose properties are not found prints none.
void TRptDeferredCostInstallments::ImprimirDadosImovel(const TMovimento& m) {
  const std::vector<Variant> chave = {Variant(m.venda->codigoEscrit), Variant(m.venda->codigoVenda),
                                      Variant(m.venda->campoQuebra)};
  // Limits the dataset to the sale's properties in this group; CancelRange afterwards leaves it
  // unfiltered for the next call.
  FCdsDadosImovel->SetRange(chave, chave);
  TMapperDadosImovel& im = FCdsDadosImovel->Mapper<TMapperDadosImovel>();
  for (FCdsDadosImovel->First(); !FCdsDadosImovel->Eof(); FCdsDadosImovel->Next()) {
    // A property with a structure gets that line first, then its own line.
    if (!im.DESCRESTRUTURA.IsNull()) {
      Publicar("R1", "Estrutura " + im.DESCRESTRUTURA.AsString());
      RepPrintSection(kImovel);
    }
    std::string descricao;
    // A property with neither code nor description prints an empty line.
    if (!im.CODIGOIMOVEL.IsNull()) descricao += FormatFloat("0000", im.CODIGOIMOVEL.AsInteger()) + " - ";
    if (!im.DSIMOVEL.IsNull()) descricao += im.DSIMOVEL.AsString() + " ";
    Publicar("R1", Trim(descricao));
    RepPrintSection(kImovel);
  }
  FCdsDadosImovel->CancelRange();
}

// Sales add to the debit totals and the balances; settlements add to the credit totals and
// subtract from the balances; every result is rounded to the cent.
void TRptDeferredCostInstallments::SomarValor(const TMovimento& m, double valor) {
  if (m.ehVenda) {
    FTotalDebitoGeral = Centavos(FTotalDebitoGeral + valor);
    FTotalDebitoQuebra = Centavos(FTotalDebitoQuebra + valor);
    FSaldoQuebra = Centavos(FSaldoQuebra + valor);
    FSaldoGeral = Centavos(FSaldoGeral + valor);
  } else {
    FTotalCreditoQuebra = Centavos(FTotalCreditoQuebra + valor);
    FTotalCreditoGeral = Centavos(FTotalCreditoGeral + valor);
    FSaldoQuebra = Centavos(FSaldoQuebra - valor);
    FSaldoGeral = Centavos(FSaldoGeral - valor);
  }
}

void TRptDeferredCostInstallments::ImprimirTotalQuebra() {
  if (Analitico()) {
    Publicar("pTotal", "Totais:");
    Publicar("R1", Valor(FTotalDebitoQuebra));
    Publicar("R2", Valor(FTotalCreditoQuebra));
    Publicar("R3", Valor(std::fabs(FSaldoQuebra)));
    Publicar("R4", FSaldoQuebra > 0 ? "D" : "");
    Publicar("R5", FTotalCreditoQuebra > 0 ? "D" : "");
    RepPrintSection(kTotalAnalitico);
  } else {
    // Example: a balance of 150,00 with 30,00 of period credits shows 180,00.
    Publicar("R10", Valor(FSaldoQuebra + FTotalCreditoQuebra));
    Publicar("R11", Valor(FTotalDebitoQuebra));
    Publicar("R12", Valor(FTotalCreditoQuebra));
    Publicar("R13", Valor(std::fabs(FSaldoQuebra)));
    RepPrintSection(kQuebraSintetico);
  }
}

void TRptDeferredCostInstallments::ImprimirTotalGeral() {
  if (Analitico()) {
    Publicar("R4", FSaldoGeral > 0 ? "D" : "");
    Publicar("R5", FTotalCreditoGeral > 0 ? "D" : "");
    Publicar("pTotal", "Total Geral:");
    Publicar("R1", Valor(FTotalDebitoGeral));
    Publicar("R2", Valor(FTotalCreditoGeral));
    Publicar("R3", Valor(std::fabs(FSaldoGeral)));
    // Section 31 is printed before the report totals in both models.
    RepPrintSection(kSeparadorTotalGeral);
    RepPrintSection(kTotalAnalitico);
  } else {
    Publicar("pTotal", "Totais Gerais:");
    Publicar("R14", FormatFloat("##,###,##0.00", FTotalDebitoGeral));
    Publicar("R15", FormatFloat("##,###,##0.00", FTotalCreditoGeral));
    Publicar("R16", FormatFloat("##,###,##0.00", std::fabs(FSaldoGeral)));
    RepPrintSection(kSeparadorTotalGeral);
    RepPrintSection(kTotalSintetico);
  }
}

void TRptDeferredCostInstallments::ImprimirCabecalhoColunas(TObject*, int section) {
  if (section != kCabecalhoPagina) return;
  // Only the page header section triggers the column heads, chosen by model.
  RepPrintSection(Analitico() ? kColunasAnalitico : kColunasSintetico);
}

void TRptDeferredCostInstallments::Publicar(const std::string& key, const std::string& text) {
  // Sets a named report parameter that the layout sections read when printed.
  Report->GetParams()->SetValues(key, text);
}

}  // namespace rpt_deferred_cost_installments

REGISTER_REPORT_CLASS(rpt_deferred_cost_installments::TRptDeferredCostInstallments);
