// The sales-by-period report run through the host on small databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tests/support/harness.h"

using namespace testing_support;

namespace {

// Two companies, their persons, two currencies and four properties: 101 in the
// RET development 10, 102 in development 11, 103 outside any, 201 of company 2.
const char* const kBase = R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Alfa Ltda', '11.111.111/0001-11');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (2, 'Beta Imóveis Ltda', '22.222.222/0001-22');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Ana Proprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (30, 'Bruno Comprador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (31, 'Carla Compradora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (40, 'Davi Vendedor');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (0, 'Real');
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (1, 'Dólar');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'das Flores');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE, ADESAORET) values (1, 10, 'Residencial Sol', 1);
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE, ADESAORET) values (1, 11, 'Edifício Lua', 0);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, CODIGOEMPREEND) values (1, 101, 1, 1, '100', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, CODIGOEMPREEND) values (1, 102, 1, 1, '200', 11);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, CODIGOEMPREEND) values (1, 103, 1, 1, '300', null);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, CODIGOEMPREEND) values (2, 201, 1, 1, '400', null);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);
)sql";

// A sale of one property, without buyers, sellers or installment plan.
std::string Venda(int escrit, int codigo, const std::string& data, int tipo, double valor, int imovel,
                  const std::string& cancelamento = "null") {
  // snprintf writes at most sizeof sql bytes, terminator included, so anything past 599 characters
  // of the two inserts would be cut off rather than written past the buffer.
  char sql[600];
  // Commission is always one twentieth of the value, so a 100000 sale carries 5.000,00, the figure
  // checked in analytic R9 and summed in synthetic R4. The cancellation goes in unquoted, so
  // callers pass either null or an already quoted literal such as '2025-05-01'. The VENDAIMOVEL
  // row reuses the same company and sale codes to tie the property to the sale.
  std::snprintf(sql, sizeof sql,
                "insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA, VALORTOTALVENDA, "
                "VALORTOTALCOMISSAO) values (%d, %d, '%s', %s, %d, %.2f, %.2f);\n"
                "insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (%d, %d, %d);\n",
                escrit, codigo, data.c_str(), cancelamento.c_str(), tipo, valor, valor / 20, escrit, codigo, imovel);
  return sql;
}

// Links a person to a sale in the table named by tabela (VENDACOMPRADOR or VENDAVENDEDOR here);
// built by concatenation, so no buffer limit applies.
std::string Pessoa(const char* tabela, int escrit, int venda, int pessoa) {
  return std::string("insert into ") + tabela + " (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (" +
         std::to_string(escrit) + ", " + std::to_string(venda) + ", " + std::to_string(pessoa) + ");\n";
}

// Three sales of company 1: two on 10/03/2025 (types 0 and 1, developments 10
// and 11), one on 01/04/2025 (type 0, outside any development). Only sale 1
// has an installment plan; sales 2 and 3 have no generation rows at all.
std::string TresVendas() {
  // Sales 1 and 2 share a date but differ in type and development, which lets the date, type and
  // development groupings split the three sales differently. Sale 3 has two buyers, so the buyers
  // listing prints two rows for it. The plan and installment rows belong to sale 1 only; they feed
  // the payment kinds line of its analytic detail.
  return std::string(kBase) + Venda(1, 1, "2025-03-10", 0, 100000, 101) + Venda(1, 2, "2025-03-10", 1, 200000, 102) +
         Venda(1, 3, "2025-04-01", 0, 300000, 103) + Pessoa("VENDACOMPRADOR", 1, 1, 30) +
         Pessoa("VENDAVENDEDOR", 1, 1, 40) + Pessoa("VENDACOMPRADOR", 1, 2, 31) + Pessoa("VENDACOMPRADOR", 1, 3, 30) +
         Pessoa("VENDACOMPRADOR", 1, 3, 31) +
         R"sql(
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, CODIGOMOEDAPARCELA) values (1, 1, 0, 1, 0);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, SITUACAO, VALOR) values (1, 1, 1, 0, 1, 10000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, SITUACAO, VALOR) values (1, 1, 2, 2, 1, 90000);
)sql";
}

