// Installments receivable: runs of the real plug-in on small databases, and
// the parameter-form rules on the report class itself.
#include <set>

#include <gtest/gtest.h>

#include "host/report/events.h"
#include "installments/RptInstallmentsDue/RptInstallmentsDue.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using Linhas = std::vector<std::map<std::string, std::string>>;

// Name under which every run and PDF test below asks the harness for the installments-due report
// plug-in.
const char* const kRelatorio = "RptInstallmentsDue";

// Office 1, currencies, persons and two properties: 101 in a development (with
// its block and unit), 102 outside any. Owner 20 answers for both.
const std::string kBase = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Teste Ltda', '12.345.678/0001-90');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Ana Proprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (30, 'Bruno Pagador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (31, 'Carla Compradora');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA, NOMESINGULAR, NOMEPLURAL) values (0, 'Real', 'Real', 'Reais');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA, NOMESINGULAR, NOMEPLURAL) values (1, 'Dólar', 'Dólar', 'Dólares');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA, NOMESINGULAR, NOMEPLURAL) values (2, 'Euro', 'Euro', null);
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 1, 'Residencial Teste');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 101, 1, '100', 'Bloco A - Apto 101', 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO) values (1, 102, 1, '200');
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 20, 1, 1);
)sql";

// Sale 1 (Bruno, property 101): a down payment of 1.000,00 due 10/01/2026 with
// its observation, a regular installment of 500,00 due 10/02/2026 with 200,00
// settled, and a paid one (left out). Sale 2 (Carla, property 102): 700,00 due
// 10/02/2026 without a series, and one due after the window (left out). An
// installment of office 2 is left out too.
const std::string kVendas = R"sql(
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA) values (1, 1, 0, 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA, QTDREFORCO, OBSERVENTRADA) values (1, 1, 30, 24, 0, 'Sinal pago em cheque');
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, ENTRADAQTDPARCELAS) values (1, 1, 0, 1, 1, 1);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, PARCQTDPARCELAS) values (1, 1, 2, 2, 24, 24);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 1, 1, 0, 1, 1, '2026-01-10', 1000.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 2, 2, 2, 1, 2, '2026-02-10', 500.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 3, 2, 2, 2, 3, '2026-03-10', 500.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, VALORBAIXA) values (1, 1, 2, 1, 200.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, VALORBAIXA) values (1, 1, 3, 1, 500.00);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA) values (1, 2, 0, 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA, QTDREFORCO) values (1, 2, 31, 10, 0);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 1, 2, 1, 1, '2026-02-10', 700.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 2, 2, 2, 1, '2027-01-10', 700.00);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (2, 201, 1);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA) values (2, 1, 0, 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (2, 1, 201);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (2, 1, 30);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (2, 1, 1, 2, 1, 1, '2026-01-10', 999.00);
)sql";

