// Amounts received per property and month: runs of the real plug-in on small
// databases.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// The plug-in's name, which every run below passes to the harness to load and run the report.
const char* const kRelatorio = "RptReceivedByProperty";

// Office 1. Development 1 (with its areas) holds properties 11, 12, 13
// (apartments) and 14 (an office room); development 2 holds 21; property 20
// is in none.
//   sale 1: 11, 12, 13 at 100.000,00 each; paid by Ana (30): 1,00 in January
//           (before the period), 100,00 in February, 1,00 in March
//   sale 2: 14 alone; its plan names no paying person: 500,00 in April
//   sale 3: 11 sold again, to Caio (32): 1.200,00 in March
//   sale 4: 20, to Bruno (31): 800,00 in March
//   sale 5: 21, a sale recorded without its value: 300,00 in February
//   sale 6: 13, cancelled: never printed
const std::string kBase = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Teste Ltda', '12.345.678/0001-90');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (30, 'Ana Compradora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (31, 'Bruno Comprador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (32, 'Caio Comprador');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (2, 'Sala');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 1, 'Residencial Um');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 2, 'Loteamento Dois');
insert into EMPREENDIMENTOESTRUTURA (CODIGOESCRIT, CODIGOEMPREEND, CODIGOESTRUTURA, DESCRESTRUTURA, CLASSIFESTRUTURA, TOTALMQUADRADO, TOTALMQUADRADOUTIL) values (1, 1, 1, 'Residencial Um', '1', 1000.5, 800.25);
insert into EMPREENDIMENTOESTRUTURA (CODIGOESCRIT, CODIGOEMPREEND, CODIGOESTRUTURA, CODIGOIMOVEL, DESCRESTRUTURA, CLASSIFESTRUTURA) values (1, 1, 2, 11, 'Apto 11', '3');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND, COMPLEMENTO) values (1, 11, 1, 1, 'ignorado');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND, COMPLEMENTO) values (1, 12, 1, 1, 'Apto 12');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND, COMPLEMENTO) values (1, 13, 1, 1, 'Apto 13');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND, COMPLEMENTO) values (1, 14, 2, 1, 'Sala 14');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND, COMPLEMENTO) values (1, 21, 1, 2, 'Lote 21');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, COMPLEMENTO) values (1, 20, 1, 'Casa 20');

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, VALORTOTALVENDA) values (1, 1, 300000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 11, 100000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 12, 100000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 13, 100000.00);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 30);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 1, 1, '2026-01-10', 1.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 2, 1, '2026-02-05', 60.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 2, 2, '2026-02-20', 40.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 3, 1, '2026-03-20', 1.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, VALORTOTALVENDA) values (1, 2, 50000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 2, 14, 50000.00);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA) values (1, 2);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 1, '2026-04-15', 500.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, VALORTOTALVENDA) values (1, 3, 120000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 3, 11, 120000.00);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 3, 32);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 3, 1, 1, '2026-03-10', 1200.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, VALORTOTALVENDA) values (1, 4, 80000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 4, 20, 80000.00);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 4, 31);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 4, 1, 1, '2026-03-01', 800.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, VALORTOTALVENDA) values (1, 5, 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 5, 21, 5000.00);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 5, 31);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 5, 1, 1, '2026-02-10', 300.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, VALORTOTALVENDA, DATACANCELAMENTO) values (1, 6, 100000.00, '2026-03-31');
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 6, 13, 100000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 6, 1, 1, '2026-02-10', 9999.00);
)sql";

