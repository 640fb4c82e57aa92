// The sales-by-lister report run through the host on small databases.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/support/harness.h"

using namespace testing_support;

namespace {

// Company 1 and its listing agents: Ana (51) and two agents named Carlos (50
// and 52). Sale 1 (two properties, two commission installments to agent 50,
// two responsible sellers) is in dollars with a plan whose series carry two
// quotations; sale 2 (agents 50, 51, 52) has no plan and is in reais; sale 3
// is cancelled; sale 4's plan quotes 0 and sale 5 is in dollars without a
// quotation. Company 2 has a sale of agent 50 on the same day as sale 1.
const char* const kBase = R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (1, 'Imobiliária Alfa Ltda');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Olga Proprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (30, 'Bruno Comprador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (40, 'Davi Vendedor');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (41, 'Eva Vendedora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (50, 'Carlos Angariador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (51, 'Ana Angariadora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (52, 'Carlos Angariador');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (0, 'Real');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (1, 'Dólar');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'das Flores');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (1, 101, 1, 1, '100');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, COMPLEMENTO) values (1, 102, 1, 1, '200', 'Apto 11');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (1, 103, 1, 1, '300');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (2, 101, 1, 1, '900');
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 20, 1, 1);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO, CODIGOMOEDA, VALORCOTACAO) values (1, 1, '2025-03-10', null, 0, 100000, 5000, 1, 4);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO, CODIGOMOEDA, VALORCOTACAO) values (1, 2, '2025-04-01', null, 1, 200000, 10000, 0, null);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO, CODIGOMOEDA, VALORCOTACAO) values (1, 3, '2025-04-02', '2025-04-20', 0, 700000, 35000, 0, null);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO, CODIGOMOEDA, VALORCOTACAO) values (1, 4, '2025-06-01', null, 0, 40000, 2000, 0, null);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO, CODIGOMOEDA, VALORCOTACAO) values (1, 5, '2025-06-02', null, 0, 50000, 2500, 1, null);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO, CODIGOMOEDA, VALORCOTACAO) values (2, 1, '2025-03-10', null, 0, 900000, 45000, 0, null);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 103);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 103);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 4, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 5, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (2, 1, 101);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, RESPONSAVEL) values (1, 1, 41, 1);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, RESPONSAVEL) values (1, 1, 40, 1);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 30);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, CODIGOMOEDAPARCELA, VALORCOTACAOMOEDAPARC) values (1, 1, 0, 1, 1, 4);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, CODIGOMOEDAPARCELA, VALORCOTACAOMOEDAPARC) values (1, 1, 2, 1, 1, 5);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, CODIGOMOEDAPARCELA, VALORCOTACAOMOEDAPARC) values (1, 4, 0, 1, 1, 0);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 1, 1, 50);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 1, 2, 50);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 2, 1, 52);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 2, 2, 51);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 2, 3, 50);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 3, 1, 50);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 4, 1, 51);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 5, 1, 51);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (2, 1, 1, 50);
)sql";

// Defaults to company 1, the whole of 2025 and the given model. Each extra pair either replaces
// the value of a key already present or is appended: pAngariador 52 adds a filter, while
// pCodigoEscrit 3 swaps the company.
Params Parametros(const std::string& modelo, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pDataVendaInicial", "01/01/2025"}, {"pDataVendaFinal", "31/12/2025"},
           {"pModelo", modelo}};
  for (const auto& e : extra) {
    bool trocado = false;
    for (auto& q : p)
      if (q.first == e.first) q.second = e.second, trocado = true;
    if (!trocado) p.push_back(e);
  }
  return p;
}

using Textos = std::vector<std::string>;
using Linha = std::map<std::string, std::string>;

// Joins section numbers with single spaces, so 8, 9 and 11 give 8 9 11 and whole sequences compare
// as one string.
std::string Juntar(const std::vector<int>& secoes) {
  std::string out;
  for (int s : secoes) (out += (out.empty() ? "" : " ")) += std::to_string(s);
  return out;
}

// The values of one key at each printing of a section, in print order.
Textos Coluna(const ReportRun& run, int section, const std::string& key) {
  Textos out;
  for (auto& v : run.At(section, {key})) out.push_back(v.at(key));
  return out;
}