// Starts from company 1, the whole of 2025 and the given form and ordering, then applies extra. A
// key already present is overwritten in place and a new key is appended, so the defaults keep
// their order. For example, {pCodigoEscrit, 1;2} replaces the first entry instead of adding a
// second one.
Params Parametros(const std::string& tipo, const std::string& ordenar, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"},  {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"},
           {"pTipoRelatorio", tipo}, {"pOrdenar", ordenar}};
  for (auto& e : extra) {
    bool replaced = false;
    for (auto& q : p)
      if (q.first == e.first) q.second = e.second, replaced = true;
    if (!replaced) p.push_back(e);
  }
  return p;
}

// Joins section numbers with single spaces. With sem_detalhe the detail section 14 is dropped,
// since how often it prints depends on each sale's details. For example, {12, 13, 14, 14, 16}
// gives "12 13 16".
std::string Juntar(const std::vector<int>& sections, bool sem_detalhe = true) {
  std::string out;
  for (int s : sections) {
    if (sem_detalhe && s == 14) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(s);
  }
  return out;
}

// Gathers the value under key from every print of the section, in print order.
std::vector<std::string> Coluna(const ReportRun& run, int section, const std::string& key) {
  std::vector<std::string> out;
  for (auto& v : run.At(section, {key})) out.push_back(v.at(key));
  return out;
}

using Textos = std::vector<std::string>;

// ---- every form with every ordering ----

struct CasoForma {
  std::string tipo, ordenar;
  std::string secoes;   // sections printed, detail lines (14) left out
  Textos grupos;        // pDescrQuebra at each group description (15)
  Textos qtdes;         // counts at the group totals: R1 of 16 (analytic), R5 of 18 (buyers), R2 of 10 (synthetic)
};

TEST(RptSalesByPeriod, EachFormWithEachOrdering) {
  ScratchDatabase db(TresVendas());
  // Date grouping splits 10/03 (sales 1 and 2, counted 2) from 01/04 (sale 3, counted 1). Type
  // grouping gives type 0 with sales 1 and 3, then type 1 with sale 2. Development grouping gives
  // three groups of one, the empty development first, which the buyers listing labels
  // "Empreendimento:  - ". Only the synthetic form by date prints its grand total 18.
  const std::vector<CasoForma> casos = {
      // Synthetic: date blocks with a grand total; otherwise one block. Lines follow runs of one sale type.
      {"1", "0", "8 15 9 9 10 11 15 9 10 11 18", {"Data Venda: 10/03/2025", "Data Venda: 01/04/2025"}, {"2", "1"}},
      {"1", "1", "8 9 9 10 11", {}, {"3"}},
      {"1", "2", "8 9 9 9 10 11", {}, {"3"}},  // types 0, 1, 0: three lines
      {"1", "3", "8 9 9 10 11", {}, {"3"}},
      // Analytic: no group descriptions; totals per group, section 11 and the grand total.
      {"2", "0", "12 13 13 16 13 16 11 17", {}, {"2", "1"}},
      {"2", "1", "12 13 13 16 13 16 11 17", {}, {"2", "1"}},
      {"2", "2", "12 13 13 13 16 17", {}, {"3"}},
      {"2", "3", "12 13 16 13 16 13 16 11 17", {}, {"1", "1", "1"}},
      // Buyers: a row per buyer (sale 3 has two), group totals closed by 11, the grand total.
      {"3", "0", "19 15 20 20 18 11 15 20 20 18 11 18", {"Data Venda: 10/03/2025", "Data Venda: 01/04/2025"},
       {"Quantidade: 2", "Quantidade: 1", "Quantidade: 3"}},
      {"3", "1", "19 15 20 20 20 18 11 15 20 18 11 18", {"Tipo Venda: Compra e Venda", "Tipo Venda: Promessa de Compra e Venda"},
       {"Quantidade: 2", "Quantidade: 1", "Quantidade: 3"}},
      {"3", "2", "19 20 20 20 20 18", {}, {"Quantidade: 3"}},
      {"3", "3", "19 15 20 20 18 11 15 20 18 11 15 20 18 11 18",
       {"Empreendimento:  - ", "Empreendimento: 10 - Residencial Sol", "Empreendimento: 11 - Edifício Lua"},
       {"Quantidade: 1", "Quantidade: 1", "Quantidade: 1", "Quantidade: 3"}},
  };
  for (const CasoForma& c : casos) {
    SCOPED_TRACE("pTipoRelatorio " + c.tipo + ", pOrdenar " + c.ordenar);
    // Each case runs the report afresh on the same database, so the cases do not affect each
    // other.
    ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros(c.tipo, c.ordenar));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    EXPECT_EQ(Juntar(run.Sections()), c.secoes);
    EXPECT_EQ(Coluna(run, 15, "pDescrQuebra"), c.grupos);
    // Each form keeps its group count in a different place: synthetic in section 10 R2, analytic
    // in 16 R1, buyers in 18 R5. The buyers text is prefixed with "Quantidade: ".
    const int secao_total = c.tipo == "1" ? 10 : c.tipo == "2" ? 16 : 18;
    const std::string chave_total = c.tipo == "1" ? "R2" : c.tipo == "2" ? "R1" : "R5";
    EXPECT_EQ(Coluna(run, secao_total, chave_total), c.qtdes);
    // With one company and no company break the header carries company 1's name and registration,
    // unlike the fallback in CompanyHeaderWithoutBreak.
    EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Alfa Ltda");
    EXPECT_EQ(run.Value("pInscrFederalEmpresa"), "11.111.111/0001-11");
    // This report shows no progress.
    EXPECT_EQ(std::count_if(run.events.begin(), run.events.end(), [](auto& e) { return e["event"] == "progress"; }), 0);
  }
}

