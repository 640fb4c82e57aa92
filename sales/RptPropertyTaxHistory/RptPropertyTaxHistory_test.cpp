// Property tax history: runs of the real plug-in on small databases, and the
// property picker's filter on the report class itself.
#include <gtest/gtest.h>

#include "host/data/connection.h"
#include "host/data/services.h"
#include "host/report/events.h"
#include "host/runtime/convert.h"
#include "sales/RptPropertyTaxHistory/RptPropertyTaxHistory.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Name under which the run helpers load the plug-in.
const char* const kRelatorio = "RptPropertyTaxHistory";

// Office 1 with developments 3 and 5; properties 301 and 302 (development 3),
// 501 (development 5) and 900 (no development). 302 lacks a tax row for 2021.
// Property 950 has a tax row only in 2010. Office 2 has a property of its own
// in a development also numbered 3.
const std::string kBase = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Teste Ltda', '12.345.678/0001-90');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 3, 'Residencial Alfa');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 5, 'Parque Beta');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (2, 3, 'Outro Escritório');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOEMPREEND, DESCRESTRUTURA, COMPLEMENTO) values (1, 302, 3, 'Bloco A - Apto 2', 'Fundos');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOEMPREEND, DESCRESTRUTURA) values (1, 301, 3, 'Bloco A - Apto 1');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOEMPREEND) values (1, 501, 5);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, COMPLEMENTO) values (1, 900, 'Casa');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL) values (1, 950);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOEMPREEND) values (2, 310, 3);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 301, 2020, 1000.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 301, 2021, 1100.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 301, 2022, 1210.50);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 302, 2020, 800.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 302, 2022, 900.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 501, 2015, 300.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 501, 2022, 450.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 900, 2021, 2000.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (1, 950, 2010, 99.00);
insert into IMOVELIPTU (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU, VALORIPTU) values (2, 310, 2022, 5000.00);
)sql";