// Builds the common parameters: office 1 and a final due date of 31/12/2026, with extra appended
// after them. An extra with the same name is added as a second entry, not merged into the first,
// so the Filters test replaces duplicates itself before running.
Params Parametros(Params extra) {
  Params p{{"pCodigoEscrit", "1"}, {"pDataFinal", "31/12/2026"}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

// Joins pTotalParcela and pTotalReceber with a bar, one string for each time the section printed.
// The synthetic model leaves the installment amount empty, which gives strings such as
// "|1.300,00".
std::vector<std::string> Totais(const ReportRun& run, int section) {
  std::vector<std::string> out;
  for (auto& v : run.At(section, {"pTotalParcela", "pTotalReceber"})) out.push_back(v["pTotalParcela"] + "|" + v["pTotalReceber"]);
  return out;
}

// ---- models × groupings ----

struct CasoModelo {
  // pModelo and pOrdenar values for one run; secoes is the full, ordered list of sections the run
  // must print.
  std::string modelo, ordenar;
  std::vector<int> secoes;
  std::vector<std::string> totaisGrupo;  // pTotalParcela|pTotalReceber at each section 18
  // The single pTotalParcela|pTotalReceber pair expected at section 19, the grand total.
  std::string totalGeral;
  std::vector<std::string> linhasPessoa;  // pNomePessoaPag|pValorReceber at each section 16
};

// Runs every model and grouping on the same database and checks section order, group totals, grand
// total and, for the synthetic model, the person lines.
TEST(RptInstallmentsDue, ModelsAndGroupings) {
  ScratchDatabase db(kBase + kVendas);
  // Totals by person: Bruno owes 1.000,00 + 500,00 = 1.500,00, of which 1.000,00 + (500,00 -
  // 200,00) = 1.300,00 is left; Carla adds 700,00, for a grand 2.200,00|2.000,00. By due date,
  // 10/02 gathers 500,00 + 700,00 = 1.200,00 with 300,00 + 700,00 = 1.000,00 left. Sections 20 and
  // 21 appear only after the lines of property 101, the one with a development and a structure.
  const std::vector<CasoModelo> casos = {
      // Analytic by person: Bruno (sale 1, two installments), then Carla. The
      // down payment's observation follows its property line.
      {"1", "0", {8, 9, 10, 20, 21, 14, 17, 10, 20, 21, 14, 18, 9, 10, 14, 18, 19},
       {"1.500,00|1.300,00", "700,00|700,00"}, "2.200,00|2.000,00", {}},
      // Analytic by due date: 10/01 (sale 1), then 10/02 (sale 1, sale 2).
      {"1", "1", {11, 12, 13, 20, 21, 14, 17, 18, 12, 13, 20, 21, 14, 13, 14, 18, 19},
       {"1.000,00|1.000,00", "1.200,00|1.000,00"}, "2.200,00|2.000,00", {}},
      // Synthetic by person: one line per person, no installment amounts in the totals.
      {"2", "0", {15, 9, 16, 18, 9, 16, 18, 19}, {"|1.300,00", "|700,00"}, "|2.000,00",
       {"Bruno Pagador|1.300,00", "Carla Compradora|700,00"}},
      // Synthetic by due date: Bruno's rows split by the due dates give him two lines.
      {"2", "1", {15, 12, 16, 18, 12, 16, 16, 18, 19}, {"|1.000,00", "|1.000,00"}, "|2.000,00",
       {"Bruno Pagador|1.000,00", "Bruno Pagador|300,00", "Carla Compradora|700,00"}},
  };
  // One scope per case, so a failing expectation names the model and grouping that produced it.
  for (const auto& c : casos) {
    SCOPED_TRACE("pModelo=" + c.modelo + " pOrdenar=" + c.ordenar);
    // pExibirObs is on in every case; only the analytic runs are expected to print the observation
    // section 17.
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pModelo", c.modelo}, {"pOrdenar", c.ordenar}, {"pExibirObs", "1"}}));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // Section order is compared in full, so a header, line or total that moves also fails the
    // case.
    EXPECT_EQ(run.Sections(), c.secoes);
    // Section 18 prints once per group, so this also checks how many groups were closed.
    EXPECT_EQ(Totais(run, 18), c.totaisGrupo);
    EXPECT_EQ(Totais(run, 19), std::vector<std::string>{c.totalGeral});
    std::vector<std::string> linhas;
    // Section 16 carries the synthetic person lines; the analytic cases expect none, hence the
    // empty list there.
    for (auto& v : run.At(16, {"pNomePessoaPag", "pValorReceber"})) linhas.push_back(v["pNomePessoaPag"] + "|" + v["pValorReceber"]);
    EXPECT_EQ(linhas, c.linhasPessoa);
  }
}

// Checks the published header values and the fields of each analytic installment line, property
// line, development, structure and observation.
TEST(RptInstallmentsDue, InstallmentLineAndHeader) {
  ScratchDatabase db(kBase + kVendas);
  // No pOrdenar is given, so the expected lines come in the person grouping: Bruno's two
  // installments, then Carla's.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pModelo", "1"}, {"pExibirObs", "1"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // With no initial date the title uses "Até" and the final date, followed by the model name.
  EXPECT_EQ(run.Value("pTituloRelatorio"), "Parcelas a Receber Até 31/12/2026 - Modelo Analítico");
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Teste Ltda");
  EXPECT_EQ(run.Value("pInscrFederal"), "12.345.678/0001-90");

  // Only these keys are read from each print of section 10, so the comparison ignores any other
  // published value.
  const std::vector<std::string> chaves = {"pCodigoVenda", "pCodigoParcela", "pQtdParcela", "pTipoProcessoParcela",
                                           "pSituacao", "pDataVencimento", "pValorParcela", "pValorReceber", "pMoeda",
                                           "pCodigoPessoaPag", "pNomePessoaPag"};
  // Codes are zero-padded to four digits. The down payment's count comes from its one-installment
  // series, the regular installment's from its 24-installment series. The partial one shows 500,00
  // - 200,00 = 300,00 still to receive. pMoeda stays empty and the amounts carry R$ because none
  // of these sales is converted.
  Linhas esperado = {
      {{"pCodigoVenda", "0001"}, {"pCodigoParcela", "1"}, {"pQtdParcela", "1"}, {"pTipoProcessoParcela", "Entrada"},
       {"pSituacao", "Aberto"}, {"pDataVencimento", "10/01/2026"}, {"pValorParcela", "R$1.000,00"},
       {"pValorReceber", "R$1.000,00"}, {"pMoeda", ""}, {"pCodigoPessoaPag", "0030"}, {"pNomePessoaPag", "Bruno Pagador"}},
      {{"pCodigoVenda", "0001"}, {"pCodigoParcela", "1"}, {"pQtdParcela", "24"}, {"pTipoProcessoParcela", "Parcela"},
       {"pSituacao", "Parcial"}, {"pDataVencimento", "10/02/2026"}, {"pValorParcela", "R$500,00"},
       {"pValorReceber", "R$300,00"}, {"pMoeda", ""}, {"pCodigoPessoaPag", "0030"}, {"pNomePessoaPag", "Bruno Pagador"}},
      // No series: the plan's count.
      {{"pCodigoVenda", "0002"}, {"pCodigoParcela", "1"}, {"pQtdParcela", "10"}, {"pTipoProcessoParcela", "Parcela"},
       {"pSituacao", "Aberto"}, {"pDataVencimento", "10/02/2026"}, {"pValorParcela", "R$700,00"},
       {"pValorReceber", "R$700,00"}, {"pMoeda", ""}, {"pCodigoPessoaPag", "0031"},
       {"pNomePessoaPag", "Carla Compradora"}},
  };
  // Installments that are paid, due after 2026, or of office 2 are absent, so exactly three lines
  // are expected.
  EXPECT_EQ(run.At(10, chaves), esperado);

  // One property line per listed installment: two for property 101 (sale 1) and one for 102 (sale
  // 2).
  Linhas imoveis = run.At(14, {"pCodigoImovel", "pCodigoProprietario", "pNomeProprietario"});
  ASSERT_EQ(imoveis.size(), 3u);
  // The third line is property 102, whose responsible owner is person 20.
  EXPECT_EQ(imoveis[2], (std::map<std::string, std::string>{
                            {"pCodigoImovel", "0102"}, {"pCodigoProprietario", "0020"}, {"pNomeProprietario", "Ana Proprietária"}}));
  // The development line joins its code and name with a blank.
  EXPECT_EQ(run.At(20, {"pDescrEmpreend"})[0].at("pDescrEmpreend"), "1 Residencial Teste");
  EXPECT_EQ(run.At(21, {"pDescrEstrutura"})[0].at("pDescrEstrutura"), "Bloco A - Apto 101");
  // Only the down payment has an observation, so exactly one section 17 prints, with the "Obs.: "
  // prefix.
  EXPECT_EQ(run.At(17, {"pObsEntrada"}), (Linhas{{{"pObsEntrada", "Obs.: Sinal pago em cheque"}}}));
}

// ---- filters ----

TEST(RptInstallmentsDue, Filters) {
  // Each case changes one parameter on top of analytic model 1 and lists the installment lines
  // expected in order.
  ScratchDatabase db(kBase + kVendas);
  struct Caso {
    Params params;
    std::vector<std::string> parcelas;  // pCodigoVenda pDataVencimento of each installment line
  };
  // The first case keeps the defaults and shows all three lines. The person filter is given with
  // surrounding blanks, so it is trimmed before it is used. Property 101 and development 1 select
  // the same two lines of sale 1.
  const std::vector<Caso> casos = {
      {{}, {"0001 10/01/2026", "0001 10/02/2026", "0002 10/02/2026"}},
      {{{"pDataInicial", "01/02/2026"}}, {"0001 10/02/2026", "0002 10/02/2026"}},
      {{{"pDataFinal", "31/01/2026"}}, {"0001 10/01/2026"}},
      {{{"pPessoaPagamento", " 31 "}}, {"0002 10/02/2026"}},
      {{{"pCodImovel", "101"}}, {"0001 10/01/2026", "0001 10/02/2026"}},
      {{{"pCodigoEmpreend", "1"}}, {"0001 10/01/2026", "0001 10/02/2026"}},
  };
  // Starts each case from fresh parameters, so a case never inherits the previous case's override.
  for (const auto& c : casos) {
    Params params = Parametros({{"pModelo", "1"}});
    // Replaces a parameter that already exists, such as pDataFinal, and appends any other;
    // appending a duplicate would leave two entries with the same name.
    for (const auto& p : c.params) {
      bool trocou = false;
      for (auto& q : params)
        if (q.first == p.first) q.second = p.second, trocou = true;
      if (!trocou) params.push_back(p);
    }
    // The trace names the last parameter, which is the case's own override when it was appended,
    // or pModelo for the empty case and the pDataFinal override.
    SCOPED_TRACE(params.back().first + "=" + params.back().second);
    ReportRun run = RunTrace(kRelatorio, db.path(), params);
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    std::vector<std::string> parcelas;
    // Each line is identified by its sale code and due date, enough to tell the three installments
    // apart.
    for (auto& v : run.At(10, {"pCodigoVenda", "pDataVencimento"})) parcelas.push_back(v["pCodigoVenda"] + " " + v["pDataVencimento"]);
    EXPECT_EQ(parcelas, c.parcelas);
  }
}

// Checks the title with both dates and the synthetic model name.
TEST(RptInstallmentsDue, TitleWithInitialDateAndSyntheticModel) {
  ScratchDatabase db(kBase + kVendas);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pDataInicial", "01/02/2026"}, {"pModelo", "2"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // With an initial date the title switches from "Até" to "Entre ... a ...".
  EXPECT_EQ(run.Value("pTituloRelatorio"), "Parcelas a Receber Entre 01/02/2026 a 31/12/2026 - Modelo Sintético");
}

// ---- validation and empty result ----

TEST(RptInstallmentsDue, InitialDateAfterFinalDateIsRejectedBeforeAnyQuery) {
  // An initial due date after the final one must fail while the parameters are read.
  ScratchDatabase db(kBase + kVendas);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pDataInicial", "01/01/2027"}, {"pModelo", "1"}}));
  EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
  EXPECT_EQ(run.result.message, "Data inicial não pode ser maior que a data final. Verifique!");
  EXPECT_EQ(run.result.ExitCode(), 1);
  // No statement and no section recorded shows the run stopped before the query.
  EXPECT_TRUE(run.Statements().empty());
  EXPECT_TRUE(run.Sections().empty());
}

// A window that ends before every due date yields an empty query.
TEST(RptInstallmentsDue, NoInstallmentInTheWindowPrintsNothing) {
  ScratchDatabase db(kBase + kVendas);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pDataFinal", "31/12/2025"}, {"pModelo", "1"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_TRUE(run.Sections().empty());
  // The title and company are still published even though no section prints.
  EXPECT_EQ(run.Value("pTituloRelatorio"), "Parcelas a Receber Até 31/12/2025 - Modelo Analítico");
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Teste Ltda");
  // No total is published when nothing is listed, so the total value stays empty.
  EXPECT_EQ(run.Value("pTotalReceber"), "");
}

// ---- an installment on several rows ----

// Sale 3 (Bruno) is of two properties outside any development: its one
// installment comes on two rows.
const std::string kVendaDoisImoveis = R"sql(
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO) values (1, 103, 1, '300');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA) values (1, 3, 0, 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 103);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA) values (1, 3, 30, 1);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 3, 1, 4, 1, 1, '2026-05-10', 400.00);
)sql";

