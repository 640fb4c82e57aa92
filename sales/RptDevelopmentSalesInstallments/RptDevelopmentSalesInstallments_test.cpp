// Installments of a competence year per development: runs of the real
// plug-in on small databases.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Name under which the harness runs the report in every test below.
const char* const kRelatorio = "RptDevelopmentSalesInstallments";

// Offices 1 and 2. Office 1: development 1 (properties 11, 12, 13), development
// 2 (property 21), property 90 in none. Office 2: development 1 (property 11).
//   1/1: 11 and 12; due 2026: 100 + 150 in March, 200 in May, 300 in June
//        (120 of it settled in June), one paid in July (settled 400); one
//        due in December 2025, paid then (50); one due in January 2027, fully
//        settled but still partly paid (100 − 100)
//   1/2: 13 (development 1) and 21 (development 2); 500 due in April
//   1/3: 90 only; 999 due in April: never shown
//   2/2: 11 of office 2; 700 due in March
const std::string kBase = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Um', '11.111.111/0001-11');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (2, 'Imobiliária Dois', '22.222.222/0001-22');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 1, 'Residencial Um');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 2, 'Parque Dois');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (2, 1, 'Condomínio Três');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND, COMPLEMENTO, DESCRESTRUTURA) values (1, 12, 1, 1, 'Apto 12', 'Bloco A');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND, COMPLEMENTO) values (1, 11, 1, 1, 'Apto 11');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOEMPREEND) values (1, 13, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND) values (1, 21, 1, 2);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 90, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND) values (2, 11, 1, 1);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 12);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 11);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 1, 1, '2026-03-10', 100.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 2, 1, '2026-03-20', 150.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 3, 1, '2026-05-10', 200.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 4, 2, '2026-06-10', 300.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 5, 3, '2026-07-10', 400.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 6, 3, '2025-12-10', 50.00);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 7, 2, '2027-01-10', 100.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 4, 1, '2026-06-10', 120.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 5, 1, '2026-07-10', 400.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 6, 1, '2025-12-15', 50.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 7, 1, '2027-01-10', 100.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 2);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 13);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 21);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 1, 1, '2026-04-10', 500.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 3);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 90);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 3, 1, 1, '2026-04-10', 999.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (2, 2);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (2, 2, 11);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (2, 2, 1, 1, '2026-03-05', 700.00);
)sql";

