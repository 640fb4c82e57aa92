// The commissions payable report run through the host on small databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Two offices (persons 1 and 2), agents 50, 51 and 52 (50 and 52 share a
// name), broker 55, owners 20 and 21. Property 101 of office 1 has two
// responsible owners, 102 one, 201 of office 2 none. Sale 1 of office 1 sells
// 101, sale 2 sells 102; sale 1 of office 2 sells 201.
const char* const kBase = R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Um Ltda', 2, '11.111.111/0001-11');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (2, 'Imobiliária Dois Ltda', 2, '22.222.222/0001-22');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'JOÃO DA SILVA');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (21, 'MARIA SOUZA');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (50, 'Ana Angariadora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (51, 'Bruno Captador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (52, 'Ana Angariadora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (55, 'Carlos Corretor');
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL) values (0, 'Real', 2);
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO) values (1, 101, 1, '100');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO) values (1, 102, 1, '200');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, NRENDERECO) values (2, 201, 1, '300');
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 21, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 20, 1, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (2, 1, 201);
)sql";

// Commission values are passed as text, so a test can insert "NULL" or "0" as the broker and put
// amounts into the SQL exactly as written.
std::string Comissao(int escrit, int venda, int parcela, int angariador, const char* corretor, int situacao,
                     const char* vencimento, const char* valor) {
  char sql[400];
  std::snprintf(sql, sizeof sql,
                "insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, "
                "CODIGOCORRETOR, SITUACAODOC, DATAVENCIMENTO, VALORCOMISSAO) values (%d, %d, %d, %d, %s, %d, '%s', %s);\n",
                escrit, venda, parcela, angariador, corretor, situacao, vencimento, valor);
  return sql;
}

// Inserts a write-off with a fixed date; its value is subtracted from the commission in
// SALDOPAGAR.
std::string Baixa(int escrit, int venda, int parcela, int baixa, const char* valor) {
  char sql[300];
  std::snprintf(sql, sizeof sql,
                "insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, "
                "DATABAIXA, VALORBAIXA) values (%d, %d, %d, %d, '2026-01-05', %s);\n",
                escrit, venda, parcela, baixa, valor);
  return sql;
}

// Office 1: sale 1 has installment 1 (Ana, broker 55, 10/01) and 2 (Bruno,
// no broker, 10/02, 400 of 1000 paid), each on two owner lines; sale 2 has
// installment 1 (Ana, broker 0, 10/02) and a paid installment 2 that is not listed.
std::string Listagem() {
  // The listed installments add up to 1000 + 1000 + 500 = 2500 in commissions and 1000 + 600 + 500
  // = 2100 in balance. Sale 2 has PARCELAS 2 even though its status-3 installment 2 is filtered
  // out.
  return std::string(kBase) + Comissao(1, 1, 1, 50, "55", 1, "2026-01-10", "1000.00") +
         Comissao(1, 1, 2, 51, "NULL", 2, "2026-02-10", "1000.00") + Baixa(1, 1, 2, 1, "400.00") +
         Comissao(1, 2, 1, 50, "0", 1, "2026-02-10", "500.00") +
         Comissao(1, 2, 2, 50, "55", 3, "2026-03-10", "500.00");
}