// Builds the parameters every case shares (office 1 and the period's two dates, day first) and
// appends the case's extra parameters after them.
Params Parametros(const std::string& inicial, const std::string& final_, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pDataInicial", inicial}, {"pDataFinal", final_}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

// Key texts joined by "|" at every printing of section.
std::vector<std::string> Linhas(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  // Builds one string per printing of the section, with the key texts in the order of keys and a
  // key the printing lacks left empty between its bars.
  std::vector<std::string> out;
  for (auto& v : run.At(section, keys)) {
    std::string linha;
    for (size_t i = 0; i < keys.size(); ++i) linha += (i ? "|" : "") + v[keys[i]];
    out.push_back(linha);
  }
  return out;
}

const std::vector<std::string> kLinha = {"pDescrColunaDetalhar", "pValorVendaImovel", "R14", "R1", "R2", "R3", "R4", "R13", "R15"};
const std::vector<std::string> kTotal = {"R14", "R1", "R2", "R3", "R4", "R13", "R15"};

// The label positions (mm) last set for each name.
std::map<std::string, double> Posicoes(const ReportRun& run) {
  // Later label events overwrite earlier ones under the same name, so each name keeps the position
  // it was given last.
  std::map<std::string, double> out;
  for (const auto& e : run.events)
    if (e["event"] == "label" && e.contains("left")) out[e["name"].get<std::string>()] = e["left"].get<double>();
  return out;
}

// ---- the lines, totals and summaries of a period of three months ----

TEST(RptReceivedByProperty, LinesTotalsAndSummariesPerDevelopment) {
  // Covers a February to April period with no filter: property 20 (in no development) comes first,
  // then development 1, then development 2, each closing with its total and summary.
  ScratchDatabase db(kBase);
  // An initial date inside its month counts from the first of the month.
  for (const std::string inicial : {"01/02/2026", "15/02/2026"}) {
    // The two initial dates must give identical output, since the period is counted in whole
    // months.
    SCOPED_TRACE(inicial);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(inicial, "30/04/2026"));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // Section 8 is a property line, 9 the development total, 10 the summary title and 11 a summary
    // line; development 1 prints five lines and two summary lines, the others one each.
    EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9, 10, 11, 8, 8, 8, 8, 8, 9, 10, 11, 11, 8, 9, 10, 11}));
    // Sale 1's February 100,00 splits in thirds as 33,33, 33,33 and 33,34, so the rounding residue
    // of 0,01 lands on 13. The January 1,00 and March 1,00 split as 0,33, 0,33 and 0,34 in the
    // same way. Totals are 0,33 + 33,33 + 0,33 = 33,99 for 11 and 12, and 34,02 for 13. The
    // percentage is 33,99 / 100.000,00 = 0,03%.
    EXPECT_EQ(Linhas(run, 8, kLinha), (std::vector<std::string>{
                                          // no development
                                          "20|80.000,00|0,00|0,00|800,00|0,00||800,00|1,00",
                                          // development 1: property 11 in sales 1 and 3; the
                                          // residues of sale 1 go to its last property, 13
                                          "11|100.000,00|0,33|33,33|0,33|0,00||33,99|0,03",
                                          "11|120.000,00|0,00|0,00|1.200,00|0,00||1.200,00|1,00",
                                          "12|100.000,00|0,33|33,33|0,33|0,00||33,99|0,03",
                                          "13|100.000,00|0,34|33,34|0,34|0,00||34,02|0,03",
                                          "14|50.000,00|0,00|0,00|0,00|500,00||500,00|1,00",
                                          // development 2: a sale without value shares nothing
                                          "21|5.000,00|0,00|0,00|0,00|0,00||0,00|",
                                      }));
    // The previous balance of the total is what was received before the period;
    // the total line has no percentage.
    EXPECT_EQ(Linhas(run, 9, kTotal), (std::vector<std::string>{"0,00|0,00|800,00|0,00||800,00|",
                                                                "1,00|100,00|1.201,00|500,00||1.802,00|",
                                                                "0,00|0,00|0,00|0,00||0,00|"}));
    // Summary entries are "code - description", two per line, with property 11 listed once despite
    // its two lines. Its description "Apto 11" comes from the development's structure rather than
    // the property's own complement.
    EXPECT_EQ(Linhas(run, 11, {"pDescrResumoCol1", "pDescrResumoCol2"}),
              (std::vector<std::string>{"20 - Casa 20|", "11 - Apto 11|12 - Apto 12", "13 - Apto 13|14 - Sala 14",
                                        "21 - Lote 21|"}));
    // With the default detail column (properties), the summary and column titles name properties.
    EXPECT_EQ(run.Value("pTituloResumo"), "Imóveis");
    EXPECT_EQ(run.Value("pTituloColunaDetalhar"), "Imóv.");
  }
}