// pCompetencia and pTipo always come first; extra pairs, such as an office or development filter,
// are appended after them.
Params Parametros(const std::string& ano, const std::string& tipo, Params extra = {}) {
  Params p{{"pCompetencia", ano}, {"pTipo", tipo}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

// Month suffixes in the report's own order, used to rebuild the R and T keys.
const std::vector<std::string> kMeses = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// "<first key>: <non-zero months as Mes=valor> = <total>" at each printing of section.
std::vector<std::string> Linhas(const ReportRun& run, int section, const std::string& prefixo, const std::string& rotulo) {
  // The label and total keys are read along with the twelve months, so each line carries all that
  // one printing of the section showed.
  std::vector<std::string> chaves = {rotulo, prefixo + "Total"};
  for (const auto& m : kMeses) chaves.push_back(prefixo + m);
  std::vector<std::string> out;
  for (auto& v : run.At(section, chaves)) {
    std::string linha = v[rotulo] + ":";
    for (const auto& m : kMeses)
      if (v[prefixo + m] != "0,00") linha += " " + m + "=" + v[prefixo + m];
    out.push_back(linha + " = " + v[prefixo + "Total"]);
  }
  return out;
}

std::vector<std::string> Textos(const ReportRun& run, int section, const std::string& key) {
  std::vector<std::string> out;
  // One value of the key per printing of the section, in print order.
  for (auto& v : run.At(section, {key})) out.push_back(v[key]);
  return out;
}

TEST(RptDevelopmentSalesInstallments, ForecastPerDevelopmentAndSale) {
  ScratchDatabase db(kBase);
  // Forecast for 2026 with no office filter and no break mode, so both offices share one set of
  // pages.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2026", "0"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Sale 1 of office 1 lists properties 11 and 12, sale 2 lists 13 and 21; development 2 repeats
  // sale 2 with both properties; office 2 has one sale with one property; the run ends with
  // separator then grand total.
  EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9, 10, 13, 13, 10, 13, 13, 11, 12,  // office 1, development 1
                                              8, 9, 10, 13, 13, 11, 12,              // office 1, development 2
                                              8, 9, 10, 13, 11, 12,                  // office 2, development 1
                                              12, 11}));
  // Sale 1/3 never appears: its only property, 90, lies in no development.
  EXPECT_EQ(Textos(run, 8, "pEmpreendExibir"),
            (std::vector<std::string>{"0001 - Residencial Um", "0002 - Parque Dois", "0001 - Condomínio Três"}));
  // Sale 2 of office 1 shows under both its developments; sale 2 of office 2
  // follows it directly and is a sale of its own.
  EXPECT_EQ(Linhas(run, 10, "R", "RVenda"),
            (std::vector<std::string>{"Venda: 1: Mar=250,00 Mai=200,00 Jun=180,00 = 630,00", "Venda: 2: Abr=500,00 = 500,00",
                                      "Venda: 2: Abr=500,00 = 500,00", "Venda: 2: Mar=700,00 = 700,00"}));
  // Properties come in code order within each sale; property 13 has neither type nor complement,
  // so only "13 - " remains, and sale 2's two properties print under both developments.
  EXPECT_EQ(Textos(run, 13, "pDescricao"),
            (std::vector<std::string>{"11 - Apartamento Apto 11", "12 - Apartamento Apto 12 | Bloco A", "13 - ",
                                      "21 - Apartamento", "13 - ", "21 - Apartamento", "11 - Apartamento"}));
  // Sale 1: March 100 + 150 = 250, May 200, June 300 − 120 settled = 180, total 630; the July
  // installment (situation 3) and those due in 2025 and 2027 stay out. Development 1 adds sale 2's
  // April 500: 1130. Grand total: March 250 + 700 = 950, April 500 + 500 = 1000, overall 630 + 500
  // + 500 + 700 = 2330.
  EXPECT_EQ(Linhas(run, 11, "T", "pTotal"),
            (std::vector<std::string>{"Total: Mar=250,00 Abr=500,00 Mai=200,00 Jun=180,00 = 1.130,00",
                                      "Total: Abr=500,00 = 500,00", "Total: Mar=700,00 = 700,00",
                                      "Total Geral: Mar=950,00 Abr=1.000,00 Mai=200,00 Jun=180,00 = 2.330,00"}));
  EXPECT_EQ(run.Value("pTituloRelatorio"), "PREVISÃO DE RECEBIMENTOS - COMPETÊNCIA 2026");
  // Several offices on one set of pages: the module names the header.
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Vendas");
  // With no single company to show, the inscription is left empty.
  EXPECT_EQ(run.Value("pInscrFederalEmpresa"), "");
}

TEST(RptDevelopmentSalesInstallments, TypesPrintedOnPagesOfTheirOwn) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string ano, tipo;
    std::vector<std::string> titulos;  // pTituloRelatorio at each development header
    std::vector<std::string> gerais;   // the grand totals
  };
  const std::string previsao = "PREVISÃO DE RECEBIMENTOS - COMPETÊNCIA ";
  const std::string controle = "CONTROLE DE RECEBIMENTOS - COMPETÊNCIA ";
  // The same forecast grand total as in the test above.
  const std::string geralPrevisao = "Total Geral: Mar=950,00 Abr=1.000,00 Mai=200,00 Jun=180,00 = 2.330,00";
  // Control 2026 takes only settlements dated in the year, June 120 and July 400; the 50 of
  // December 2025 and the 100 of January 2027 fall outside.
  const std::string geralControle = "Total Geral: Jun=120,00 Jul=400,00 = 520,00";
  // Every way of asking for both types gives the forecast's three development headers and then the
  // control's one, since only sale 1 has settlements.
  const std::vector<Caso> casos = {
      {"2026", "", {previsao + "2026", previsao + "2026", previsao + "2026", controle + "2026"}, {geralPrevisao, geralControle}},
      {"2026", "0;1", {previsao + "2026", previsao + "2026", previsao + "2026", controle + "2026"}, {geralPrevisao, geralControle}},
      {"2026", "0..1", {previsao + "2026", previsao + "2026", previsao + "2026", controle + "2026"}, {geralPrevisao, geralControle}},
      {"2026", "1", {controle + "2026"}, {geralControle}},
      // No open installment in 2025: the receipts of 2025 print all the same.
      {"2025", "", {controle + "2025"}, {"Total Geral: Dez=50,00 = 50,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ano + " tipo '" + c.tipo + "'");
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(c.ano, c.tipo));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(Textos(run, 8, "pTituloRelatorio"), c.titulos);
    std::vector<std::string> gerais;
    // Development totals share section 11 with the grand totals, so only lines labelled "Total
    // Geral" are kept.
    for (const auto& l : Linhas(run, 11, "T", "pTotal"))
      if (l.rfind("Total Geral", 0) == 0) gerais.push_back(l);
    EXPECT_EQ(gerais, c.gerais);
    // One page per type printed, as no company break is asked for.
    EXPECT_EQ(run.PageCount(), static_cast<int>(c.gerais.size()));
  }
}