// Runs both models on a sale of two properties and checks that its installment is listed and
// totalled once.
TEST(RptInstallmentsDue, InstallmentOfTwoPropertiesCountsOnce) {
  ScratchDatabase db(kBase + kVendaDoisImoveis);
  struct Caso {
    std::string modelo;
    std::vector<int> secoes;
    std::string total;
  };
  // Analytic: one installment line, then a property line for 102 and one for 103, with 400,00 in
  // the totals only once. Synthetic: a single person line.
  const std::vector<Caso> casos = {
      {"1", {8, 9, 10, 14, 14, 18, 19}, "400,00|400,00"},
      {"2", {15, 9, 16, 18, 19}, "|400,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("pModelo=" + c.modelo);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pModelo", c.modelo}}));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // Two section 14 prints in a row show the properties of one installment, not two installments.
    EXPECT_EQ(run.Sections(), c.secoes);
    EXPECT_EQ(Totais(run, 18), std::vector<std::string>{c.total});
    EXPECT_EQ(Totais(run, 19), std::vector<std::string>{c.total});
    // Only the synthetic model prints the person line; its amount has no currency prefix.
    if (c.modelo == "2") {
      EXPECT_EQ(run.At(16, {"pValorReceber"})[0].at("pValorReceber"), "400,00");
    }
  }
}

