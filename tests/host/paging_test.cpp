// Pagination through the test suite's plug-in and its small-page layout
// (body 80 mm: page header 20, column headers 10, every other band 10).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using host::RunFormat;

// Each test in the suite shares one ScratchDatabase, created in SetUpTestSuite and deleted in
// TearDownTestSuite.
class Paging : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new ScratchDatabase(); }
  static void TearDownTestSuite() { delete db_; }
  // Asks for RunFormat::Text so that bands are laid out on the 80 mm page. The plain RunTrace call
  // in PageFitQuestionsAnswerFromTheSpaceLeft leaves out the format and gets no such page breaks.
  ReportRun Paged(const Params& params) { return RunTrace(kTestReport, db_->path(), params, {}, RunFormat::Text); }
  static ScratchDatabase* db_;
};
ScratchDatabase* Paging::db_ = nullptr;

TEST_F(Paging, BandsThatDoNotFitStartANewPageUnderItsHeaders) {
  // Page 1: 1, 3, group 4, five lines fill it (30 + 10 + 40 = 80); the fifth line and the end go on.
  ReportRun run = Paged({{"pModo", "linhas"}, {"pQtd", "6"}});
  // Page 1 fills exactly: 20 + 10 + 10 + 4 × 10 = 80. A fifth line would reach 90, so page 2
  // repeats bands 1 and 3 before the last two lines and the end band 5, using 60 of 80.
  EXPECT_EQ(run.Pages(),
            "p1:1 p1:3 p1:4 p1:2 p1:2 p1:2 p1:2 "
            "p2:1 p2:3 p2:2 p2:2 p2:5");
  EXPECT_EQ(run.PageCount(), 2);
  // The page header is the host's; the column headers come from the report's handler.
  for (const auto& e : run.events)
    if (e["event"] == "section") {
      // Checks every section event on both pages: section 1 must come from the host, and every
      // other section from the report.
      EXPECT_EQ(e["by"], e["number"] == 1 ? "host" : "report");
    }
}

TEST_F(Paging, ReportPageEndsAndEmptyPageEnds) {
  struct Case {
    const char* name;
    Params params;
    const char* pages;
  };
  // In "no page end", page 1 ends at exactly 80 (20 + 10 + 10 + 10 + 10 + 10 + 10), so a band that
  // reaches the bottom exactly still fits. The last line moves under fresh headers. With pQuebra
  // 1, each group of two lines gets its own page.
  const Case cases[] = {
      {"a page end per group", {{"pModo", "linhas"}, {"pQtd", "4"}, {"pGrupo", "2"}, {"pQuebra", "1"}},
       "p1:1 p1:3 p1:4 p1:2 p1:2 p2:1 p2:3 p2:4 p2:2 p2:2 p2:5"},
      {"no page end", {{"pModo", "linhas"}, {"pQtd", "4"}, {"pGrupo", "2"}, {"pQuebra", "0"}},
       "p1:1 p1:3 p1:4 p1:2 p1:2 p1:4 p1:2 p2:1 p2:3 p2:2 p2:5"},
      // Before anything is printed and twice in a row: no blank page.
      {"page ends on empty pages", {{"pModo", "fimvazio"}}, "p1:1 p1:3 p1:2 p2:1 p2:3 p2:2"},
  };
  for (const auto& c : cases) {
    // Labels any failure with the case's name, so the failing case can be told apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Paged(c.params).Pages(), c.pages);
  }
}

TEST_F(Paging, PageFitQuestionsAnswerFromTheSpaceLeft) {
  ReportRun paged = Paged({{"pModo", "cabe"}});
  EXPECT_EQ(paged.Value("pCabe"), "sim");       // 30 + 10 of 80
  EXPECT_EQ(paged.Value("pCabeLista"), "sim");  // 40 + 30 of 80
  // In a trace every band fits and pages end only where the report ends them.
  ReportRun traced = RunTrace(kTestReport, db_->path(), {{"pModo", "linhas"}, {"pQtd", "30"}});
  EXPECT_EQ(traced.PageCount(), 1);
}