// Checks that each development begins a page (three pages: no development, 1 and 2) and that each
// development's header is published with its total.
TEST(RptReceivedByProperty, DevelopmentHeaderPerPage) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("01/02/2026", "30/04/2026"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // The header published for the lines with no development stays empty.
  EXPECT_EQ(run.PageCount(), 3);
  // Areas are shown with four decimals. Development 2 has no structure row with areas, so it shows
  // zeros. The type count tallies the development's properties: 11, 12 and 13 are apartments and
  // 14 is an office room.
  EXPECT_EQ(Linhas(run, 9, {"pDescrEmpreend", "pMetroQuadrado", "pMetroQuadradoUtil", "pDescrQtdTipoImovel"}),
            (std::vector<std::string>{"|||", "1 - Residencial Um|1.000,5000|800,2500|3 Apartamento 1 Sala",
                                      "2 - Loteamento Dois|0,0000|0,0000|1 Apartamento"}));
  // The office's name and federal registration come from the paying-person record numbered like
  // the office.
  EXPECT_EQ(run.Value("pNomeEscrit"), "Imobiliária Teste Ltda");
  EXPECT_EQ(run.Value("pInscFedEscrit"), "12.345.678/0001-90");
}

// With pImprimirColuna 1, the detail column shows the buyer's code instead of the property's, in
// the same line order as the property run.
TEST(RptReceivedByProperty, BuyersInTheDetailColumnAndSummary) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("01/02/2026", "30/04/2026", {{"pImprimirColuna", "1"}}));
  // The line for sale 2 has an empty buyer, since its plan names no paying person.
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Sale 2's plan names no paying person: its line is printed without a buyer.
  EXPECT_EQ(Linhas(run, 8, {"pDescrColunaDetalhar", "R13"}),
            (std::vector<std::string>{"31|800,00", "30|33,99", "32|1.200,00", "30|33,99", "30|34,02", "|500,00", "31|0,00"}));
  // Development 1's summary lists Ana and Caio once each, even though Ana pays for three of its
  // lines.
  EXPECT_EQ(Linhas(run, 11, {"pDescrResumoCol1", "pDescrResumoCol2"}),
            (std::vector<std::string>{"31 - Bruno Comprador|", "30 - Ana Compradora|32 - Caio Comprador",
                                      "31 - Bruno Comprador|"}));
  EXPECT_EQ(run.Value("pTituloResumo"), "Clientes");
  EXPECT_EQ(run.Value("pTituloColunaDetalhar"), "Clie.");
}

// The month captions follow the period's first month. The month, line and total labels of each
// used column move together.
TEST(RptReceivedByProperty, MonthCaptionsAndColumnPositions) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string inicial, final_;
    std::string legendas;                 // C1..C12
    std::map<std::string, double> mm;     // label positions
  };
  // Positions are computed in quarter millimetres and checked in millimetres. With twelve months,
  // column 1 sits at 204 / 4 = 51 and column 12 at (204 + 11·60) / 4 = 216.
  const std::vector<Caso> casos = {
      // Twelve months keep the fixed columns: 204 + 60 per column, in quarter millimetres.
      {"01/01/2026", "31/12/2026",
       "Janeiro|Fevereiro|Março|Abril|Maio|Junho|Julho|Agosto|Setembro|Outubro|Novembro|Dezembro",
       {{"etqC1", 51}, {"etqR1", 51}, {"etqT1", 51}, {"etqC12", 216}, {"etqR12", 216}, {"etqT12", 216}}},
      // Three months share the room up to the total column (924): (924 − 204) div 4 = 180 apart.
      {"01/02/2026", "30/04/2026", "Fevereiro|Março|Abril|||||||||",
       {{"etqC1", 96}, {"etqR1", 96}, {"etqT3", 186}, {"etqC4", 96}, {"etqC12", 216}}},
      // One month: the column stands halfway, 204 + 720 div 2.
      {"01/03/2026", "01/03/2026", "Março|||||||||||", {{"etqC1", 141}, {"etqT1", 141}, {"etqC2", 66}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicial + ".." + c.final_);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(c.inicial, c.final_));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    std::vector<std::string> chaves;
    // Reads all twelve captions from the first property line; captions of months beyond the period
    // are empty.
    for (int i = 1; i <= 12; ++i) chaves.push_back(std::string("C").append(std::to_string(i)));
    EXPECT_EQ(Linhas(run, 8, chaves).front(), c.legendas);
    const auto posicoes = Posicoes(run);
    for (const auto& [nome, mm] : c.mm) {
      ASSERT_TRUE(posicoes.count(nome)) << nome;
      EXPECT_DOUBLE_EQ(posicoes.at(nome), mm) << nome;
    }
  }
}