// ---- converted sales ----

// Three sales of Carla, one installment each: in dollars (quotation 5), in
// euros (a currency without a plural name) and in dollars without a quotation.
const std::string kVendasConvertidas = R"sql(
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA, VALORCOTACAO) values (1, 4, 1, 1, 5.000000);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA, VALORCOTACAO) values (1, 5, 1, 2, 4.000000);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA, VALORCOTACAO) values (1, 6, 1, 1, 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 4, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 5, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 6, 102);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 4, 31);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 5, 31);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 6, 31);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 4, 1, 2, 1, 2, '2026-03-10', 1000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, VALORBAIXA) values (1, 4, 1, 1, 250.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 5, 1, 2, 1, 1, '2026-03-10', 1000.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 6, 1, 2, 1, 1, '2026-03-10', 1000.00);
)sql";

// Converted sales show their amounts in the sale's currency, while the group and grand totals stay
// in reais.
TEST(RptInstallmentsDue, ConvertedSaleShowsItsCurrencyAndTotalsStayInReais) {
  ScratchDatabase db(kBase + kVendasConvertidas);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pModelo", "1"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Sale 4: 1.000,00 / 5 = 200,00, and (1.000,00 - 250,00) / 5 = 150,00 to receive, named with the
  // plural "Dólares". Sale 5: 1.000,00 / 4 = 250,00, shown as "Euro" because the euro has no
  // plural name.
  Linhas esperado = {
      {{"pCodigoVenda", "0004"}, {"pValorParcela", "200,00"}, {"pValorReceber", "150,00"}, {"pMoeda", "Dólares"}},
      {{"pCodigoVenda", "0005"}, {"pValorParcela", "250,00"}, {"pValorReceber", "250,00"}, {"pMoeda", "Euro"}},
      // No quotation to divide by: the amounts stay in reais.
      {{"pCodigoVenda", "0006"}, {"pValorParcela", "R$1.000,00"}, {"pValorReceber", "R$1.000,00"}, {"pMoeda", ""}},
  };
  EXPECT_EQ(run.At(10, {"pCodigoVenda", "pValorParcela", "pValorReceber", "pMoeda"}), esperado);
  // Totals in reais: 1.000,00 × 3 = 3.000,00 in installments, and 750,00 + 1.000,00 + 1.000,00 =
  // 2.750,00 to receive.
  EXPECT_EQ(Totais(run, 18), std::vector<std::string>{"3.000,00|2.750,00"});
  EXPECT_EQ(Totais(run, 19), std::vector<std::string>{"3.000,00|2.750,00"});
}