// Agents in order 51 (Ana), 50 and 52 (both Carlos): Ana's sales 2, 4, 5;
// Carlos 50's sales 1 (two properties) and 2; Carlos 52's sale 2.
const char* const kAnalitico = "15 13 14 13 14 13 14 15 13 14 14 13 14 15 13 14 11";

TEST(RptSalesByLister, EachModel) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string modelo, secoes;
  };
  // The padded interval checks that the model is trimmed and read as an expression, not only as a
  // list.
  const std::vector<Caso> casos = {
      {"1", "8 9 9 9 11"},
      {"2", std::string("12 ") + kAnalitico},
      {"1;2", std::string("8 9 9 9 11 12 ") + kAnalitico},
      {" 1..2 ", std::string("8 9 9 9 11 12 ") + kAnalitico},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("pModelo '" + c.modelo + "'");
    ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros(c.modelo));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    EXPECT_EQ(Juntar(run.Sections()), c.secoes);
  }
}

// One line per agent, by name and then code; the count is the agent's number
// of sales, and each sale is summed once however many installments and
// properties it has.
TEST(RptSalesByLister, SyntheticLinePerAgent) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros("1"));
  // Ana's sales 2, 4 and 5 give 200.000 + 40.000 + 50.000 and 10.000 + 2.000 + 2.500. Carlos 50's
  // sales 1 and 2 give 300.000, with sale 3 cancelled and company 2's sale left out. Sale 1 counts
  // once despite two installments and two properties.
  const std::vector<Linha> esperadas = {
      {{"R1", "0051"}, {"R2", "Ana Angariadora"}, {"R3", "0003"}, {"R4", "290.000,00"}, {"R5", "14.500,00"}},
      {{"R1", "0050"}, {"R2", "Carlos Angariador"}, {"R3", "0002"}, {"R4", "300.000,00"}, {"R5", "15.000,00"}},
      {{"R1", "0052"}, {"R2", "Carlos Angariador"}, {"R3", "0001"}, {"R4", "200.000,00"}, {"R5", "10.000,00"}},
  };
  EXPECT_EQ(run.At(9, {"R1", "R2", "R3", "R4", "R5"}), esperadas);
}