// Office 1 and the two years; extra pairs such as pOrdenar or the filters are appended after them.
Params Parametros(const std::string& inicial, const std::string& final_, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pAnoInicial", inicial}, {"pAnoFinal", final_}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

// Keys R<de> to R<ate> inclusive, e.g. Chaves(13, 20) gives R13..R20.
std::vector<std::string> Chaves(int de, int ate) {
  std::vector<std::string> out;
  for (int i = de; i <= ate; ++i) out.push_back(std::string("R").append(std::to_string(i)));
  return out;
}

// The texts of keys R<de>..R<ate> joined by "|", at every printing of section.
std::vector<std::string> Linhas(const ReportRun& run, int section, int de, int ate) {
  // One joined text per printing of the section. A line with only columns 6 to 8 filled reads
  // "|||||1.000,00|1.100,00|1.210,50": five empty texts come before the first amount.
  std::vector<std::string> out;
  for (auto& v : run.At(section, Chaves(de, ate))) {
    std::string linha;
    // The separator goes before every value but the first, so eight keys give seven bars.
    for (int i = de; i <= ate; ++i) (linha += (i > de ? "|" : "")) += v[std::string("R").append(std::to_string(i))];
    out.push_back(linha);
  }
  return out;
}

// ---- year columns ----

TEST(RptPropertyTaxHistory, YearColumnsLinesAndTotals) {
  ScratchDatabase db(kBase);
  // Each case lists what the layout received, in printing order.
  struct Caso {
    std::string inicial, final_;
    std::string anos;                   // R1..R8
    std::vector<std::string> imoveis;   // R10 of each line
    std::vector<std::string> valores;   // R13..R20 of each line
    std::string totais;                 // R13..R20 of the totals line
  };
  // In the eight-year case, column = year − 2022 + 8: 501's 2015 row lands in column 1, and 2020,
  // 2021 and 2022 land in columns 6, 7 and 8. The totals are 1000 + 800 = 1.800,00, 2000 + 1100 =
  // 3.100,00 and 1210,50 + 900 + 450 = 2.560,50. Property 950 (2010 only) and office 2's property
  // never appear. 900, without a development, comes first, as with pOrdenar 0.
  const std::vector<Caso> casos = {
      {"2015", "2022", "2015|2016|2017|2018|2019|2020|2021|2022", {"900", "301", "302", "501"},
       {"0,00|0,00|0,00|0,00|0,00|0,00|2.000,00|0,00", "0,00|0,00|0,00|0,00|0,00|1.000,00|1.100,00|1.210,50",
        "0,00|0,00|0,00|0,00|0,00|800,00|0,00|900,00", "300,00|0,00|0,00|0,00|0,00|0,00|0,00|450,00"},
       "300,00|0,00|0,00|0,00|0,00|1.800,00|3.100,00|2.560,50"},
      // Three years: the five columns before 2020 stay blank.
      {"2020", "2022", "|||||2020|2021|2022", {"900", "301", "302", "501"},
       {"|||||0,00|2.000,00|0,00", "|||||1.000,00|1.100,00|1.210,50", "|||||800,00|0,00|900,00", "|||||0,00|0,00|450,00"},
       "|||||1.800,00|3.100,00|2.560,50"},
      // One year: only the last column; a property without a row in it is left out.
      {"2021", "2021", "|||||||2021", {"900", "301"}, {"|||||||2.000,00", "|||||||1.100,00"}, "|||||||3.100,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicial + ".." + c.final_);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(c.inicial, c.final_));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // One section 8 per property, then a single section 9.
    std::vector<int> secoes(c.imoveis.size(), 8);
    secoes.push_back(9);
    EXPECT_EQ(run.Sections(), secoes);
    // The captions are published once before the loop, so the first printing shows them.
    EXPECT_EQ(Linhas(run, 8, 1, 8).front(), c.anos);
    EXPECT_EQ(Linhas(run, 8, 10, 10), c.imoveis);
    EXPECT_EQ(Linhas(run, 8, 13, 20), c.valores);
    EXPECT_EQ(Linhas(run, 9, 13, 20), std::vector<std::string>{c.totais});
  }
}

TEST(RptPropertyTaxHistory, PropertyLineAndCompanyHeader) {
  ScratchDatabase db(kBase);
  // A single year, 2022: 900 (row only in 2021) and 950 are left out. An empty complement leaves a
  // trailing bar, and 501, with neither structure nor complement, leaves two empty texts.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2022", "2022"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(run.Value("pDescrEscrit"), "Imobiliária Teste Ltda");
  EXPECT_EQ(run.Value("pInscrFedEscrit"), "12.345.678/0001-90");
  EXPECT_EQ(Linhas(run, 8, 9, 12), (std::vector<std::string>{"3 - Residencial Alfa|301|Bloco A - Apto 1|",
                                                             "3 - Residencial Alfa|302|Bloco A - Apto 2|Fundos",
                                                             "5 - Parque Beta|501||"}));
}

TEST(RptPropertyTaxHistory, OrderingsAndFilters) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params extra;
    std::vector<std::string> imoveis;
  };
  // Ordering 0 puts 900, which has no development, ahead of the others in this database; ordering
  // 1 sorts by property code. The texts are trimmed (" 5 "), and both filters must hold:
  // development 3 with properties 302;501 leaves 302. The range 300..301 keeps 301.
  const std::vector<Caso> casos = {
      {{{"pOrdenar", "0"}}, {"900", "301", "302", "501"}},
      {{{"pOrdenar", "1"}}, {"301", "302", "501", "900"}},
      {{{"pCodigoEmpreend", " 5 "}}, {"501"}},
      {{{"pCodigoEmpreend", "3"}, {"pCodigoImovel", "302;501"}}, {"302"}},
      {{{"pCodigoImovel", "300..301"}, {"pOrdenar", "1"}}, {"301"}},
  };
  for (const auto& c : casos) {
    // Every case uses 2020..2022, where four properties have rows.
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2020", "2022", c.extra));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(Linhas(run, 8, 10, 10), c.imoveis);
  }
}

TEST(RptPropertyTaxHistory, ProgressCountsProperties) {
  ScratchDatabase db(kBase);
  // Four properties have rows in 2020..2022, so progress runs from 1/4 to 4/4, one event per
  // printed line.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2020", "2022"));
  std::vector<std::string> progresso;
  for (const auto& e : run.events)
    if (e["event"] == "progress") progresso.push_back(e["current"].dump() + "/" + e["total"].dump());
  EXPECT_EQ(progresso, (std::vector<std::string>{"1/4", "2/4", "3/4", "4/4"}));
}