// Covers the whole year, and any extra parameters are appended after the defaults.
Params Parametros(const std::string& tipo_quebra, Params extra = {}) {
  Params p{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/12/2026"}, {"pTipoQuebra", tipo_quebra}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

using Totais = std::vector<std::pair<std::string, std::string>>;  // (commission, balance) per print

// Collects one (commission, balance) pair for each print of the section.
Totais TotaisDe(const ReportRun& run, int section) {
  Totais out;
  for (auto& v : run.At(section, {"pTotalComissao", "pTotalPagar"})) out.emplace_back(v["pTotalComissao"], v["pTotalPagar"]);
  return out;
}

std::vector<std::string> ValoresDe(const ReportRun& run, int section, const std::string& key) {
  std::vector<std::string> out;
  for (auto& v : run.At(section, {key})) out.push_back(v[key]);
  return out;
}

// Returns the first n words of the page trace, where each word is "p<page>:<section>". For
// example, "p1:1 p1:10" means page 1 printed section 1 and then section 10.
std::string Primeiras(const std::string& pages, int n) {
  std::istringstream in(pages);
  std::string word, out;
  for (int i = 0; i < n && in >> word; ++i) out += (i ? " " : "") + word;
  return out;
}

TEST(RptCommissionsPayable, GroupsByDueDateOrAgentOrNotAtAll) {
  struct Caso {
    std::string tipo;
    std::vector<int> secoes;
    std::string inicio;  // the page header and what follows it
    int cabecalho_grupo;
    std::vector<std::string> grupos;
    Totais subtotais;
  };
  const std::vector<Caso> casos = {
      {"0",
       {10, 15, 11, 12, 12, 13, 16, 15, 11, 12, 13, 11, 12, 12, 13, 16, 17},
       "p1:1 p1:10",
       15,
       {"10/01/2026", "10/02/2026"},
       {{"1.000,00", "1.000,00"}, {"1.500,00", "1.100,00"}}},
      {"1",
       {8, 14, 9, 12, 12, 9, 12, 16, 14, 9, 12, 12, 16, 17},
       "p1:1 p1:8",
       14,
       {"Ana Angariadora", "Bruno Captador"},
       {{"1.500,00", "1.500,00"}, {"1.000,00", "600,00"}}},
      {"2", {}, "p1:1 p1:12", 0, {}, {{"2.500,00", "2.100,00"}}},
  };
  ScratchDatabase db(Listagem());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo);
    ReportRun run = RunTrace("RptCommissionsPayable", db.path(), Parametros(c.tipo));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    if (!c.secoes.empty()) {
      EXPECT_EQ(run.Sections(), c.secoes);
    }
    EXPECT_EQ(Primeiras(run.Pages(), 2), c.inicio);
    if (c.cabecalho_grupo) {
      EXPECT_EQ(ValoresDe(run, c.cabecalho_grupo, c.cabecalho_grupo == 15 ? "pVencimento" : "pDescAngariador"), c.grupos);
    }
    EXPECT_EQ(TotaisDe(run, 16), c.subtotais);
    EXPECT_EQ(TotaisDe(run, 17), (Totais{{"2.500,00", "2.100,00"}}));
    auto secoes = run.Sections();
    // Five owner lines in every mode: 2 + 2 + 1.
    EXPECT_EQ(std::count(secoes.begin(), secoes.end(), 12), 5);
    if (c.tipo == "2") {
      for (int s : {8, 9, 10, 11, 14, 15}) EXPECT_EQ(std::count(secoes.begin(), secoes.end(), s), 0) << s;
    }
  }
}