TEST_F(Paging, LayoutObjectsChangeByNameAndUnknownNamesFail) {
  ReportRun run = Paged({{"pModo", "objetos"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  std::vector<nlohmann::json> changes;
  for (const auto& e : run.events)
    if (e["event"] == "label" || e["event"] == "shape" || e["event"] == "image") changes.push_back(e);
  ASSERT_EQ(changes.size(), 4u);
  using nlohmann::json;
  EXPECT_EQ(changes[0], json::parse(R"({"event":"label","name":"Rotulo1","caption":"Assinatura"})"));
  EXPECT_EQ(changes[1], json::parse(R"({"event":"label","name":"Rotulo1","left":100.0})")) << "the default 90 plus 10";
  EXPECT_EQ(changes[2], json::parse(R"({"event":"shape","name":"Linha1","visible":false})"));
  EXPECT_EQ(changes[3], json::parse(R"({"event":"image","name":"Logo","png":"iVBORw=="})"));

  ReportRun bad = Paged({{"pModo", "nomeruim"}});
  // An unknown object name ends the run with exit code 3. The message must name both the layout
  // file and the bad name.
  EXPECT_EQ(bad.result.ExitCode(), 3);
  EXPECT_NE(bad.result.message.find("RptTestReport.toml"), std::string::npos) << bad.result.message;
  EXPECT_NE(bad.result.message.find("NaoExiste"), std::string::npos) << bad.result.message;

  // An unknown section number, 99 here, fails the same way and names the number.
  ReportRun section = Paged({{"pModo", "secaoruim"}});
  EXPECT_EQ(section.result.ExitCode(), 3);
  EXPECT_NE(section.result.message.find("RptTestReport.toml"), std::string::npos) << section.result.message;
  EXPECT_NE(section.result.message.find("99"), std::string::npos) << section.result.message;
}

TEST_F(Paging, PdfPagesNumberThemselvesOfTheTotal) {
  // Twelve lines: page 1 takes 4 (after the group band), page 2 takes 5 (30 + 50), and page 3
  // takes the last 3 plus band 5. That gives the total of 3 that each footer shows.
  PdfRun pdf = RunPdfText(kTestReport, db_->path(), {{"pModo", "linhas"}, {"pQtd", "12"}});
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  EXPECT_EQ(pdf.result.pages, 3);
  for (const char* s : {"Página 1 de 3", "Página 2 de 3", "Página 3 de 3", "linha 12", "Número"})
    EXPECT_NE(pdf.text.find(s), std::string::npos) << s;
}

TEST_F(Paging, FailedRunLeavesNoOutputFile) {
  // Exit code 3 marks a missing value and exit code 1 a run error. Neither may leave a file at the
  // output path. The second run reuses the same path for HTML.
  std::string pdf = TempPath(".pdf");
  host::RunResult r = RunDocument(kTestReport, db_->path(), {{"pModo", "faltante"}}, RunFormat::Pdf, pdf);
  EXPECT_EQ(r.ExitCode(), 3);
  EXPECT_NE(r.message.find("AUSENTE"), std::string::npos) << r.message;
  EXPECT_FALSE(std::ifstream(pdf).good());
  r = RunDocument(kTestReport, db_->path(), {{"pModo", "erro"}}, RunFormat::Html, pdf);
  EXPECT_EQ(r.ExitCode(), 1);
  EXPECT_FALSE(std::ifstream(pdf).good());
}

// The browser's preview and downloads come from one run: every document or none.
TEST_F(Paging, OneRunRendersEveryDocumentOrNone) {
  // One request writes HTML as its main output and PDF and text as the extra documents in `also`,
  // all from a single run.
  const std::string html = TempPath(".html"), pdf = TempPath(".pdf"), txt = TempPath(".txt");
  auto run = [&](const std::string& modo) {
    host::RunRequest request;
    request.report = kTestReport;
    request.database = db_->path();
    request.params = {{"pModo", modo}, {"pQtd", "12"}};
    request.format = RunFormat::Html;
    request.output = html;
    request.also = {{RunFormat::Pdf, pdf}, {RunFormat::Text, txt}};
    return host::RunReport(request);
  };
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };

  host::RunResult done = run("linhas");
  ASSERT_EQ(done.ExitCode(), 0) << done.message;
  EXPECT_EQ(done.pages, 3);
  EXPECT_NE(read(html).find("linha 12"), std::string::npos);
  EXPECT_NE(read(txt).find("linha 12"), std::string::npos);
  // rfind at position 0 only tests whether the file starts with the PDF signature.
  EXPECT_EQ(read(pdf).rfind("%PDF", 0), 0u);
  // Removing the outputs ensures the failing run's checks below cannot see files left by the
  // successful one.
  for (const auto& path : {html, pdf, txt}) std::remove(path.c_str());

  host::RunResult failed = run("erro");
  EXPECT_EQ(failed.ExitCode(), 1);
  for (const auto& path : {html, pdf, txt}) EXPECT_FALSE(std::ifstream(path).good()) << path;
}

}  // namespace
