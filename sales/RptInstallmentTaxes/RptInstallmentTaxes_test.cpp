// Taxes on installment receipts: runs of the real plug-in on small databases.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// The name the harness loads and runs the plug-in by.
const char* const kRelatorio = "RptInstallmentTaxes";

// Office 1: development 1 adopted RET, development 2 did not. Office 2:
// development 1, without RET. Only settled principal counts as revenue.
//   1/1 (sold 15/01/2026, 100.000,00): 11 (60.000,00, with an address) and
//       12 (40.000,00); settled in February 10.000,00 at RET 4% and
//       1.000,00 at RET 1%
//   1/2 (sold 01/02/2026, 50.000,00): 13 (20.000,00, development 1) and 21
//       (30.000,00, development 2); 5.000,00 in March. 21 has PIS/COFINS
//       settings of kind 0 from 2024 (0,65/3,00) and 2026 (1,65/7,60), and
//       one of kind 1 from 2025 (9,99/9,99)
//   1/3 (no value recorded): 22 (development 2); 700,00 in February
//   1/4: 12 again; settled in April, after the period
//   2/1 (80.000,00): 11 of office 2; 800,00 in February, with 10,00 interest,
//       20,00 fine, 30,00 contractual increase and 5,00 discount
const std::string kBase = R"sql(
insert into OPCAOSISTEMA (CODIGOOPCAO, VALORDESCONTOEFD, VALORMULTAEFD, VALORJUROEFD, VALORACRESCIMOEFD) values (1, 0, 0, 0, 0);
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Um', '11.111.111/0001-11');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (2, 'Imobiliária Dois', '22.222.222/0001-22');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1);
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE, ADESAORET) values (1, 1, 'Residencial RET', 1);
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE, ADESAORET) values (1, 2, 'Edifício Comum', 0);
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE, ADESAORET) values (2, 1, 'Outro Escritório', 0);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, CODIGOEMPREEND) values (1, 11, 1, 1, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND) values (1, 12, 1, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOEMPREEND) values (1, 13, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND) values (1, 21, 1, 2);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND) values (1, 22, 1, 2);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOEMPREEND) values (2, 11, 1, 1);
insert into IMOVELPISCOFINS (CODIGOESCRIT, CODIGOIMOVEL, TIPOCTSPISCOFINS, DATAINIPISCOFINS, ALIQPIS, ALIQCOFINS) values (1, 21, 0, '2024-01-01', 0.65, 3.00);
insert into IMOVELPISCOFINS (CODIGOESCRIT, CODIGOIMOVEL, TIPOCTSPISCOFINS, DATAINIPISCOFINS, ALIQPIS, ALIQCOFINS) values (1, 21, 0, '2026-01-01', 1.65, 7.60);
insert into IMOVELPISCOFINS (CODIGOESCRIT, CODIGOIMOVEL, TIPOCTSPISCOFINS, DATAINIPISCOFINS, ALIQPIS, ALIQCOFINS) values (1, 21, 1, '2025-06-01', 9.99, 9.99);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, VALORTOTALVENDA) values (1, 1, '2026-01-15', 100000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 11, 60000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 12, 40000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, ALIQRET) values (1, 1, 1, 1, '2026-02-10', 10000.00, 4);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, ALIQRET) values (1, 1, 2, 1, '2026-02-20', 1000.00, 1);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, VALORTOTALVENDA) values (1, 2, '2026-02-01', 50000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 2, 13, 20000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 2, 21, 30000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 1, '2026-03-10', 5000.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 3, '2026-01-20');
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 22);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 3, 1, 1, '2026-02-20', 700.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, VALORTOTALVENDA) values (1, 4, '2026-01-20', 1000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 4, 12, 1000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 4, 1, 1, '2026-04-01', 1000.00);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, VALORTOTALVENDA) values (2, 1, '2025-10-01', 80000.00);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (2, 1, 11, 80000.00);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORACRESCIMOCONTRATUAL, VALORDESCONTO) values (2, 1, 1, 1, '2026-02-05', 800.00, 10.00, 20.00, 30.00, 5.00);
)sql";