TEST(RptCommissionsPayable, PublishesTheLinesOfAnInstallment) {
  ScratchDatabase db(Listagem());
  ReportRun run = RunTrace("RptCommissionsPayable", db.path(), Parametros("0"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  const std::vector<std::string> chaves = {"pCodigoVenda", "pParcela",     "pSituacao",  "pVencimento",
                                           "pComissao",    "pSaldoPagar",  "pCodigoAngariador",
                                           "pDescCorretor", "pCodigoImovel", "pProprietario"};
  auto linhas = run.At(12, chaves);
  ASSERT_EQ(linhas.size(), 5u);
  // 10/02: Ana's installment of sale 2 (broker 0), then Bruno's of sale 1 (no broker, part paid).
  EXPECT_EQ(linhas[2]["pCodigoVenda"], "0002");
  EXPECT_EQ(linhas[2]["pParcela"], "0001 / 0002");
  EXPECT_EQ(linhas[2]["pDescCorretor"], "");
  // The owner's upper-case name is capitalized word by word.
  EXPECT_EQ(linhas[2]["pProprietario"], "0020 - João Da Silva");
  EXPECT_EQ(linhas[3]["pCodigoVenda"], "0001");
  EXPECT_EQ(linhas[3]["pParcela"], "0002 / 0002");
  EXPECT_EQ(linhas[3]["pSituacao"], "Parcial");
  EXPECT_EQ(linhas[3]["pVencimento"], "10/02/2026");
  EXPECT_EQ(linhas[3]["pComissao"], "1.000,00");
  EXPECT_EQ(linhas[3]["pSaldoPagar"], "600,00");
  EXPECT_EQ(linhas[3]["pCodigoAngariador"], "0051");
  EXPECT_EQ(linhas[3]["pDescCorretor"], "");
  EXPECT_EQ(linhas[0]["pDescCorretor"], "  |  Corretor: 0055 - Carlos Corretor");
  EXPECT_EQ(linhas[0]["pCodigoImovel"], "0101");
  // The property in the test has no street data, so the coalesced address starts with "Apartamento
  // - ", then an empty street, a space, another empty field and ", ".
  EXPECT_EQ(run.Value("pDescImovel").substr(0, 16), "Apartamento -  ,");
}

TEST(RptCommissionsPayable, CountsAnInstallmentOnSeveralOwnerLinesOnce) {
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 1, 50, "55", 1, "2026-01-10", "1000.00") +
                     Baixa(1, 1, 1, 1, "250.00"));
  ReportRun run = RunTrace("RptCommissionsPayable", db.path(), Parametros("0"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // The installment prints on two owner lines yet is counted once: 1000 in commission, and 1000 -
  // 250 = 750 in balance.
  EXPECT_EQ(run.Sections(), (std::vector<int>{10, 15, 11, 12, 12, 13, 16, 17}));
  auto proprietarios = ValoresDe(run, 12, "pProprietario");
  // Sorting is needed because the index does not order owners within an installment.
  std::sort(proprietarios.begin(), proprietarios.end());
  EXPECT_EQ(proprietarios, (std::vector<std::string>{"0020 - João Da Silva", "0021 - Maria Souza"}));
  EXPECT_EQ(TotaisDe(run, 16), (Totais{{"1.000,00", "750,00"}}));
  EXPECT_EQ(TotaisDe(run, 17), (Totais{{"1.000,00", "750,00"}}));
}

// Office 1 and office 2 each have sale 1, installment 1, due the same day:
// the same group key and the same installment numbers on both sides of the break.
TEST(RptCommissionsPayable, CompanyBreakAndCompanyHeader) {
  struct Caso {
    std::string quebra, escrit;
    std::string paginas;
    std::vector<std::string> nomes, inscricoes;  // at each page header
    Totais subtotais;
    size_t consultas_empresa;
  };
  const std::string duas_paginas =
      "p1:1 p1:10 p1:15 p1:11 p1:12 p1:12 p1:13 p1:16 p2:1 p2:10 p2:15 p2:11 p2:12 p2:13 p2:16 p2:17";
  const std::vector<Caso> casos = {
      {"257", "", duas_paginas,  // the mode is the low byte of the parameter
       {"Imobiliária Um Ltda", "Imobiliária Dois Ltda"},
       {"11.111.111/0001-11", "22.222.222/0001-22"},
       {{"1.000,00", "1.000,00"}, {"300,00", "300,00"}},
       4},
      {"1", "", duas_paginas,
       {"Imobiliária Um Ltda", "Imobiliária Dois Ltda"},
       {"11.111.111/0001-11", "22.222.222/0001-22"},
       {{"1.000,00", "1.000,00"}, {"300,00", "300,00"}},
       4},
      {"0", "1..2", "p1:1 p1:10 p1:15 p1:11 p1:12 p1:12 p1:13 p1:11 p1:12 p1:13 p1:16 p1:17", {"Vendas"}, {""},
       {{"1.300,00", "1.300,00"}}, 0},
      {"2", "", "p1:1 p1:10 p1:15 p1:11 p1:12 p1:12 p1:13 p1:11 p1:12 p1:13 p1:16 p1:17", {"Imobiliária Um Ltda"},
       {"11.111.111/0001-11"}, {{"1.300,00", "1.300,00"}}, 4},
      {"0", "2", "p1:1 p1:10 p1:15 p1:11 p1:12 p1:13 p1:16 p1:17", {"Imobiliária Dois Ltda"},
       {"22.222.222/0001-22"}, {{"300,00", "300,00"}}, 2},
  };
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 1, 50, "55", 1, "2026-01-10", "1000.00") +
                     Comissao(2, 1, 1, 51, "NULL", 1, "2026-01-10", "300.00"));
  for (const Caso& c : casos) {
    SCOPED_TRACE("pQuebraEmpresa " + c.quebra + ", pCodigoEscrit " + c.escrit);
    ReportRun run = RunTrace("RptCommissionsPayable", db.path(),
                             Parametros("0", {{"pQuebraEmpresa", c.quebra}, {"pCodigoEscrit", c.escrit}}));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(run.Pages(), c.paginas);
    EXPECT_EQ(ValoresDe(run, 1, "pNomeEmpresa"), c.nomes);
    EXPECT_EQ(ValoresDe(run, 1, "pInscrFederal"), c.inscricoes);
    EXPECT_EQ(TotaisDe(run, 16), c.subtotais);
    // Every case includes office 2, whose property 201 has no owner, as the last line.
    EXPECT_EQ(ValoresDe(run, 12, "pProprietario").back(), "0000 - ");  // property 201 has no owner
    // The company is looked up once per company, not for every line.
    size_t consultas = 0;
    for (const std::string& sql : run.Statements())
      if (sql.find("FROM PessoaFinanceiro WHERE") != std::string::npos) ++consultas;
    EXPECT_EQ(consultas, c.consultas_empresa);
  }
}