TEST(RptDevelopmentSalesInstallments, DevelopmentAddingUpToZeroStillCloses) {
  ScratchDatabase db(kBase);
  // In 2027 only installment 7 is due; it is in situation 2 but fully settled, so it adds 100 −
  // 100 = 0.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2027", "0"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // The sale, its properties 11 and 12 and both totals print although every amount is zero.
  EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9, 10, 13, 13, 11, 12, 12, 11}));
  EXPECT_EQ(Linhas(run, 11, "T", "pTotal"), (std::vector<std::string>{"Total: = 0,00", "Total Geral: = 0,00"}));
}

TEST(RptDevelopmentSalesInstallments, CompanyHeaderAndBreak) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params extra;
    std::vector<std::string> cabecalhos;  // pNomeEmpresa|pInscrFederalEmpresa at each development header
    std::string paginas;
  };
  // With pQuebraEmpresa 1 each office is named on its own pages, office 1's totals staying on page
  // 1 and office 2 starting page 2; office 2 alone is named too, while offices 1 and 2 together
  // get the module name and an empty inscription.
  const std::vector<Caso> casos = {
      {{{"pQuebraEmpresa", "1"}},
       {"0001 Imobiliária Um|11.111.111/0001-11", "0001 Imobiliária Um|11.111.111/0001-11",
        "0002 Imobiliária Dois|22.222.222/0001-22"},
       "p1:1 p1:8 p1:9 p1:10 p1:13 p1:13 p1:10 p1:13 p1:13 p1:11 p1:12 p1:8 p1:9 p1:10 p1:13 p1:13 p1:11 p1:12 "
       "p2:1 p2:8 p2:9 p2:10 p2:13 p2:11 p2:12 p2:12 p2:11"},
      {{{"pCodigoEscrit", "2"}}, {"0002 Imobiliária Dois|22.222.222/0001-22"}, "p1:1 p1:8 p1:9 p1:10 p1:13 p1:11 p1:12 p1:12 p1:11"},
      {{{"pCodigoEscrit", "1;2"}}, {"Vendas|", "Vendas|", "Vendas|"}, ""},
  };
  for (const auto& c : casos) {
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2026", "0", c.extra));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    std::vector<std::string> cabecalhos;
    for (auto& v : run.At(8, {"pNomeEmpresa", "pInscrFederalEmpresa"}))
      cabecalhos.push_back(v["pNomeEmpresa"] + "|" + v["pInscrFederalEmpresa"]);
    EXPECT_EQ(cabecalhos, c.cabecalhos);
    // An empty page list means pages are not checked for that case.
    if (!c.paginas.empty()) {
      EXPECT_EQ(run.Pages(), c.paginas);
    }
  }
}

TEST(RptDevelopmentSalesInstallments, DevelopmentFilter) {
  ScratchDatabase db(kBase);
  // Only development 2 of office 1 matches, so sale 2 shows once, with its April 500.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2026", "0", {{"pCodigoEmpreend", "2"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(Textos(run, 8, "pEmpreendExibir"), (std::vector<std::string>{"0002 - Parque Dois"}));
  EXPECT_EQ(Linhas(run, 10, "R", "RVenda"), (std::vector<std::string>{"Venda: 2: Abr=500,00 = 500,00"}));
}