// Default period 15/01/2026 to 10/03/2026, which the report widens to January to March 2026; the
// extra pairs are appended after it.
Params Parametros(const std::string& tipo, Params extra = {}) {
  Params p{{"pPeriodoInicial", "15/01/2026"}, {"pPeriodoFinal", "10/03/2026"}, {"pTipoRelatorio", tipo}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

// One string per print of the section, with its values for keys joined by | in key order.
std::vector<std::string> Linhas(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (auto& v : run.At(section, keys)) {
    std::string linha;
    for (size_t i = 0; i < keys.size(); ++i) linha += (i ? "|" : "") + v[keys[i]];
    out.push_back(linha);
  }
  return out;
}

const std::vector<std::string> kValores = {"R1", "R2", "R3", "R4", "R5", "R6"};
// Total bands carry their label in pDescrTotal in place of R1.
const std::vector<std::string> kTotais = {"pDescrTotal", "R2", "R3", "R4", "R5", "R6"};

TEST(RptInstallmentTaxes, AnalyticLinesAndSubtotals) {
  ScratchDatabase db(kBase);
  // Office 1 only; sale 4, settled in April, falls outside the months and never appears.
  ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("2", {{"pCodigoEscrit", "1"}}));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // Development 1 gets its header and column heads, then five lines: property 11 and property 12
  // each at RET 1% and 4%, and property 13. Its subtotal and separator follow. Development 2 has
  // two lines, a subtotal and a separator. The grand total comes last.
  EXPECT_EQ(run.Sections(), (std::vector<int>{14, 10, 9, 9, 9, 9, 9, 13, 11, 14, 10, 9, 9, 13, 11, 13}));
  EXPECT_EQ(Linhas(run, 14, {"pNomeEmpreend"}), (std::vector<std::string>{"0001 Residencial RET", "0002 Edifício Comum"}));
  // One row per property and RET rate; the sale shows on its first row under
  // each development header, so sale 2 shows again under development 2.
  EXPECT_EQ(Linhas(run, 9, {"R7", "R8", "R1", "R2", "R3", "R4", "R5", "R6"}),
            (std::vector<std::string>{
                "1|15/01/2026|0011 Apartamento, Bairro Centro - Curitiba/PR|60.000,00|600,00|6,00|0,00|0,00",
                "||0011 Apartamento, Bairro Centro - Curitiba/PR|60.000,00|6.000,00|240,00|0,00|0,00",
                "||0012 Apartamento|40.000,00|400,00|4,00|0,00|0,00",
                "||0012 Apartamento|40.000,00|4.000,00|160,00|0,00|0,00",
                "2|01/02/2026|0013|20.000,00|2.000,00|0,00|0,00|0,00",
                // The PIS/COFINS setting in force at the sale date: 2026's.
                "2|01/02/2026|0021 Apartamento|30.000,00|3.000,00|0,00|49,50|228,00",
                // A sale without value has no share to split its receipts by.
                "3|20/01/2026|0022 Apartamento|0,00||||",
            }));
  // Sale values count once per property; receipts by every row's own share.
  EXPECT_EQ(Linhas(run, 13, kTotais),
            (std::vector<std::string>{"Total|120.000,00|13.000,00|410,00|0,00|0,00", "Total|30.000,00|3.000,00|0,00|49,50|228,00",
                                      "Total Geral|150.000,00|16.000,00|410,00|49,50|228,00"}));
  // The header values come from office 1's financial person.
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Um");
  EXPECT_EQ(run.Value("pInscrFederalEmpresa"), "11.111.111/0001-11");
  // The shown periods are the widened months.
  EXPECT_EQ(run.Value("pPeriodoInicialExibir"), "01/2026");
  EXPECT_EQ(run.Value("pPeriodoFinalExibir"), "03/2026");
}

TEST(RptInstallmentTaxes, SyntheticLinesAndCompanyBreak) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params extra;
    std::string paginas;
    std::vector<std::string> cabecalhos;  // pNomeEmpresa at each section 8
  };
  const std::vector<Caso> casos = {
      {{}, "p1:1 p1:8 p1:9 p1:9 p1:9 p1:13", {"Vendas"}},
      {{{"pQuebraEmpresa", "1"}}, "p1:1 p1:8 p1:9 p1:9 p2:1 p2:8 p2:9 p2:13", {"Imobiliária Um", "Imobiliária Dois"}},
  };
  for (const auto& c : casos) {
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("1", c.extra));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // Without the break, one header covers both offices; with pQuebraEmpresa 1, office 2 starts
    // page 2 with its own header and column heads.
    EXPECT_EQ(run.Pages(), c.paginas);
    EXPECT_EQ(Linhas(run, 8, {"pNomeEmpresa"}), c.cabecalhos);
    // One line per development; office 2's development 1 stays separate from office 1's because of
    // the company check.
    EXPECT_EQ(Linhas(run, 9, kValores),
              (std::vector<std::string>{"0001 Residencial RET|120.000,00|13.000,00|410,00|0,00|0,00",
                                        "0002 Edifício Comum|30.000,00|3.000,00|0,00|49,50|228,00",
                                        "0001 Outro Escritório|80.000,00|800,00|0,00|0,00|0,00"}));
    // Grand total: 120.000,00 + 30.000,00 + 80.000,00 sold and 13.000,00 + 3.000,00 + 800,00
    // received.
    EXPECT_EQ(Linhas(run, 13, kTotais), (std::vector<std::string>{"Total|230.000,00|16.800,00|410,00|49,50|228,00"}));
  }
}