// Takes a May period for development 1, so all of February to April goes into the previous
// balance.
TEST(RptReceivedByProperty, ReceiptsOnlyBeforeThePeriod) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("01/05/2026", "31/05/2026", {{"pCodigoEmpreend", "1"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Everything of February to April now lies before the period.
  EXPECT_EQ(Linhas(run, 8, {"pDescrColunaDetalhar", "R14", "R1", "R2", "R13", "R15"}),
            (std::vector<std::string>{"11|34,00|0,00||34,00|0,03", "11|1.200,00|0,00||1.200,00|1,00",
                                      "12|34,00|0,00||34,00|0,03", "13|34,00|0,00||34,00|0,03",
                                      "14|500,00|0,00||500,00|1,00"}));
  // 102,00 + 1.200,00 + 500,00 = 1.802,00, all held in the previous balance of the total line.
  EXPECT_EQ(Linhas(run, 9, {"R14", "R1", "R13"}), std::vector<std::string>{"1.802,00|0,00|1.802,00"});
}

// Each filter narrows the printed lines; the shares are still taken from the whole sale's value.
TEST(RptReceivedByProperty, Filters) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params filtro;
    std::vector<std::string> linhas;  // pDescrColunaDetalhar|R13
  };
  const std::vector<Caso> casos = {
      {{{"pCodigoEmpreend", "2"}}, {"21|0,00"}},
      {{{"pCodigoTPImovel", "2"}}, {"14|500,00"}},
      // The residue goes to the last printed property of the sale, and is
      // only the rounding of the printed properties' shares: 13 alone gets its
      // own third; with 11 and 12 printed, 12 rounds their two thirds.
      {{{"pCodigoImovel", "13"}}, {"13|33,99"}},
      {{{"pCodigoImovel", "11..12"}}, {"11|33,99", "11|1.200,00", "12|34,02"}},
  };
  for (const auto& c : casos) {
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("01/02/2026", "30/04/2026", c.filtro));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(Linhas(run, 8, {"pDescrColunaDetalhar", "R13"}), c.linhas);
  }
}

// Builds a fresh database so that a property valued at zero can sit in a sale beside one holding
// the whole value.
TEST(RptReceivedByProperty, PropertyWithoutValueSharesNothing) {
  // Sale 1 (1.000,00): property 1 holds the whole value, property 2 none.
  ScratchDatabase db(R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL) values (1, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL) values (1, 2);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, VALORTOTALVENDA) values (1, 1, 1000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 1, 1000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 2, 0);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 1, 1, '2026-02-10', 100.00);
)sql");
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("01/02/2026", "28/02/2026"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Property 1 gets the whole 100,00, which is 100 / 1.000,00 = 10% of its value. Property 2
  // prints zeros and an empty percentage.
  EXPECT_EQ(Linhas(run, 8, {"pDescrColunaDetalhar", "R1", "R13", "R15"}),
            (std::vector<std::string>{"1|100,00|100,00|10,00", "2|0,00|0,00|"}));
  EXPECT_EQ(Linhas(run, 9, {"R1", "R13"}), std::vector<std::string>{"100,00|100,00"});
}

// Receipts only in 2026 with a 2025 period: no section is printed and neither the office nor the
// month captions are published.
TEST(RptReceivedByProperty, NoReceiptsPublishesNothing) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("01/01/2025", "31/12/2025"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_TRUE(run.Sections().empty());
  EXPECT_EQ(run.Value("pNomeEscrit"), "");
  EXPECT_EQ(run.Value("C1"), "");
}