// Every sale listed once per agent, with its one responsible seller (the
// lowest code), its currency and the value in it; a sale without a plan is
// listed like the others, in its own currency.
TEST(RptSalesByLister, AnalyticSaleRows) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros("2"));
  // Agent headings in name order, the two Carlos by code.
  EXPECT_EQ(Coluna(run, 15, "R1"), (Textos{"0051", "0050", "0052"}));
  struct Venda {
    std::string data, codigo, tipo, vendedor, nome_vendedor, moeda, nome_moeda, valor, comissao, na_moeda;
  };
  // Ana's sales 2, 4 and 5, then Carlos 50's sales 1 and 2, then Carlos 52's sale 2. Sales with no
  // seller row show code 0000 and an empty name, and only sale 1 has a value in its currency.
  const std::vector<Venda> esperadas = {
      {"01/04/2025", "0002", "Promessa de Compra e Venda", "0000", "", "0000", "Real", "200.000,00", "10.000,00", ""},
      {"01/06/2025", "0004", "Compra e Venda", "0000", "", "0001", "Dólar", "40.000,00", "2.000,00", ""},  // quotation 0
      {"02/06/2025", "0005", "Compra e Venda", "0000", "", "0001", "Dólar", "50.000,00", "2.500,00", ""},  // no quotation
      {"10/03/2025", "0001", "Compra e Venda", "0040", "Davi Vendedor", "0001", "Dólar", "100.000,00", "5.000,00",
       "20.000,00"},  // the highest of the plan's quotations
      {"01/04/2025", "0002", "Promessa de Compra e Venda", "0000", "", "0000", "Real", "200.000,00", "10.000,00", ""},
      {"01/04/2025", "0002", "Promessa de Compra e Venda", "0000", "", "0000", "Real", "200.000,00", "10.000,00", ""},
  };
  const auto linhas = run.At(13, {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10"});
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (size_t i = 0; i < linhas.size(); ++i) {
    SCOPED_TRACE("venda " + esperadas[i].codigo);
    const Venda& e = esperadas[i];
    EXPECT_EQ(linhas[i], (Linha{{"R1", e.data}, {"R2", e.codigo}, {"R3", e.tipo}, {"R4", e.vendedor},
                                {"R5", e.nome_vendedor}, {"R6", e.moeda}, {"R7", e.nome_moeda}, {"R8", e.valor},
                                {"R9", e.comissao}, {"R10", e.na_moeda}}));
  }
  auto imoveis = run.At(14, {"R1", "R2"});
  // Seven property rows: Ana's 103, 101 and 101, Carlos 50's 101, 102 and 103, and Carlos 52's
  // 103. Rows 3 and 4 are sale 1's two properties, the second with its complement.
  ASSERT_EQ(imoveis.size(), 7u);
  EXPECT_EQ(imoveis[3], (Linha{{"R1", "0101"}, {"R2", "Apartamento - Rua das Flores, 100 - Centro - Curitiba/PR"}}));
  EXPECT_EQ(imoveis[4],
            (Linha{{"R1", "0102"}, {"R2", "Apartamento - Rua das Flores, 200 Apto 11 - Centro - Curitiba/PR"}}));
}

TEST(RptSalesByLister, Filters) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params filtros;
    Textos agentes;  // R1 of the synthetic lines
    Textos vendas;   // R2 of the analytic sale rows
    Textos imoveis;  // R1 of the property rows
  };
  // Agent 52 keeps only sale 2 and its property 103. The interval 50..51 keeps Ana and Carlos 50
  // but drops Carlos 52, though sale 2 is his too. Buyer 30 is on sale 1 only, and a start date of
  // 01/06/2025 leaves Ana's sales 4 and 5.
  const std::vector<Caso> casos = {
      {{{"pAngariador", "52"}}, {"0052"}, {"0002"}, {"0103"}},
      {{{"pAngariador", "50..51"}}, {"0051", "0050"}, {"0002", "0004", "0005", "0001", "0002"},
       {"0103", "0101", "0101", "0101", "0102", "0103"}},
      {{{"pComprador", "30"}}, {"0050"}, {"0001"}, {"0101", "0102"}},
      // The owner filter keeps the sales with a property of that owner, and of them that property.
      {{{"pProprietario", "20"}}, {"0050"}, {"0001"}, {"0102"}},
      {{{"pDataVendaInicial", "01/06/2025"}}, {"0051"}, {"0004", "0005"}, {"0101", "0101"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.filtros));
    // Both parts run, so agents, sale rows and property rows are checked under the same filter.
    ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros("1;2", c.filtros));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    EXPECT_EQ(Coluna(run, 9, "R1"), c.agentes);
    EXPECT_EQ(Coluna(run, 13, "R2"), c.vendas);
    EXPECT_EQ(Coluna(run, 14, "R1"), c.imoveis);
  }
}

// Sales of one agent on one day and of one type follow by code: a sale's
// properties stay together under its one row.
TEST(RptSalesByLister, SalesOfOneDayAndTypePrintOnceEach) {
  // Sale 6 shares sale 1's agent (50), day and type, and has properties 101 and 103.
  ScratchDatabase db(std::string(kBase) + R"sql(
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO) values (1, 6, '2025-03-10', 0, 1000, 50);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 6, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 6, 103);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 6, 1, 50);
)sql");
  ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros("2", {{"pAngariador", "50"}}));
  // Two properties print under sale 1, two under sale 6 and one under sale 2. If the rows of sales
  // 1 and 6 interleaved, the sale-change check would print each sale row more than once.
  EXPECT_EQ(Juntar(run.Sections()), "12 15 13 14 14 13 14 14 13 14 11");
  EXPECT_EQ(Coluna(run, 13, "R2"), (Textos{"0001", "0006", "0002"}));
  EXPECT_EQ(Coluna(run, 14, "R1"), (Textos{"0101", "0102", "0101", "0103", "0103"}));
}