TEST(RptPropertyTaxHistory, NothingToPrint) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string nome;
    Params params;
  };
  // 2011..2014 holds no tax row (950 has only 2010, 501 starts in 2015), and no property has
  // development 4. In both cases the empty result stops the run before the captions and the
  // company header are published, so R8 and pDescrEscrit stay empty.
  const std::vector<Caso> casos = {
      {"no tax row in the years", Parametros("2011", "2014")},
      {"another office's development", Parametros("2020", "2022", {{"pCodigoEmpreend", "4"}})},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ReportRun run = RunTrace(kRelatorio, db.path(), c.params);
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_TRUE(run.Sections().empty());
    EXPECT_EQ(run.Value("R8"), "");
    EXPECT_EQ(run.Value("pDescrEscrit"), "");
  }
}

TEST(RptPropertyTaxHistory, CompanyWithoutPersonRowPublishesEmptyTexts) {
  ScratchDatabase db(kBase);
  // Office 2 has no PESSOAFINANCEIRO row, so the header texts are empty. Its property 310 still
  // prints 5.000,00 in R20, the single year's column 8.
  ReportRun run = RunTrace(kRelatorio, db.path(), {{"pCodigoEscrit", "2"}, {"pAnoInicial", "2022"}, {"pAnoFinal", "2022"}});
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9}));
  EXPECT_EQ(run.Value("pDescrEscrit"), "");
  EXPECT_EQ(run.Value("pInscrFedEscrit"), "");
  EXPECT_EQ(run.Value("R20"), "5.000,00");
}

TEST(RptPropertyTaxHistory, RefusedBeforeAnyQuery) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string inicial, final_, ordenar;
    std::string parametro, mensagem;
  };
  const std::string anoInvalido = "Ano inválido: informe um ano entre 1900 e 2100. Verifique!";
  // Each case is refused by LerParametros with the parameter named, and neither a statement nor a
  // section appears. 2022..2021 runs backwards and 2014..2022 spans nine years. The empty text,
  // the integer extremes and 99999 fall outside 1900..2100, and ordering 2 is neither 0 nor 1.
  const std::vector<Caso> casos = {
      {"2022", "2021", "0", "pAnoFinal", "Ano final não pode ser anterior ao ano inicial. Verifique!"},
      {"2014", "2022", "0", "pAnoFinal", "É possível selecionar período de até 8 anos para a consulta. Verifique!"},
      {"", "2022", "0", "pAnoInicial", anoInvalido},
      {"-2147483648", "2022", "0", "pAnoInicial", anoInvalido},
      {"2020", "2147483647", "0", "pAnoFinal", anoInvalido},
      {"2020", "99999", "0", "pAnoFinal", anoInvalido},
      {"2020", "2022", "2", "pOrdenar", "Ordenação inválida: use 0 (empreendimento) ou 1 (imóvel). Verifique!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicial + ".." + c.final_ + " ordenar " + c.ordenar);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(c.inicial, c.final_, {{"pOrdenar", c.ordenar}}));
    // The failure carries the parameter's name and the message given to EnParam.
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    EXPECT_TRUE(run.Statements().empty());
    EXPECT_TRUE(run.Sections().empty());
  }
}

TEST(RptPropertyTaxHistory, DemoDocumentShowsYearsAndTotals) {
  // The demo database is rendered to PDF; the checks look for the title, the last year's caption
  // and the totals label.
  PdfRun pdf = RunPdfText(kRelatorio, DemoDatabase(), {{"pCodigoEscrit", "1"}, {"pAnoInicial", "2023"}, {"pAnoFinal", "2026"}});
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  EXPECT_NE(pdf.text.find("Histórico de IPTU"), std::string::npos);
  EXPECT_NE(pdf.text.find("2026"), std::string::npos);
  EXPECT_NE(pdf.text.find("Total"), std::string::npos);
}

// ---- the property picker ----

// The picker's filter, applied as the picker does to its look-up of properties.
std::vector<int> ImoveisDoSeletor(const std::string& database, const std::string& filtro) {
  // Runs the picker's filter as a where clause over Imovel in code order; an empty filter returns
  // every property.
  auto connection = host::Connection::Open(database);
  host::ScopedConnection scope(connection.get());
  auto ds = host::ExecutarSQL("select CodigoImovel from Imovel" + (filtro.empty() ? "" : " where " + filtro) +
                              " order by CodigoImovel");
  std::vector<int> out;
  for (ds->First(); !ds->Eof(); ds->Next()) out.push_back(ds->FieldByName("CodigoImovel").AsInteger());
  return out;
}