// ---- groups that add up to zero, and no grouping ----

// Alice (sorted first) owes one installment of 0,00.
const std::string kParcelaZero = R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (29, 'Alice Zero');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CONVERTERMOEDA, CODIGOMOEDA) values (1, 7, 0, 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 7, 102);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 7, 29);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 7, 1, 5, 1, 1, '2026-01-05', 0.00);
)sql";

// A person whose only installment is 0,00 still gets her group header, line and a 0,00 total.
TEST(RptInstallmentsDue, GroupAddingUpToZeroClosesWithItsTotal) {
  ScratchDatabase db(kBase + kVendas + kParcelaZero);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pModelo", "1"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Alice's group comes first and has no sections 20 or 21, because her property 102 is outside
  // any development.
  EXPECT_EQ(run.Sections(),
            (std::vector<int>{8, 9, 10, 14, 18, 9, 10, 20, 21, 14, 10, 20, 21, 14, 18, 9, 10, 14, 18, 19}));
  // Three group totals: Alice's zero group, then Bruno's and Carla's unchanged.
  EXPECT_EQ(Totais(run, 18), (std::vector<std::string>{"0,00|0,00", "1.500,00|1.300,00", "700,00|700,00"}));
  EXPECT_EQ(Totais(run, 19), std::vector<std::string>{"2.200,00|2.000,00"});
}