// Each refusal names the parameter at fault, and the runner records no SQL statement.
TEST(RptReceivedByProperty, RefusedBeforeAnyQuery) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string inicial, final_, coluna, parametro, mensagem;
  };
  // Both 13-month spans are refused, even though the second ends before its initial day, since
  // months are counted whole. A detail column other than 0 or 1 is refused as well.
  const std::vector<Caso> casos = {
      {"01/03/2026", "28/02/2026", "0", "pDataFinal", "A Data Final não pode ser anterior a Inicial, verifique!"},
      {"01/01/2026", "01/01/2027", "0", "pDataFinal", "O período selecionado não pode ultrapassar 12 meses, verifique!"},
      {"20/01/2026", "05/01/2027", "0", "pDataFinal", "O período selecionado não pode ultrapassar 12 meses, verifique!"},
      {"01/01/2026", "31/12/2026", "2", "pImprimirColuna",
       "Coluna a detalhar inválida: use 0 (imóvel) ou 1 (cliente), verifique!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicial + ".." + c.final_);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(c.inicial, c.final_, {{"pImprimirColuna", c.coluna}}));
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    EXPECT_TRUE(run.Statements().empty());
  }
}

// Checks that the rendered document carries the moved month captions and amounts, including 13's
// February share, 33,34, and development 1's totals.
TEST(RptReceivedByProperty, DocumentShowsTheMovedMonthColumns) {
  ScratchDatabase db(kBase);
  PdfRun pdf = RunPdfText(kRelatorio, db.path(), Parametros("01/02/2026", "30/04/2026", {{"pCodigoEmpreend", "1"}}));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* texto : {"Valores Recebidos por Imóvel", "Fevereiro", "Abril", "1 - Residencial Um", "33,34", "1.201,00",
                            "1.802,00", "13 - Apto 13"})
    EXPECT_NE(pdf.text.find(texto), std::string::npos) << texto << "\n" << pdf.text;
}

// Runs against the demo database and only expects at least one property line in a six-month
// period.
TEST(RptReceivedByProperty, DemoDatabasePrints) {
  ReportRun run = RunTrace(kRelatorio, DemoDatabase(), Parametros("01/07/2025", "31/12/2025"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_FALSE(Linhas(run, 8, {"R13"}).empty());
}

// The spreadsheet: a row per property and sale, the development totals marked
// "total"; the summary of the properties stays on the page. The heads stand
// in the page header and the month columns are labels the report moves, so
// the rows carry the property, its sale value, previous balance, total and
// percentage under their keys.
TEST(RptReceivedByProperty, ExportsRowsByRole) {
  // The header row holds the property, its sale value, previous balance, total and percentage
  // keys; the month columns are absent.
  ScratchDatabase db(kBase);
  CsvRun csv = RunCsv(kRelatorio, db.path(), Parametros("01/02/2026", "30/04/2026"));
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  EXPECT_EQ(csv.rows[0],
            (std::vector<std::string>{"Tipo", "pDescrColunaDetalhar", "pValorVendaImovel", "R14", "R13", "R15"}));
  // Roles follow the data rows: property 20, its total; five development-1 lines, their total; 21,
  // its total.
  EXPECT_EQ(csv.Roles(), ".|total|.|.|.|.|.|total|.|total") << csv.Text();
  EXPECT_EQ(csv.Cells("", "pDescrColunaDetalhar"), (std::vector<std::string>{"20", "11", "11", "12", "13", "14", "21"}));
  // The exported amounts carry no thousands separator, unlike the printed 1.200,00.
  EXPECT_EQ(csv.Cells("", "R13"),
            (std::vector<std::string>{"800,00", "33,99", "1200,00", "33,99", "34,02", "500,00", "0,00"}));
  EXPECT_EQ(csv.Cells("total", "R14"), (std::vector<std::string>{"0,00", "1,00", "0,00"}));
  EXPECT_EQ(csv.Cells("total", "R13"), (std::vector<std::string>{"800,00", "1802,00", "0,00"}));
}

}  // namespace