TEST(RptCommissionsPayable, AnEmptyResultPrintsNothing) {
  struct Caso {
    std::string inicial, titulo;
  };
  const std::vector<Caso> casos = {{"01/01/2026", "Comissões a Pagar Entre 01/01/2026 a 31/12/2026"},
                                   {"", "Comissões a Pagar Até 31/12/2026"}};
  // One installment has status 3 and the other is due after pDataFinal, so both are filtered out.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 1, 50, "55", 3, "2026-01-10", "1000.00") +
                     Comissao(1, 1, 2, 50, "55", 1, "2027-01-10", "1000.00"));
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptCommissionsPayable", db.path(),
                             {{"pDataInicial", c.inicial}, {"pDataFinal", "31/12/2026"}, {"pQuebraEmpresa", "1"}});
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_TRUE(run.Sections().empty());
    EXPECT_EQ(run.Value("pTituloRelatorio"), c.titulo);
    EXPECT_EQ(run.Value("pNomeEmpresa"), "");
    // Only the main query runs, with no company lookup.
    EXPECT_EQ(run.Statements().size(), 1u);
  }
}

// A group whose commissions add up to 0 (an amount and its reversal) still
// closes with its subtotal, and its balance stays out of the next group.
TEST(RptCommissionsPayable, AZeroSumGroupClosesWithItsSubtotal) {
  // Installments of 200 (with 50 written off, leaving 150) and -200 are due on the same day, so
  // that group's subtotal is 0 in commission and 150 - 200 = -50 in balance.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 1, 1, 50, "55", 2, "2026-01-10", "200.00") +
                     Baixa(1, 1, 1, 1, "50.00") + Comissao(1, 2, 1, 50, "55", 1, "2026-01-10", "-200.00") +
                     Comissao(1, 2, 2, 50, "55", 1, "2026-02-10", "100.00"));
  ReportRun run = RunTrace("RptCommissionsPayable", db.path(), Parametros("0"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(TotaisDe(run, 16), (Totais{{"0,00", "-50,00"}, {"100,00", "100,00"}}));
  EXPECT_EQ(TotaisDe(run, 17), (Totais{{"100,00", "50,00"}}));
  EXPECT_EQ(run.Sections(), (std::vector<int>{10, 15, 11, 12, 12, 13, 11, 12, 13, 16, 15, 11, 12, 13, 16, 17}));
}

// Agents 50 and 52 share a name: grouped by agent each keeps one group, in
// code order; grouped by due date a day lists them by name, then sale.
TEST(RptCommissionsPayable, AgentsOfTheSameNameStayApart) {
  // By agent, agent 50 comes before 52 by code, with 10 + 30 = 40 against 20 + 40 = 60.
  ScratchDatabase db(std::string(kBase) + Comissao(1, 2, 1, 50, "55", 1, "2026-01-10", "10.00") +
                     Comissao(1, 2, 2, 52, "55", 1, "2026-01-15", "20.00") +
                     Comissao(1, 2, 3, 50, "55", 1, "2026-01-20", "30.00") +
                     Comissao(1, 1, 1, 52, "55", 1, "2026-01-20", "40.00"));
  ReportRun run = RunTrace("RptCommissionsPayable", db.path(), Parametros("1"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(ValoresDe(run, 14, "pCodigoAngariador"), (std::vector<std::string>{"0050", "0052"}));
  EXPECT_EQ(TotaisDe(run, 16), (Totais{{"40,00", "40,00"}, {"60,00", "60,00"}}));

  ReportRun por_data = RunTrace("RptCommissionsPayable", db.path(), Parametros("0"));
  ASSERT_EQ(por_data.result.status, host::RunResult::Status::Done) << por_data.result.message;
  // On 10/01 agent 50 appears and on 10/15 agent 52. On 10/20 both agents have the same name, so
  // sale 1 (agent 52) comes before sale 2 (agent 50).
  EXPECT_EQ(ValoresDe(por_data, 11, "pCodigoAngariador"), (std::vector<std::string>{"0050", "0052", "0052", "0050"}));
}

TEST(RptCommissionsPayable, FiltersByCompanyAgentAndBroker) {
  struct Caso {
    Params filtro;
    std::vector<std::string> parcelas;  // sale/installment at each installment header
  };
  const std::vector<Caso> casos = {
      {{}, {"1/1", "2/1", "1/2", "1/1"}},
      {{{"pCodigoEscrit", "1"}}, {"1/1", "2/1", "1/2"}},
      {{{"pAngariador", "51"}}, {"1/2", "1/1"}},
      {{{"pCodigoCorretor", "55"}}, {"1/1", "1/1"}},
      {{{"pAngariador", "50;51"}, {"pCodigoCorretor", "55"}, {"pCodigoEscrit", "2"}}, {"1/1"}},
  };
  // Adds an office 2 installment due 10/03, for agent 51 with broker 55.
  ScratchDatabase db(Listagem() + Comissao(2, 1, 1, 51, "55", 1, "2026-03-10", "300.00"));
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptCommissionsPayable", db.path(), Parametros("0", c.filtro));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    std::vector<std::string> parcelas;
    for (auto& v : run.At(11, {"pCodigoVenda", "pParcela"}))
      parcelas.push_back(std::to_string(std::stoi(v["pCodigoVenda"])) + "/" + std::to_string(std::stoi(v["pParcela"])));
    EXPECT_EQ(parcelas, c.parcelas) << run.Statements().front();
  }
}

TEST(RptCommissionsPayable, RendersThroughItsLayout) {
  ScratchDatabase db(Listagem());
  // Agent grouping for office 1 only; 2.100,00 is the grand total balance.
  PdfRun pdf = RunPdfText("RptCommissionsPayable", db.path(), Parametros("1", {{"pCodigoEscrit", "1"}}));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* esperado : {"Imobiliária Um Ltda", "Comissões a Pagar Entre 01/01/2026 a 31/12/2026",
                               "Bruno Captador", "Saldo a pagar", "2.100,00"})
    EXPECT_NE(pdf.text.find(esperado), std::string::npos) << esperado;
}

}  // namespace
