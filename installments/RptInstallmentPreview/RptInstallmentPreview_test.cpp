// Installment preview: runs of the real plug-in on data sets handed over
// from CSV files, through the host and from the command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// The plug-in name used by every run in this file, both through the host API and on the rpthost
// command line.
const char* const kRelatorio = "RptInstallmentPreview";

// Two offices, with a person row only for code 1, so runs under office 2 find no company person.
const std::string kEscritorio = R"sql(
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Teste Ltda', '12.345.678/0001-90');
)sql";

// The full header the preview needs; DataSetWithoutTheColumnsIsRefused expects each column missing
// from it to be named in this order.
const std::string kCabecalho =
    "CodigoVenda;CodigoPessoaFin;NomePessoa;Competencia;TipoProcesso;DescrParcela;DataEmissao;DataVcto;"
    "ValorAmortizado;ValorJuros;ValorParcela;ValorReajuste;ValorMulta;ValorParcelaMoeda\n";

// Three installments: a positive and a negative adjustment, a payer with a
// five-digit code and texts holding the separator and quotes.
const std::string kTresParcelas =
    kCabecalho +
    "12;7;Ana Compradora;03/2026;Parcela;Parcela 1/3;01/03/2026;10/03/2026;900,00;100,00;1000,00;25,50;0;200,00\n"
    "12;7;Ana Compradora;04/2026;Parcela;Parcela 2/3;01/03/2026;10/04/2026;910,00;90,00;1000,00;-40,00;20,00;200,00\n"
    "12;12345;\"Souza; Filhos Ltda\";05/2026;Chaves;\"Chaves \"\"entrega\"\"\";01/03/2026;10/05/2026;1234567,89;0;"
    "1234567,89;0;0;246913,58\n";

// The ofstream is a temporary, so it is flushed and closed at the end of the statement, and the
// file is complete before its path is handed to a run.
std::string Arquivo(const std::string& conteudo) {
  std::string path = TempPath(".csv");
  std::ofstream(path) << conteudo;
  return path;
}

// Builds the trace keys for a span of columns; e.g. Chaves(8, 10) gives R8, R9 and R10.
std::vector<std::string> Chaves(int de, int ate) {
  std::vector<std::string> out;
  for (int i = de; i <= ate; ++i) out.push_back("R" + std::to_string(i));
  return out;
}

// Returns one string per printed instance of the section, with its values for keys R<de> through
// R<ate> joined by "|" in key order; e.g. with de 1 and ate 2 a line reads "1|0030 Bruno".
std::vector<std::string> Linhas(const ReportRun& run, int section, int de, int ate) {
  std::vector<std::string> out;
  for (auto& v : run.At(section, Chaves(de, ate))) {
    std::string linha;
    for (int i = de; i <= ate; ++i) linha += (i > de ? "|" : "") + v["R" + std::to_string(i)];
    out.push_back(linha);
  }
  return out;
}

// Hands the CSV over as a data set under pCds and runs the plug-in in trace format, for office 1
// unless params says otherwise.
ReportRun Previa(const std::string& database, const std::string& csv, Params params = {{"pCodigoEscrit", "1"}}) {
  return RunTrace(kRelatorio, database, params, {}, host::RunFormat::Trace, {{"pCds", Arquivo(csv)}});
}

TEST(RptInstallmentPreview, LinesAndTotals) {
  ScratchDatabase db(kEscritorio);
  ReportRun run = Previa(db.path(), kTresParcelas);
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // The column headers come under the page header; then the lines and the totals.
  EXPECT_EQ(run.Pages(), "p1:1 p1:8 p1:9 p1:9 p1:9 p1:10");
  // The twelfth column is the installment plus its adjustment (1.000,00 + 25,50 = 1.025,50;
  // 1.000,00 − 40,00 = 960,00). Payer codes are padded to four digits, but 12345 keeps all five,
  // and quoted texts come back unquoted, with "" read as one quote.
  EXPECT_EQ(Linhas(run, 9, 1, 14),
            (std::vector<std::string>{
                "12|0007 Ana Compradora|03/2026|Parcela|Parcela 1/3|01/03/2026|10/03/2026|900,00|100,00|1.000,00|25,50|"
                "1.025,50|0,00|200,00",
                "12|0007 Ana Compradora|04/2026|Parcela|Parcela 2/3|01/03/2026|10/04/2026|910,00|90,00|1.000,00|-40,00|"
                "960,00|20,00|200,00",
                "12|12345 Souza; Filhos Ltda|05/2026|Chaves|Chaves \"entrega\"|01/03/2026|10/05/2026|1.234.567,89|0,00|"
                "1.234.567,89|0,00|1.234.567,89|0,00|246.913,58",
            }));
  // Each total sums its column over the three rows; e.g. amortization is 900,00 + 910,00 +
  // 1.234.567,89 = 1.236.377,89 and adjustment is 25,50 − 40,00 + 0 = −14,50.
  EXPECT_EQ(Linhas(run, 10, 8, 14),
            (std::vector<std::string>{"1.236.377,89|190,00|1.236.567,89|-14,50|1.236.553,39|20,00|247.313,58"}));
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Teste Ltda");
  EXPECT_EQ(run.Value("pInscrFederal"), "12.345.678/0001-90");
}