// Type grouping joins sales 1 and 3 (both type 0) into one line: 2 sales, 100000 + 300000 =
// 400.000,00, and commission 20.000,00 at one twentieth. The block subtotal in section 10 covers
// all three sales: 600.000,00 and 30.000,00.
TEST(RptSalesByPeriod, SyntheticLinesAndGrandTotal) {
  ScratchDatabase db(TresVendas());
  ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros("1", "1"));
  auto linhas = run.At(9, {"R1", "R2", "R3", "R4"});
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0], (std::map<std::string, std::string>{
                           {"R1", "Compra e Venda"}, {"R2", "2"}, {"R3", "400.000,00"}, {"R4", "20.000,00"}}));
  EXPECT_EQ(linhas[1].at("R1"), "Promessa de Compra e Venda");
  EXPECT_EQ(run.At(10, {"R3", "R4"})[0], (std::map<std::string, std::string>{{"R3", "600.000,00"}, {"R4", "30.000,00"}}));

  // The date ordering ends with grand total section 18, whose R2 counts all 3 sales and whose R3
  // sums 600.000,00.
  ReportRun por_data = RunTrace("RptSalesByPeriod", db.path(), Parametros("1", "0"));
  EXPECT_EQ(por_data.At(18, {"R1", "R2", "R3"})[0],
            (std::map<std::string, std::string>{{"R1", "Total Geral:"}, {"R2", "3"}, {"R3", "600.000,00"}}));
}

// "1;2": before the analytic part of each date the synthetic block that sums
// it up; once for the whole result with any other ordering. The handler prints
// no column headers for such a text.
TEST(RptSalesByPeriod, SyntheticAndAnalyticTogether) {
  // "1;2" holds 2 and is neither "1" nor "2", so it selects the combined form.
  ScratchDatabase db(TresVendas());
  ReportRun por_data = RunTrace("RptSalesByPeriod", db.path(), Parametros("1;2", "0"));
  // The 10/03 block (two type lines and a subtotal) comes before sales 1 and 2 and their group
  // total 16. The 01/04 block then comes before sale 3. Section 17 still counts 3, although each
  // sale is also summed in a synthetic block.
  EXPECT_EQ(Juntar(por_data.Sections()), "15 9 9 10 11 12 13 13 16 15 9 10 11 12 13 16 11 17");
  EXPECT_EQ(Coluna(por_data, 17, "R1"), Textos{"3"});
  // Without grouping the synthetic block covers all three sales, with three lines for types 0, 1,
  // 0. It prints once, before every analytic row.
  ReportRun sem_grupo = RunTrace("RptSalesByPeriod", db.path(), Parametros("1;2", "2"));
  EXPECT_EQ(Juntar(sem_grupo.Sections()), "9 9 9 10 11 12 13 13 13 16 17");
}