// An agent with more sales than a list of codes may hold (1500): the values
// of every sale are summed, each once.
TEST(RptSalesByLister, AgentWithManySales) {
  // Sales 1000 to 2599, 1600 in all, each worth 10 with commission 1, all to agent 53.
  ScratchDatabase db(std::string(kBase) + R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (53, 'Zeca Angariador');
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1000;
BEGIN
  WHILE (I < 2600) DO
  BEGIN
    INSERT INTO VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO)
      VALUES (1, :I, '2025-08-01', 0, 10, 1);
    INSERT INTO VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) VALUES (1, :I, 101);
    INSERT INTO VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) VALUES (1, :I, 1, 53);
    I = I + 1;
  END
END^
SET TERM ; ^
)sql");
  ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros("1", {{"pAngariador", "53"}}));
  ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
  // 1600 × 10 gives 16.000,00 and 1600 × 1 gives 1.600,00; the count already has four digits and
  // prints as 1600.
  EXPECT_EQ(run.At(9, {"R1", "R3", "R4", "R5"}),
            (std::vector<Linha>{{{"R1", "0053"}, {"R3", "1600"}, {"R4", "16.000,00"}, {"R5", "1.600,00"}}}));
}

// Paginated, every page of a part starts with that part's column headers.
TEST(RptSalesByLister, EachPageHeadsItsPartsColumns) {
  // Sixty agents with one sale each, enough to spread both parts over three pages or more.
  ScratchDatabase db(std::string(kBase) + R"sql(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1000;
BEGIN
  WHILE (I < 1060) DO
  BEGIN
    INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) VALUES (:I, 'Agente ' || :I);
    INSERT INTO VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA, VALORTOTALVENDA, VALORTOTALCOMISSAO)
      VALUES (1, :I, '2025-08-01', 0, 10, 1);
    INSERT INTO VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) VALUES (1, :I, 101);
    INSERT INTO VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) VALUES (1, :I, 1, :I);
    I = I + 1;
  END
END^
SET TERM ; ^
)sql");
  // Rendered to PDF so the run has real pages, listed as page:section items.
  ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros("1;2"), {}, host::RunFormat::Pdf);
  ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
  ASSERT_GE(run.PageCount(), 3);
  // The first band of each page after the page header.
  std::istringstream in(run.Pages());
  std::string item, pagina_ant, primeiros;
  bool depois_cabecalho = false;
  // The first item of a page is its header band. The item after it is recorded, and later items of
  // the same page are ignored.
  while (in >> item) {
    const std::string pagina = item.substr(0, item.find(':'));
    const std::string secao = item.substr(item.find(':') + 1);
    if (pagina != pagina_ant) depois_cabecalho = true;
    else if (depois_cabecalho) primeiros += (primeiros.empty() ? "" : " ") + secao, depois_cabecalho = false;
    pagina_ant = pagina;
  }
  // Synthetic pages, then analytic ones.
  EXPECT_TRUE(std::regex_match(primeiros, std::regex("8( 8)*( 12)+"))) << primeiros;
}

// Nothing to list prints nothing: no closing band, no headers, no page.
TEST(RptSalesByLister, NothingToListPrintsNothing) {
  ScratchDatabase db(kBase);
  for (const char* modelo : {"1", "2", "1;2"}) {
    SCOPED_TRACE(modelo);
    // Company 3 has no sales, so each model must run without printing a band or a page.
    ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros(modelo, {{"pCodigoEscrit", "3"}}));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    EXPECT_TRUE(run.Sections().empty());
    EXPECT_EQ(run.PageCount(), 0);
  }
}

TEST(RptSalesByLister, Refusals) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params parametros;
    std::string mensagem, parametro;
  };
  // A start after the end is refused with a plain message and no parameter. The models 3 and
  // 0;3..9, which name neither 1 nor 2, are refused against pModelo.
  const std::vector<Caso> casos = {
      {{{"pDataVendaInicial", "02/01/2025"}, {"pDataVendaFinal", "01/01/2025"}},
       "Data inicial da venda não pode ser maior que a data final. Verifique!", ""},
      {{{"pModelo", "3"}}, "Modelo inválido: informe 1 (sintético), 2 (analítico) ou ambos. Verifique!", "pModelo"},
      {{{"pModelo", "0;3..9"}}, "Modelo inválido: informe 1 (sintético), 2 (analítico) ou ambos. Verifique!", "pModelo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.parametros));
    ReportRun run = RunTrace("RptSalesByLister", db.path(), Parametros("1;2", c.parametros));
    EXPECT_EQ(run.result.ExitCode(), 1);
    EXPECT_EQ(run.result.message, c.mensagem);
    EXPECT_EQ(run.result.param, c.parametro);
    // The checks come before any query, so no statement reaches the database.
    EXPECT_TRUE(run.Statements().empty());
  }
}