TEST(RptInstallmentPreview, OneRowTotalsAreItsAmounts) {
  ScratchDatabase db(kEscritorio);
  ReportRun run = Previa(db.path(), kCabecalho + "1;30;Bruno;01/2027;Entrada;Entrada;02/01/2027;15/01/2027;5000;0;5000;0;0;0\n");
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9, 10}));
  // With one row, the total line carries the same amounts as that row, and the total section also
  // keeps that row's sale and payer.
  EXPECT_EQ(Linhas(run, 9, 8, 14), Linhas(run, 10, 8, 14));
  EXPECT_EQ(Linhas(run, 10, 1, 2), (std::vector<std::string>{"1|0030 Bruno"}));
}

TEST(RptInstallmentPreview, NothingToPreviewPrintsNothing) {
  ScratchDatabase db(kEscritorio);
  struct Caso {
    std::string nome;
    ReportRun run;
  };
  std::vector<Caso> casos;
  // Two spaces in pCds count as no data set handed over, not as a refused handle.
  casos.push_back({"no pCds", RunTrace(kRelatorio, db.path(), {{"pCodigoEscrit", "1"}, {"pCds", "  "}})});
  // A header with no data rows.
  casos.push_back({"a data set without rows", Previa(db.path(), kCabecalho)});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(c.run.result.status, host::RunResult::Status::Done) << c.run.result.message;
    // Neither case prints a section, records a statement or publishes the company name.
    EXPECT_TRUE(c.run.Sections().empty());
    EXPECT_TRUE(c.run.Statements().empty());
    EXPECT_EQ(c.run.Value("pNomeEmpresa"), "");
  }
}

TEST(RptInstallmentPreview, CompanyWithoutPersonRowPublishesEmptyTexts) {
  ScratchDatabase db(kEscritorio);
  // Office 2 has no person row, so the company texts are empty while the three lines and the total
  // still print.
  ReportRun run = Previa(db.path(), kTresParcelas, {{"pCodigoEscrit", "2"}});
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  EXPECT_EQ(run.Value("pNomeEmpresa"), "");
  EXPECT_EQ(run.Value("pInscrFederal"), "");
  EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9, 9, 9, 10}));
}

TEST(RptInstallmentPreview, HandlesThatNameNoDataSetAreRefused) {
  ScratchDatabase db(kEscritorio);
  // The text that follows the quoted handle in each invalid-handle message.
  const std::string invalida = "' não é o número de um conjunto de dados. Verifique!";
  struct Caso {
    std::string pCds, mensagem;
  };
  // Letters, a sign, a minus or a very large number are refused as invalid; well-formed numbers
  // that match no handed-over data set, 0 included, are reported as not found.
  const std::vector<Caso> casos = {
      {"abc", "Prévia de parcelas inválida: 'abc" + invalida},
      {"$10", "Prévia de parcelas inválida: '$10" + invalida},
      {"-1", "Prévia de parcelas inválida: '-1" + invalida},
      {"140737488355328", "Prévia de parcelas inválida: '140737488355328" + invalida},
      {"2", "Prévia de parcelas não encontrada: nenhum conjunto de dados com o número 2. Verifique!"},
      {"0", "Prévia de parcelas não encontrada: nenhum conjunto de dados com o número 0. Verifique!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pCds);
    // One data set is handed over (handle 1, under another parameter); pCds names something else.
    ReportRun recusada = RunTrace(kRelatorio, db.path(), {{"pCodigoEscrit", "1"}, {"pCds", c.pCds}}, {},
                                  host::RunFormat::Trace, {{"pOutraPrevia", Arquivo(kTresParcelas)}});
    // Each refusal is a report error tied to pCds, raised before any statement runs or any section
    // prints.
    EXPECT_EQ(recusada.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(recusada.result.param, "pCds");
    EXPECT_EQ(recusada.result.message, c.mensagem);
    EXPECT_TRUE(recusada.Statements().empty());
    EXPECT_TRUE(recusada.Sections().empty());
  }
}

TEST(RptInstallmentPreview, DataSetWithoutTheColumnsIsRefused) {
  ScratchDatabase db(kEscritorio);
  // The data set has only three of the required columns.
  ReportRun run = Previa(db.path(), "CodigoVenda;NomePessoa;ValorParcela\n1;Ana;10\n");
  EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
  EXPECT_EQ(run.result.param, "pCds");
  EXPECT_EQ(run.result.message,
            "Prévia de parcelas sem as colunas: CodigoPessoaFin, Competencia, TipoProcesso, DescrParcela, DataEmissao, "
            "DataVcto, ValorAmortizado, ValorJuros, ValorReajuste, ValorMulta, ValorParcelaMoeda. Verifique!");
  EXPECT_TRUE(run.Sections().empty());
}

// ---- from the command line ----

struct Saida {
  // The exit code of rpthost, or -1 when it did not end through a normal exit.
  int codigo;
  std::string out, err;
};

// Runs rpthost through the shell with stderr sent to a temp file; stdout is read to its end before
// pclose, which waits for the process, and the error file is read and removed afterwards.
Saida Rpthost(const std::string& args) {
  std::string err_path = TempPath(".err");
  std::string cmd = std::string(PLUGIN_DIR) + "/rpthost " + args + " 2>" + err_path;
  Saida s{};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) s.out.append(buf.data(), n);
  int status = pclose(p);
  // WEXITSTATUS is read only when WIFEXITED holds, so a process ended by a signal gives -1 here.
  s.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_path);
  s.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(err_path.c_str());
  return s;
}