// Office 2 has a single receipt of 800,00 principal with 10,00 interest, 20,00 fine, 30,00
// increase and 5,00 discount; each option set to 1 moves R3 by that component.
TEST(RptInstallmentTaxes, BookkeepingOptionsDecideTheRevenue) {
  struct Caso {
    std::string opcoes;
    std::string recebido;
  };
  const std::vector<Caso> casos = {
      {"VALORJUROEFD = 0", "800,00"},
      {"VALORJUROEFD = 1", "810,00"},
      {"VALORMULTAEFD = 1", "820,00"},
      {"VALORACRESCIMOEFD = 1", "830,00"},
      {"VALORDESCONTOEFD = 1", "795,00"},
      {"VALORDESCONTOEFD = 1, VALORMULTAEFD = 1, VALORJUROEFD = 1, VALORACRESCIMOEFD = 1", "855,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.opcoes);
    // A fresh database per case, since the update would otherwise carry into the next case.
    ScratchDatabase db(kBase);
    db.Run("update OPCAOSISTEMA set " + c.opcoes + ";");
    ReportRun run = RunTrace(kRelatorio, db.path(), Parametros("1", {{"pCodigoEscrit", "2"}}));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(Linhas(run, 9, {"R3"}), std::vector<std::string>{c.recebido});
  }
}

TEST(RptInstallmentTaxes, Filters) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params extra;
    std::vector<std::string> linhas;  // R1|R3 of the analytic lines
  };
  // Development 2 shows property 22 with an empty R3, since sale 3 has no value. Property 12 shows
  // both its RET rows from sale 1. In April only sale 4 remains, and its whole 1.000,00 goes to
  // its one property.
  const std::vector<Caso> casos = {
      {{{"pCodigoEmpreend", "2"}, {"pCodigoEscrit", "1"}}, {"0021 Apartamento|3.000,00", "0022 Apartamento|"}},
      {{{"pCodigoImovel", "12"}, {"pCodigoEscrit", "1"}}, {"0012 Apartamento|400,00", "0012 Apartamento|4.000,00"}},
      {{{"pCodigoEscrit", "2"}}, {"0011 Apartamento|800,00"}},
      // April is outside the period: sale 4 never shows.
      {{{"pCodigoImovel", "12"}, {"pPeriodoInicial", "01/04/2026"}, {"pPeriodoFinal", "30/04/2026"}},
       {"0012 Apartamento|1.000,00"}},
  };
  for (const auto& c : casos) {
    // The default period is used only when the case doesn't give its own.
    Params p = {{"pTipoRelatorio", "2"}};
    bool periodo = false;
    for (const auto& [k, v] : c.extra) periodo = periodo || k == "pPeriodoInicial";
    if (!periodo) p = Parametros("2");
    p.insert(p.end(), c.extra.begin(), c.extra.end());
    ReportRun run = RunTrace(kRelatorio, db.path(), p);
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    EXPECT_EQ(Linhas(run, 9, {"R1", "R3"}), c.linhas);
  }
}

TEST(RptInstallmentTaxes, NothingInThePeriodPrintsNothing) {
  ScratchDatabase db(kBase);
  // Nothing was settled in 2024, and ImprimirInterno returns before publishing the company, so no
  // section prints at all.
  ReportRun run = RunTrace(kRelatorio, db.path(), {{"pPeriodoInicial", "01/01/2024"}, {"pPeriodoFinal", "31/12/2024"}});
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_TRUE(run.Sections().empty());
}