TEST(RptDevelopmentSalesInstallments, NothingInTheYearPrintsNothing) {
  ScratchDatabase db(kBase);
  // Both types for a year with no installment or settlement: each type returns early and no
  // section prints.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2030", ""));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_TRUE(run.Sections().empty());
}

TEST(RptDevelopmentSalesInstallments, RefusedBeforeAnyQuery) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string ano, tipo, parametro, mensagem;
  };
  const std::string ano = "Competência inválida: informe o ano, entre 1900 e 2100. Verifique!";
  const std::string tipo =
      "Tipo de relatório inválido: use 0 (previsão de recebimentos), 1 (controle de recebimentos) ou ambos. Verifique!";
  // An empty or non-numeric year becomes 0 and "26" is below 1900; "2" and "5..9" name neither
  // type.
  const std::vector<Caso> casos = {
      {"", "0", "pCompetencia", ano},
      {"abc", "0", "pCompetencia", ano},
      {"26", "0", "pCompetencia", ano},
      {"2026", "2", "pTipo", tipo},
      {"2026", "5..9", "pTipo", tipo},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ano + " tipo " + c.tipo);
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros(c.ano, c.tipo));
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    // No statement ran: the parameters are checked before any query.
    EXPECT_TRUE(run.Statements().empty());
    EXPECT_EQ(run.PageCount(), 0);
  }
}

TEST(RptDevelopmentSalesInstallments, DemoDocument) {
  // Both types for office 1 on the demo database; only the titles, a grand total and a sale line
  // are looked for in the text.
  PdfRun pdf = RunPdfText(kRelatorio, DemoDatabase(), Parametros("2026", "", {{"pCodigoEscrit", "1"}}));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* texto : {"PREVISÃO DE RECEBIMENTOS - COMPETÊNCIA 2026", "CONTROLE DE RECEBIMENTOS - COMPETÊNCIA 2026",
                            "Total Geral", "Venda:"})
    EXPECT_NE(pdf.text.find(texto), std::string::npos) << texto;
}

// The spreadsheet: a row per sale under the month heads, the development a
// group row and its total, like the grand total printed by the same band,
// a "total" row; the property lines stay on the page.
TEST(RptDevelopmentSalesInstallments, ExportsRowsByRole) {
  ScratchDatabase db(kBase);
  CsvRun csv = RunCsv(kRelatorio, db.path(), Parametros("2026", "0"));
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Venda", "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                                                   "Ago", "Set", "Out", "Nov", "Dez", "Total"}));
  // Three developments, four sales and four totals, in print order.
  EXPECT_EQ(csv.Roles(), "grupo|.|.|total|grupo|.|total|grupo|.|total|total") << csv.Text();
  EXPECT_EQ(csv.Joined("grupo"),
            (std::vector<std::string>{"0001 - Residencial Um", "0002 - Parque Dois", "0001 - Condomínio Três"}));
  EXPECT_EQ(csv.Cells("", "Venda"), (std::vector<std::string>{"Venda: 1", "Venda: 2", "Venda: 2", "Venda: 2"}));
  // Unlike the Linhas helper, the spreadsheet keeps zero months, so sales with nothing in March
  // read "0,00".
  EXPECT_EQ(csv.Cells("", "Mar"), (std::vector<std::string>{"250,00", "0,00", "0,00", "700,00"}));
  EXPECT_EQ(csv.Cells("", "Total"), (std::vector<std::string>{"630,00", "500,00", "500,00", "700,00"}));
  EXPECT_EQ(csv.Cells("total", "Venda"), (std::vector<std::string>{"Total", "Total", "Total", "Total Geral"}));
  // April totals: 500 for each development of office 1, nothing for office 2, 1000 overall; these
  // total cells carry no thousands separator.
  EXPECT_EQ(csv.Cells("total", "Abr"), (std::vector<std::string>{"500,00", "500,00", "0,00", "1000,00"}));
  EXPECT_EQ(csv.Cells("total", "Total"), (std::vector<std::string>{"1130,00", "500,00", "700,00", "2330,00"}));
}

}  // namespace