TEST(RptSalesByLister, PrintedDocument) {
  ScratchDatabase db(kBase);
  // Filtered to agent 50, the extracted text must hold his total of 300.000,00, sale 1's
  // responsible seller and its dollar value of 20.000,00, and property 102's complement.
  PdfRun pdf = RunPdfText("RptSalesByLister", db.path(), Parametros("1;2", {{"pAngariador", "50"}}));
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  for (const char* texto : {"Vendas por Angariador", "Valor das Vendas", "Carlos Angariador", "300.000,00",
                            "Vendedor responsável", "Davi Vendedor", "20.000,00", "Apto 11"}) {
    EXPECT_NE(pdf.text.find(texto), std::string::npos) << texto << "\n" << pdf.text;
  }
}

// The spreadsheet: the synthetic part a row per agent; the analytic part the
// agent a group row, then a row per sale and per property of the sale.
TEST(RptSalesByLister, ExportsRowsByRole) {
  ScratchDatabase db(kBase);
  CsvRun csv = RunCsv("RptSalesByLister", db.path(), Parametros("1;2"));
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Angariador", "Data", "Angariador", "Venda", "Venda",
                                                   "Tipo de Venda", "Endereço", "Vendedor responsável",
                                                   "Vendedor responsável", "Vendas", "Moeda", "Moeda",
                                                   "Valor das Vendas", "Valor da Venda", "Comissão", "Comissões",
                                                   "Valor na Moeda"}));
  // Three synthetic rows, then for each agent a group row followed by sale and property rows. Ana
  // has three sales of one property each; Carlos 50 has sale 1 with two properties and sale 2 with
  // one; Carlos 52 has sale 2 with one.
  EXPECT_EQ(csv.Roles(), ".|.|.|grupo|.|.|.|.|.|.|grupo|.|.|.|.|.|grupo|.|.") << csv.Text();
  // The synthetic rows, then the analytic ones: a sale, then its properties,
  // whose code stands under the sale's.
  const Textos nada(13, "");
  Textos vendas = {"0003", "0002", "0001"};
  vendas.insert(vendas.end(), nada.begin(), nada.end());
  EXPECT_EQ(csv.Cells("", "Vendas"), vendas);
  // Dates fill only the sale rows; synthetic and property rows leave them empty.
  EXPECT_EQ(csv.Cells("", "Data"), (Textos{"", "", "", "01/04/2025", "", "01/06/2025", "", "02/06/2025", "",
                                           "10/03/2025", "", "", "01/04/2025", "", "01/04/2025", ""}));
  // Exported values carry no thousands grouping, unlike the printed 200.000,00.
  EXPECT_EQ(csv.Cells("", "Valor da Venda"), (Textos{"", "", "", "200000,00", "", "40000,00", "", "50000,00", "",
                                                     "100000,00", "", "", "200000,00", "", "200000,00", ""}));
  const auto propriedades = csv.RowsOf("");
  ASSERT_EQ(propriedades.size(), 16u);
  // Row 4 is the property of Ana's sale 2, with its code 0103 in column 5.
  EXPECT_EQ(propriedades[4][5], "0103");
  EXPECT_EQ(propriedades[4][csv.Column("Endereço")], "Apartamento - Rua das Flores, 300 - Centro - Curitiba/PR");
  // Group rows join the agent's code and name.
  EXPECT_EQ(csv.Joined("grupo"), (Textos{"0051 Ana Angariadora", "0050 Carlos Angariador", "0052 Carlos Angariador"}));
}

}  // namespace