// A pOrdenar outside the known groupings must still run, keep the query's order, and close with a
// single total.
TEST(RptInstallmentsDue, OtherGroupingKeepsQueryOrderWithOneTotal) {
  ScratchDatabase db(kBase + kVendas);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros({{"pModelo", "1"}, {"pOrdenar", "5"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  std::vector<int> secoes = run.Sections();
  // No column headers, group headers or installment lines: only the property
  // lines of the three installments, then one total and the grand total.
  std::multiset<int> vistas(secoes.begin(), secoes.end());
  // Compared as a multiset, so only which sections print and how often matters, not their order:
  // two lines of property 101 with development and structure, and one of 102.
  EXPECT_EQ(vistas, (std::multiset<int>{20, 20, 21, 21, 14, 14, 14, 18, 19}));
  ASSERT_GE(secoes.size(), 2u);
  // Whatever order comes before, the last two sections must be the group total followed by the
  // grand total.
  EXPECT_EQ(std::vector<int>(secoes.end() - 2, secoes.end()), (std::vector<int>{18, 19}));
  EXPECT_EQ(Totais(run, 18), std::vector<std::string>{"2.200,00|2.000,00"});
}

// ---- the document ----

TEST(RptInstallmentsDue, DemoDocumentShowsOfficeTitleAndTotals) {
  // Renders the PDF from the demo database and searches its text, so these checks depend on the
  // demo data holding a dollar-converted sale.
  PdfRun pdf = RunPdfText(kRelatorio, DemoDatabase(),
                          {{"pCodigoEscrit", "1"}, {"pDataFinal", "31/12/2026"}, {"pModelo", "1"}});
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  EXPECT_NE(pdf.text.find("Imobiliária Horizonte Ltda"), std::string::npos);
  EXPECT_NE(pdf.text.find("Parcelas a Receber Até 31/12/2026 - Modelo Analítico"), std::string::npos);
  EXPECT_NE(pdf.text.find("Total geral"), std::string::npos);
  // Finding the currency's plural name shows a converted installment reached the document.
  EXPECT_NE(pdf.text.find("Dólares"), std::string::npos);
}

// ---- parameter form ----

TEST(RptInstallmentsDue, FormRules) {
  // Each case sets one editor, fires the change handler for it, then reads the state of another
  // editor.
  struct Caso {
    std::string alterado;  // the parameter whose value changed
    std::string valor;     // its new editor text
    std::string alvo;      // the parameter whose editor the rule switches
    bool habilitado, obrigatorio;
    std::string textoAlvo;  // the target editor's text afterwards
  };
  // A pModelo of 1, with or without blanks, enables pExibirObs and makes it required, while 2
  // disables it but keeps its text. A blank person disables pCodImovel and clears it. A change to
  // pOrdenar leaves both editors as they were.
  const std::vector<Caso> casos = {
      {"pModelo", "1", "pExibirObs", true, true, "1"},
      {"pModelo", " 1 ", "pExibirObs", true, true, "1"},
      {"pModelo", "2", "pExibirObs", false, false, "1"},
      {"pPessoaPagamento", "30;31", "pCodImovel", true, false, "101"},
      {"pPessoaPagamento", "  ", "pCodImovel", false, false, ""},
      // A change elsewhere switches nothing.
      {"pOrdenar", "1", "pExibirObs", true, false, "1"},
      {"pOrdenar", "1", "pCodImovel", true, false, "101"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alterado + "='" + c.valor + "' → " + c.alvo);
    host::NullSink sink;
    // A fresh report per case, so the enabled and required flags never carry over from an earlier
    // case.
    host::TnrwReport report(&sink);
    host::TnpqPowerParam* params = report.GetParams();
    // Both target editors get text before the handler runs, so the case can see whether the rule
    // keeps or clears it.
    params->EdFindFieldControl("pExibirObs")->SetAsString("1");
    params->EdFindFieldControl("pCodImovel")->SetAsString("101");
    // The report class is bound to the report before the change is fired, and the handler reads
    // the parameters through that report.
    rpt_installments_due::TRptInstallmentsDue r(&report);
    params->EdFindFieldControl(c.alterado)->SetAsString(c.valor);
    // The handler takes the changed item itself, looked up by name; the sender is not used here.
    r.DoParamChange(nullptr, params->Param(c.alterado));
    EXPECT_EQ(params->EdFindFieldControl(c.alvo)->Enabled(), c.habilitado);
    EXPECT_EQ(params->EdFindFieldControl(c.alvo)->Required(), c.obrigatorio);
    EXPECT_EQ(params->EdFindFieldControl(c.alvo)->GetAsString(), c.textoAlvo);
  }
}

}  // namespace