TEST(RptInstallmentPreview, CommandLineHandsTheFileOver) {
  const std::string base = "run RptInstallmentPreview --format trace --db " + DemoDatabase() + " -p pCodigoEscrit=1 ";
  // SAMPLE_PREVIEW is a string literal joined to "--dataset pCds=" at compile time.
  Saida ok = Rpthost(base + "--dataset pCds=" SAMPLE_PREVIEW);
  EXPECT_EQ(ok.codigo, 0) << ok.err;
  // The trace is searched as plain text for the sample's key R12 with its formatted amount, and
  // for a section numbered 10.
  EXPECT_NE(ok.out.find("\"key\":\"R12\",\"text\":\"160.300,00\""), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find("\"number\":10"), std::string::npos);

  Saida semArquivo = Rpthost(base + "--dataset pCds=/nonexistent/previa.csv");
  // A data set path that cannot be read ends rpthost with exit code 3 and names the path on
  // stderr.
  EXPECT_EQ(semArquivo.codigo, 3);
  EXPECT_NE(semArquivo.err.find("/nonexistent/previa.csv"), std::string::npos) << semArquivo.err;
}

TEST(RptInstallmentPreview, SampleDocument) {
  PdfRun pdf;
  {
    // The request is built by hand to get PDF output, which the trace helpers do not produce.
    host::RunRequest request;
    request.report = kRelatorio;
    request.database = DemoDatabase();
    request.params = {{"pCodigoEscrit", "1"}};
    request.datasets = {{"pCds", SAMPLE_PREVIEW}};
    request.format = host::RunFormat::Pdf;
    request.output = TempPath(".pdf");
    request.plugin_folder = PLUGIN_DIR;
    pdf.result = host::RunReport(request);
    // The PDF is turned into text with pdftotext -layout; if popen fails, the text stays empty and
    // each search below fails, showing the text.
    FILE* p = popen(("pdftotext -layout '" + request.output + "' -").c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while (p && (n = fread(buf.data(), 1, buf.size(), p)) > 0) pdf.text.append(buf.data(), n);
    if (p) pclose(p);
    // The PDF is removed inside the block whether or not the run succeeded.
    std::remove(request.output.c_str());
  }
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* texto : {"Prévia de Geração de Parcelas", "0032 Paulo Henrique Oliveira", "Chaves 1/1", "160.300,00"})
    EXPECT_NE(pdf.text.find(texto), std::string::npos) << texto << "\n" << pdf.text;
}

// The spreadsheet: the printed heads, a row per installment with its amounts
// as numbers, and the totals as the grand total under their columns.
TEST(RptInstallmentPreview, ExportsRowsByRole) {
  ScratchDatabase db(kEscritorio);
  CsvRun csv = RunCsv(kRelatorio, db.path(), {{"pCodigoEscrit", "1"}}, {{"pCds", Arquivo(kTresParcelas)}});
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  // In the spreadsheet the amounts have no thousands separator, unlike the trace; the first column
  // is blank on installment rows and reads "total geral" on the total row.
  const std::vector<std::vector<std::string>> esperado = {
      {"Tipo", "Venda", "Pagador", "Compet.", "Tipo", "Descrição", "Emissão", "Vencimento", "Amortização", "Juros",
       "Parcela", "Reajuste", "Parc. + Reaj.", "Multa", "Moeda"},
      {"", "12", "0007 Ana Compradora", "03/2026", "Parcela", "Parcela 1/3", "01/03/2026", "10/03/2026", "900,00",
       "100,00", "1000,00", "25,50", "1025,50", "0,00", "200,00"},
      {"", "12", "0007 Ana Compradora", "04/2026", "Parcela", "Parcela 2/3", "01/03/2026", "10/04/2026", "910,00",
       "90,00", "1000,00", "-40,00", "960,00", "20,00", "200,00"},
      {"", "12", "12345 Souza; Filhos Ltda", "05/2026", "Chaves", "Chaves \"entrega\"", "01/03/2026", "10/05/2026",
       "1234567,89", "0,00", "1234567,89", "0,00", "1234567,89", "0,00", "246913,58"},
      {"total geral", "", "", "", "", "", "", "", "1236377,89", "190,00", "1236567,89", "-14,50", "1236553,39",
       "20,00", "247313,58"},
  };
  EXPECT_EQ(csv.rows, esperado) << csv.Text();
}

}  // namespace