TEST(RptPropertyTaxHistory, PickerOffersThePropertiesOfTheChosenDevelopments) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string empresa, empreendimentos, filtroAntes;
    std::vector<int> imoveis;
  };
  // Office 1 with 3;5 gives its three development properties, since 900 and 950 have none, and " 3
  // " is trimmed. Office 2 with 3 gives only its own 310. 3..5 combined with CodigoImovel <> 301
  // keeps 302 and 501.
  const std::vector<Caso> casos = {
      {"1", "3;5", "", {301, 302, 501}},
      {"1", " 3 ", "", {301, 302}},
      {"2", "3", "", {310}},
      {"1", "3..5", "CodigoImovel <> 301", {302, 501}},
      // A development the company lacks offers nothing.
      {"1", "4", "", {}},
      // No company or no development: the filter stays as it was.
      {"", "3", "", {301, 302, 310, 501, 900, 950}},
      {"1", "  ", "CodigoImovel > 500", {501, 900, 950}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("empresa '" + c.empresa + "' empreendimentos '" + c.empreendimentos + "'");
    host::NullSink sink;
    host::TnrwReport report(&sink);
    host::TnpqPowerParam* params = report.GetParams();
    params->DeclareLookup("pCodigoImovel");
    params->SetParamText("pCodigoEscrit", c.empresa);
    params->EdFindFieldControl("pCodigoEmpreend")->SetAsString(c.empreendimentos);
    {
      // The form's instance goes before the picker asks: the filter still works.
      rpt_property_tax_history::TRptPropertyTaxHistory r(&report);
      r.DepoisConfigurar(nullptr);
    }
    auto* picker = dynamic_cast<host::TnFraCtrlNDLink*>(params->EdFindFieldControl("pCodigoImovel"));
    ASSERT_NE(picker, nullptr);
    // The handler must be set for the call below.
    ASSERT_TRUE(picker->OnMontarFiltro);
    std::string filtro = c.filtroAntes;
    picker->OnMontarFiltro(nullptr, filtro);
    // A filter left alone must equal its input exactly. Otherwise a prior filter must stay at the
    // front, joined by " and (".
    if (c.empresa.empty() || host::Trim(c.empreendimentos).empty()) {
      EXPECT_EQ(filtro, c.filtroAntes);
    } else if (!c.filtroAntes.empty()) {
      // rfind from position 0 returning 0 is a starts-with test.
      EXPECT_EQ(filtro.rfind(c.filtroAntes + " and (", 0), 0u) << filtro;
    }
    // The row check runs for every case, including unchanged filters, e.g. an empty office leaves
    // all six properties.
    EXPECT_EQ(ImoveisDoSeletor(db.path(), filtro), c.imoveis);
  }
}

// The spreadsheet: a row per property with the tax of each year, and the
// totals of the years as the grand total. The heads (and the years) stand in
// the page header, so the columns keep their keys.
TEST(RptPropertyTaxHistory, ExportsRowsByRole) {
  ScratchDatabase db(kBase);
  CsvRun csv = RunCsv(kRelatorio, db.path(), Parametros("2020", "2022"));
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  // The first row holds Tipo and the keys R9..R20; property rows have an empty Tipo and the totals
  // row "total geral". The export carries amounts without the thousands point (2000,00). R13..R17
  // are empty since 2020..2022 fills only the last three columns, and 900, without a development,
  // has an empty R9.
  const std::vector<std::vector<std::string>> esperado = {
      {"Tipo", "R9", "R10", "R11", "R12", "R13", "R14", "R15", "R16", "R17", "R18", "R19", "R20"},
      {"", "", "900", "", "Casa", "", "", "", "", "", "0,00", "2000,00", "0,00"},
      {"", "3 - Residencial Alfa", "301", "Bloco A - Apto 1", "", "", "", "", "", "", "1000,00", "1100,00", "1210,50"},
      {"", "3 - Residencial Alfa", "302", "Bloco A - Apto 2", "Fundos", "", "", "", "", "", "800,00", "0,00", "900,00"},
      {"", "5 - Parque Beta", "501", "", "", "", "", "", "", "", "0,00", "0,00", "450,00"},
      {"total geral", "", "", "", "", "", "", "", "", "", "1800,00", "3100,00", "2560,50"},
  };
  EXPECT_EQ(csv.rows, esperado) << csv.Text();
}

}  // namespace