// The rows of one analytic sale: the sale, its property, then (when the next
// sale starts) its buyers, sellers and payment kinds.
TEST(RptSalesByPeriod, AnalyticSaleAndDetailLines) {
  // Gives property 101 a structure, a complement, a registry number and a municipal code, so every
  // optional detail line of sale 1 prints.
  ScratchDatabase db(TresVendas() + R"sql(
update IMOVEL set DESCRESTRUTURA = 'Bloco A', COMPLEMENTO = 'Apto 11' where CODIGOIMOVEL = 101;
insert into IMOVELDOC (CODIGOESCRIT, CODIGOIMOVEL, REGMATRICULA, IPTUCODIGO) values (1, 101, '4455', '12.345');
)sql");
  ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros("2", "2"));
  // R2 and R4 print as four zero-padded digits. R10 stays empty because sale 1's plan row carries
  // no quotation.
  auto venda = run.At(13, {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11"});
  ASSERT_EQ(venda.size(), 3u);
  EXPECT_EQ(venda[0], (std::map<std::string, std::string>{{"R1", "10/03/2025"},
                                                          {"R2", "0001"},
                                                          {"R3", "Compra e Venda"},
                                                          {"R4", "0020"},
                                                          {"R5", "Ana Proprietária"},
                                                          {"R6", "0"},
                                                          {"R7", "Real"},
                                                          {"R8", "100.000,00"},
                                                          {"R9", "5.000,00"},
                                                          {"R10", ""},
                                                          {"R11", "Ativa"}}));
  // Property 102 has no IMOVELPESSOA row, so the owner code pads zero to "0000".
  EXPECT_EQ(venda[1].at("R4"), "0000");  // no responsible owner
  // Detail lines of sale 1, up to the row of sale 2.
  std::vector<std::string> linhas;
  for (auto& l : run.At(14, {"R1", "R2"})) linhas.push_back(l.at("R1") + "|" + l.at("R2"));
  // ASSERT_GE stops the test before the slice when fewer than eight detail lines were printed.
  ASSERT_GE(linhas.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(linhas.begin(), linhas.begin() + 8),
            (std::vector<std::string>{
                "Empreendimento -|10 Residencial Sol",
                "Estrutura -|Bloco A",
                "Complemento -|Apto 11",
                "0101|Apartamento Rua das Flores 100 Centro - Curitiba/PR / S",
                "Cod Prefeitura - 12.345 | Matrícula - 4455|",
                "Compr. 30 - |Bruno Comprador",
                "Vend. 40 - |Davi Vendedor",
                "Formas de Pagamento - |Entrada \\ Parcela",
            }));
  // The first eleven sections are header 12, sale 1's row, its eight detail lines and then sale
  // 2's row. This shows that sale 1's detail is printed before the next sale row.
  std::vector<int> secoes = run.Sections();
  secoes.resize(std::min<size_t>(secoes.size(), 11));
  EXPECT_EQ(Juntar(secoes, false), "12 13 14 14 14 14 14 14 14 14 13");
}

// A sale of two properties prints one sale row and the lines of both
// properties, and counts once.
TEST(RptSalesByPeriod, SaleOfTwoPropertiesCountsOnce) {
  // A second VENDAIMOVEL row for sale 1 makes the query return one row per property of the same
  // sale.
  ScratchDatabase db(std::string(kBase) + Venda(1, 1, "2025-03-10", 0, 100000, 101) +
                     "insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 102);\n");
  ReportRun analitico = RunTrace("RptSalesByPeriod", db.path(), Parametros("2", "0"));
  // One sale row 13 with four detail lines for the two properties, then group total 16, section 11
  // and grand total 17.
  EXPECT_EQ(Juntar(analitico.Sections(), false), "12 13 14 14 14 14 16 11 17");
  EXPECT_EQ(Coluna(analitico, 17, "R1"), Textos{"1"});
  ReportRun sintetico = RunTrace("RptSalesByPeriod", db.path(), Parametros("1", "2"));
  // In the synthetic form the single type-0 line counts 1, not 2.
  EXPECT_EQ(Coluna(sintetico, 9, "R2"), Textos{"1"});
}

// A property with two responsible owners prints once, with the owner of
// lowest code, whichever order the rows were stored in; asking for the other
// owner still finds the sale.
TEST(RptSalesByPeriod, PropertyOfTwoResponsibleOwnersPrintsOnce) {
  // Person 21 becomes a second responsible owner of property 101, inserted after owner 20 from
  // kBase.
  const std::string outro = "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (21, 'Bia Proprietária');\n"
                            "insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, "
                            "RESPONSAVEL) values (1, 101, 21, 1, 1);\n";
  ScratchDatabase db(std::string(kBase) + outro + Venda(1, 1, "2025-03-10", 0, 100000, 101));
  // Runs once unfiltered and once filtered on owner 21. Both times the row shows owner 20, one
  // sale is totalled and the address line "0101" prints once.
  for (const Params& params : {Parametros("2", "0"), Parametros("2", "0", {{"pCodigoPessoaProprietario", "21"}})}) {
    ReportRun run = RunTrace("RptSalesByPeriod", db.path(), params);
    EXPECT_EQ(Coluna(run, 13, "R4"), Textos{"0020"});
    EXPECT_EQ(Coluna(run, 17, "R1"), Textos{"1"});
    int linhas_do_imovel = 0;
    for (auto& l : run.At(14, {"R1"})) linhas_do_imovel += l.at("R1") == "0101";
    EXPECT_EQ(linhas_do_imovel, 1);
  }
}

// ---- the buyers listing: a sale in two developments ----

TEST(RptSalesByPeriod, BuyersListingCountsASaleInTwoDevelopmentsOnce) {
  // Sale 1 spans property 101 (development 10) and property 102 (development 11) and has buyer 30.
  // Sale 2 holds property 103, outside any development, and has no buyer.
  ScratchDatabase db(std::string(kBase) + Venda(1, 1, "2025-03-10", 0, 100000, 101) +
                     "insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 102);\n" +
                     Pessoa("VENDACOMPRADOR", 1, 1, 30) + Venda(1, 2, "2025-03-11", 0, 50000, 103));
  struct Caso {
    std::string ordenar, secoes;
    Textos totais;  // R5 of every 18
  };
  const std::vector<Caso> casos = {
      {"0", "19 15 20 18 11 15 20 18 11 18", {"Quantidade: 1", "Quantidade: 1", "Quantidade: 2"}},
      {"2", "19 20 20 18", {"Quantidade: 2"}},
      // Grouped by development the sale shows under both, and the grand total still counts it once.
      {"3", "19 15 20 18 11 15 20 18 11 15 20 18 11 18",
       {"Quantidade: 1", "Quantidade: 1", "Quantidade: 1", "Quantidade: 2"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("pOrdenar " + c.ordenar);
    ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros("3", c.ordenar));
    EXPECT_EQ(Juntar(run.Sections()), c.secoes);
    EXPECT_EQ(Coluna(run, 18, "R5"), c.totais);
    auto geral = run.At(18, {"R1", "R3"}).back();
    EXPECT_EQ(geral.at("R1"), "Total Geral:");
    // The grand total value is 100000 + 50000 = 150.000,00, so sale 1 is summed once however many
    // groups show it.
    EXPECT_EQ(geral.at("R3"), "150.000,00");
  }
  // Ungrouped, sale 1's row names buyer 30, while sale 2, having no buyer, still gets a row with
  // an empty R3.
  ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros("3", "2"));
  EXPECT_EQ(Coluna(run, 20, "R3"), (Textos{"30 - Bruno Comprador", ""}));
}

// ---- company breaks ----

// Company 1 and company 2 each with a sale 1 on the same day: the date group
// (and the sale code) does not change with the company, the page must.
std::string DuasEmpresasMesmoDia() {
  // Both companies use sale code 1 on 10/03/2025, so only CODIGOESCRIT tells the rows apart; each
  // sale has its own buyer (30 and 31).
  return std::string(kBase) + Venda(1, 1, "2025-03-10", 0, 100000, 101) + Venda(2, 1, "2025-03-10", 0, 70000, 201) +
         Pessoa("VENDACOMPRADOR", 1, 1, 30) + Pessoa("VENDACOMPRADOR", 2, 1, 31);
}

// The page tags show every form starting page 2, with its header section 1, when company 2 begins,
// even though the date group does not change.
TEST(RptSalesByPeriod, CompanyBreakOnEveryCompanyChange) {
  ScratchDatabase db(DuasEmpresasMesmoDia());
  struct Caso {
    std::string tipo, ordenar, paginas;
  };
  // With a grouping the analytic form closes the group (16) on each page and adds 11 and 17 on the
  // last page; without grouping no 11 prints. The synthetic form repeats header 8 on page 2. The
  // synthetic form by date ends with grand total 18.
  const std::vector<Caso> casos = {
      {"2", "0", "p1:1 p1:12 p1:13 p1:16 p2:1 p2:12 p2:13 p2:16 p2:11 p2:17"},
      {"2", "3", "p1:1 p1:12 p1:13 p1:16 p2:1 p2:12 p2:13 p2:16 p2:11 p2:17"},
      {"2", "1", "p1:1 p1:12 p1:13 p1:16 p2:1 p2:12 p2:13 p2:16 p2:11 p2:17"},
      {"2", "2", "p1:1 p1:12 p1:13 p1:16 p2:1 p2:12 p2:13 p2:16 p2:17"},
      {"1", "0", "p1:1 p1:8 p1:15 p1:9 p1:10 p1:11 p2:1 p2:8 p2:15 p2:9 p2:10 p2:11 p2:18"},
      {"1", "2", "p1:1 p1:8 p1:9 p1:10 p1:11 p2:1 p2:8 p2:9 p2:10 p2:11"},
      {"1;2", "0", "p1:1 p1:15 p1:9 p1:10 p1:11 p1:12 p1:13 p1:16 p2:1 p2:15 p2:9 p2:10 p2:11 p2:12 p2:13 p2:16 p2:11 p2:17"},
      {"3", "0", "p1:1 p1:19 p1:15 p1:20 p1:18 p1:11 p2:1 p2:19 p2:15 p2:20 p2:18 p2:11 p2:18"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoRelatorio " + c.tipo + ", pOrdenar " + c.ordenar);
    ReportRun run = RunTrace("RptSalesByPeriod", db.path(),
                             Parametros(c.tipo, c.ordenar, {{"pCodigoEscrit", "1;2"}, {"pQuebraEmpresa", "1"}}));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    // Detail lines left out, as above.
    std::string sem_detalhe;
    // Pages() yields tokens of the form page:section; the loop keeps all of them except section
    // 14.
    std::istringstream in(run.Pages());
    for (std::string t; in >> t;)
      if (t.substr(t.find(':')) != ":14") sem_detalhe += (sem_detalhe.empty() ? "" : " ") + t;
    EXPECT_EQ(sem_detalhe, c.paginas);
    // The header names each page's company, published once per page.
    Textos nomes;
    // pNomeEmpresa is published once per page, with company 1's name first and company 2's second.
    for (auto& e : run.events)
      if (e["event"] == "value" && e["key"] == "pNomeEmpresa") nomes.push_back(e["text"]);
    EXPECT_EQ(nomes, (Textos{"Imobiliária Alfa Ltda", "Beta Imóveis Ltda"}));
  }
}

TEST(RptSalesByPeriod, CompanyBreakKeepsEachSaleWithItsCompany) {
  ScratchDatabase db(DuasEmpresasMesmoDia());
  ReportRun run = RunTrace("RptSalesByPeriod", db.path(),
                           Parametros("2", "0", {{"pCodigoEscrit", "1;2"}, {"pQuebraEmpresa", "1"}}));
  // Same sale code in both companies: two sale rows, each followed by its own buyer on its own page.
  EXPECT_EQ(Coluna(run, 13, "R8"), (Textos{"100.000,00", "70.000,00"}));
  std::string compradores;
  for (auto& e : run.events)
    if (e["event"] == "section" && e["number"] == 14) {
      compradores += 'p';
      compradores += std::to_string(e["page"].get<int>());
      compradores += ' ';
    }
  auto pessoas = run.At(14, {"R2"});
  ASSERT_EQ(pessoas.size(), 5u);  // development and address, buyer; address, buyer
  EXPECT_EQ(pessoas[2].at("R2"), "Bruno Comprador");
  EXPECT_EQ(pessoas[4].at("R2"), "Carla Compradora");
  // Three detail lines on page 1 and two on page 2, so buyer 31 never prints under company 1's
  // sale.
  EXPECT_EQ(compradores, "p1 p1 p1 p2 p2 ");
  // The group total 16 closes once per company, and 17 sums both: 100000 + 70000 = 170.000,00.
  EXPECT_EQ(Coluna(run, 16, "R2"), (Textos{"100.000,00", "70.000,00"}));
  EXPECT_EQ(Coluna(run, 17, "R2"), (Textos{"170.000,00"}));
}

TEST(RptSalesByPeriod, CompanyHeaderWithoutBreak) {
  ScratchDatabase db(DuasEmpresasMesmoDia());
  // Two companies without pQuebraEmpresa share one page; the header then shows "Vendas" and an
  // empty registration.
  ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros("2", "0", {{"pCodigoEscrit", "1;2"}}));
  EXPECT_EQ(run.PageCount(), 1);
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Vendas");
  EXPECT_EQ(run.Value("pInscrFederalEmpresa"), "");
}

// ---- currency and quotation ----

TEST(RptSalesByPeriod, EverySaleOnceWithOneQuotation) {
  struct Caso {
    std::string nome, geracao;  // the generation rows of sale 1 (in dollars unless said)
    std::string moeda, nome_moeda, em_moeda;
  };
  const std::string gerar =
      "insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, "
      "CODIGOMOEDAPARCELA, VALORCOTACAOMOEDAPARC) values ";
  // "dólar a 5" gives 100000 / 5 = 20.000,00. With two plan rows quoted 4 and 5, still one sale
  // row prints, showing 20.000,00. Without a plan the sale's own currency applies: 100000 / 4 =
  // 25.000,00. A quotation of 0 or null, or a plan in reais, leaves R10 empty.
  const std::vector<Caso> casos = {
      {"dólar a 5", gerar + "(1, 1, 0, 1, 1, 5);", "1", "Dólar", "20.000,00"},
      {"duas cotações", gerar + "(1, 1, 0, 1, 1, 4);" + gerar + "(1, 1, 2, 1, 1, 5);", "1", "Dólar", "20.000,00"},
      {"sem plano, venda em reais", "", "0", "Real", ""},
      {"sem plano, venda em dólar", "update VENDA set CODIGOMOEDA = 1, VALORCOTACAO = 4 where CODIGOVENDA = 1;", "1",
       "Dólar", "25.000,00"},
      {"cotação zero", gerar + "(1, 1, 0, 1, 1, 0);", "1", "Dólar", ""},
      {"cotação nula", gerar + "(1, 1, 0, 1, 1, null);", "1", "Dólar", ""},
      {"plano em reais", gerar + "(1, 1, 0, 1, 0, null);", "0", "Real", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case builds its own database, with the one sale plus that case's plan rows or updates.
    ScratchDatabase db(std::string(kBase) + Venda(1, 1, "2025-03-10", 0, 100000, 101) + c.geracao + "\n");
    ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros("2", "2"));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    auto vendas = run.At(13, {"R6", "R7", "R10"});
    ASSERT_EQ(vendas.size(), 1u);
    EXPECT_EQ(vendas[0], (std::map<std::string, std::string>{{"R6", c.moeda}, {"R7", c.nome_moeda}, {"R10", c.em_moeda}}));
    // Whatever the plan rows, section 17 counts the sale once.
    EXPECT_EQ(Coluna(run, 17, "R1"), Textos{"1"});
  }
}

// ---- filters, title, validation, empty result ----

TEST(RptSalesByPeriod, ShownSalesAndTitle) {
  // Sale 2 carries a cancellation date, so its situation prints as "Cancelada".
  ScratchDatabase db(std::string(kBase) + Venda(1, 1, "2025-03-10", 0, 100000, 101) +
                     Venda(1, 2, "2025-03-12", 0, 50000, 103, "'2025-05-01'"));
  struct Caso {
    std::string exibir, titulo;
    Textos situacoes;
  };
  const std::vector<Caso> casos = {
      {"0", "", {"Ativa", "Cancelada"}}, {"1", "Ativas", {"Ativa"}}, {"2", "Canceladas", {"Cancelada"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE("pExibirVenda " + c.exibir);
    ReportRun run = RunTrace("RptSalesByPeriod", db.path(), Parametros("2", "2", {{"pExibirVenda", c.exibir}}));
    EXPECT_EQ(run.Value("pTitulo"), c.titulo);
    EXPECT_EQ(Coluna(run, 13, "R11"), c.situacoes);
  }
  // A one-day period on 12/03/2025 keeps only sale 2, whose code prints zero-padded as "0002" in
  // the buyers listing.
  ReportRun periodo = RunTrace("RptSalesByPeriod", db.path(),
                               Parametros("3", "2", {{"pDataInicial", "12/03/2025"}, {"pDataFinal", "12/03/2025"}}));
  EXPECT_EQ(Coluna(periodo, 20, "R2"), Textos{"0002"});
}

TEST(RptSalesByPeriod, PeriodEndingBeforeItStartsIsRefused) {
  ScratchDatabase db(TresVendas());
  // An initial date after the final date ends with exit code 1 and the message before any
  // statement runs or section prints.
  ReportRun run = RunTrace("RptSalesByPeriod", db.path(),
                           Parametros("2", "0", {{"pDataInicial", "02/01/2025"}, {"pDataFinal", "01/01/2025"}}));
  EXPECT_EQ(run.result.ExitCode(), 1);
  EXPECT_EQ(run.result.message, "Data inicial do período de vendas não pode ser maior que a data final. Verifique!");
  EXPECT_TRUE(run.Statements().empty());
  EXPECT_TRUE(run.Sections().empty());
}

TEST(RptSalesByPeriod, EmptyResultPrintsNothing) {
  ScratchDatabase db(TresVendas());
  // A 2024 period matches none of the 2025 sales. Every form exits 0 with no section and no page,
  // although two statements still run.
  for (const char* tipo : {"1", "2", "3", "1;2"}) {
    SCOPED_TRACE(tipo);
    ReportRun run = RunTrace("RptSalesByPeriod", db.path(),
                             Parametros(tipo, "0", {{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/12/2024"}}));
    EXPECT_EQ(run.result.ExitCode(), 0);
    EXPECT_TRUE(run.Sections().empty());
    EXPECT_EQ(run.PageCount(), 0);
    EXPECT_EQ(run.Statements().size(), 2u);
  }
}

// ---- the document ----

TEST(RptSalesByPeriod, RendersThroughItsLayout) {
  ScratchDatabase db(TresVendas());
  // Renders the analytic form by date to PDF and looks in its text for the company name, a buyer
  // and the 600.000,00 total of the three sales.
  PdfRun pdf = RunPdfText("RptSalesByPeriod", db.path(), Parametros("2", "0"));
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  EXPECT_NE(pdf.text.find("Imobiliária Alfa Ltda"), std::string::npos);
  EXPECT_NE(pdf.text.find("Bruno Comprador"), std::string::npos);
  EXPECT_NE(pdf.text.find("600.000,00"), std::string::npos);
}

}  // namespace