TEST(RptInstallmentTaxes, RefusedBeforeAnyQuery) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params params;
    std::string parametro, mensagem;
  };
  // A reversed range stays reversed after widening and throws without naming a parameter; type 3
  // names pTipoRelatorio.
  const std::vector<Caso> casos = {
      {{{"pPeriodoInicial", "01/03/2026"}, {"pPeriodoFinal", "28/02/2026"}}, "",
       "Período Final não pode ser anterior ao Período Inicial"},
      {{{"pPeriodoInicial", "01/01/2026"}, {"pPeriodoFinal", "31/01/2026"}, {"pTipoRelatorio", "3"}}, "pTipoRelatorio",
       "Tipo de relatório inválido: use 1 (sintético) ou 2 (analítico). Verifique!"},
  };
  for (const auto& c : casos) {
    ReportRun run = RunTrace(kRelatorio, db.path(), c.params);
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    // LerParametros runs before either query, so no statement is recorded.
    EXPECT_TRUE(run.Statements().empty());
  }
  // An empty month is the runtime's conversion error, also before any query.
  ReportRun run = RunTrace(kRelatorio, db.path(), {{"pPeriodoFinal", "31/01/2026"}});
  EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
  EXPECT_TRUE(run.Statements().empty());
}

TEST(RptInstallmentTaxes, DemoDocument) {
  // Runs against the demo database over thirteen months, analytic and broken by company; it only
  // checks that the PDF text holds the title, the grand-total label and the development caption.
  PdfRun pdf = RunPdfText(kRelatorio, DemoDatabase(),
                          {{"pPeriodoInicial", "01/01/2025"}, {"pPeriodoFinal", "31/01/2026"}, {"pTipoRelatorio", "2"},
                           {"pQuebraEmpresa", "1"}});
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* texto : {"Impostos sobre Parcelas Recebidas", "Total Geral", "Empreendimento:"})
    EXPECT_NE(pdf.text.find(texto), std::string::npos) << texto;
}

// The spreadsheet: a row per property and rate (analytic) or development
// (synthetic); the analytic development a group row; the subtotals and the
// grand total, printed by one band, "total" rows. The heads of the analytic
// sale and date columns come after the row band, so those columns keep their
// keys.
TEST(RptInstallmentTaxes, ExportsRowsByRole) {
  ScratchDatabase db(kBase);
  CsvRun analitico = RunCsv(kRelatorio, db.path(), Parametros("2", {{"pCodigoEscrit", "1"}}));
  ASSERT_EQ(analitico.result.status, host::RunResult::Status::Done) << analitico.result.message;
  ASSERT_FALSE(analitico.rows.empty());
  // The head row holds the role column, then R7 and R8 by their keys, then the named columns.
  EXPECT_EQ(analitico.rows[0], (std::vector<std::string>{"Tipo", "R7", "R8", "Empreendimento", "Valor Venda",
                                                         "Recebido", "RET", "PIS", "COFINS"}));
  // Each development header gives a group row, each line a plain row, and each subtotal and the
  // grand total a total row.
  EXPECT_EQ(analitico.Roles(), "grupo|.|.|.|.|.|total|grupo|.|.|total|total") << analitico.Text();
  EXPECT_EQ(analitico.Joined("grupo"), (std::vector<std::string>{"0001 Residencial RET", "0002 Edifício Comum"}));
  // The sale number appears only on its first row under each header, so sale 2 shows under both
  // developments.
  EXPECT_EQ(analitico.Cells("", "R7"), (std::vector<std::string>{"1", "", "", "", "2", "2", "3"}));
  // Sale 3's RET cell stays empty because the sale has no value.
  EXPECT_EQ(analitico.Cells("", "RET"), (std::vector<std::string>{"6,00", "240,00", "4,00", "160,00", "0,00", "0,00", ""}));
  EXPECT_EQ(analitico.Cells("total", "Empreendimento"), (std::vector<std::string>{"Total", "Total", "Total Geral"}));
  // The exported totals carry no group separator.
  EXPECT_EQ(analitico.Cells("total", "Recebido"), (std::vector<std::string>{"13000,00", "3000,00", "16000,00"}));

  CsvRun sintetico = RunCsv(kRelatorio, db.path(), Parametros("1"));
  ASSERT_EQ(sintetico.result.status, host::RunResult::Status::Done) << sintetico.result.message;
  // Synthetic without a company filter gives three development rows and one total across both
  // offices, with 16800,00 received.
  EXPECT_EQ(sintetico.Roles(), ".|.|.|total") << sintetico.Text();
  EXPECT_EQ(sintetico.Cells("", "Empreendimento"),
            (std::vector<std::string>{"0001 Residencial RET", "0002 Edifício Comum", "0001 Outro Escritório"}));
  EXPECT_EQ(sintetico.Cells("total", "Recebido"), (std::vector<std::string>{"16800,00"}));
}

}  // namespace
