#include "host/render/render.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/runtime/exceptions.h"
#include "tests/support/harness.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::Shell;

const fs::path kData = TEST_DATA_DIR;



std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// A field of pdfinfo's report, e.g. Info(report, "Pages") -> "2".
std::string Info(const std::string& report, const std::string& field) {
  for (const std::string& line : Split(report, '\n')) {
    if (line.rfind(field + ":", 0) != 0) continue;
    size_t begin = line.find_first_not_of(' ', field.size() + 1);
    return begin == std::string::npos ? std::string() : line.substr(begin);
  }
  return std::string();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Display column (code points, the test data has no wide letters) of byte offset `at`.
size_t Column(const std::string& line, size_t at) {
  size_t col = 0;
  for (size_t i = 0; i < at && i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
  }
  return col;
}

std::string LineWith(const std::string& page, const std::string& what) {
  for (const std::string& line : Split(page, '\n')) {
    if (line.find(what) != std::string::npos) return line;
  }
  return std::string();
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.title = "Parcelas a Receber";
    options_.zebra_sections = {10, 14};
    options_.colour_change_sections = {18};
    // Midday, so that the local date is the same in every time zone nearby.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_min = 30;
    tm.tm_isdst = -1;
    options_.issued = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  }
  std::string Render(const std::string& trace, OutputFormat format, const std::string& out_name) {
    const std::string out = (dir_ / out_name).string();
    RenderDocument(layout_, (kData / trace).string(), format, out, options_);
    return out;
  }

  testing_support::TestFolder folder_{"render_test"};
  const fs::path dir_ = folder_.path();
  Layout layout_ = Layout::Load((kData / "installments_due.toml").string());
  RenderOptions options_;
};

TEST_F(RenderTest, PdfHoldsTheValuesAccentsAndPageNumbers) {
  const std::string pdf = Render("two_pages.jsonl", OutputFormat::Pdf, "report.pdf");
  const std::vector<std::string> pages = Split(Shell("pdftotext -layout '" + pdf + "' -"), '\f');
  ASSERT_GE(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Imobiliária Aurora Ltda"), std::string::npos);
  EXPECT_NE(pages[0].find("José da Conceição Araújo"), std::string::npos);
  EXPECT_NE(pages[0].find("Parcelas a Receber Entre 01/03/2024 a 31/03/2024 - Modelo Analítico"), std::string::npos);
  EXPECT_NE(pages[0].find("Página 1 de 2"), std::string::npos);
  EXPECT_NE(pages[0].find("Emitido em 15/03/2024 às 12:30"), std::string::npos);
  EXPECT_NE(pages[0].find("Márcia Gonçalves"), std::string::npos);
  EXPECT_NE(pages[0].find("Proprietário:"), std::string::npos);
  EXPECT_NE(pages[0].find("CNPJ:"), std::string::npos);
  // The observation wraps onto the two lines its band holds; the rest is cut away.
  EXPECT_NE(pages[0].find("Obs.: Entrada paga com cheque"), std::string::npos);
  EXPECT_EQ(pages[0].find("cônjuge"), std::string::npos);

  EXPECT_NE(pages[1].find("Página 2 de 2"), std::string::npos);
  EXPECT_NE(pages[1].find("Íris Müller"), std::string::npos);
  EXPECT_NE(pages[1].find("<script>alert('x')</script> & Cia"), std::string::npos);
  EXPECT_NE(pages[1].find("15.230,35"), std::string::npos);
  // Label changes hold from the event on: new caption, hidden label.
  EXPECT_NE(pages[1].find("Proprietária:"), std::string::npos);
  EXPECT_EQ(pages[1].find("CNPJ:"), std::string::npos);
  EXPECT_EQ(pages[1].find("Total geral"), pages[1].rfind("Total geral"));

  const std::string info = Shell("pdfinfo '" + pdf + "'");
  EXPECT_EQ(Info(info, "Pages"), "2");
  EXPECT_EQ(Info(info, "Title"), "Parcelas a Receber");
  const std::string fonts = Shell("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("DejaVuSans-Bold"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font must be embedded:\n" << fonts;
}

TEST_F(RenderTest, HtmlHasThePagesEscapedTextsAndStripes) {
  const std::string html = ReadFile(Render("two_pages.jsonl", OutputFormat::Html, "report.html"));
  EXPECT_NE(html.find("<title>Parcelas a Receber</title>"), std::string::npos);
  EXPECT_NE(html.find("@page{size:210mm 297mm"), std::string::npos);
  EXPECT_NE(html.find("page-break-after:always"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; Cia"), std::string::npos);
  EXPECT_EQ(Count(html, "data:image/png;base64,"), 1u);  // the logo, once, in the head

  std::vector<std::string> pages;
  for (size_t at = html.find("<section class=\"page\""); at != std::string::npos;) {
    size_t next = html.find("<section class=\"page\"", at + 1);
    pages.push_back(html.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Imobiliária Aurora Ltda"), std::string::npos);
  EXPECT_NE(pages[0].find("Página 1 de 2"), std::string::npos);
  EXPECT_NE(pages[1].find("Página 2 de 2"), std::string::npos);
  EXPECT_EQ(Count(pages[0], "class=\"img im0\""), 1u);
  EXPECT_EQ(Count(pages[1], "class=\"img im0\""), 1u);

  // Zebra: every second striped instance on a page, counting anew on each page.
  EXPECT_EQ(Count(pages[0], "background:#e6eef7"), 3u);  // six detail bands
  EXPECT_EQ(Count(pages[1], "background:#e6eef7"), 1u);  // two detail bands
  EXPECT_EQ(Count(pages[0], "background:#fff2cc"), 1u);
  EXPECT_EQ(Count(pages[1], "background:#fff2cc"), 1u);

  // Label and shape events: page 2 has the moved caption, no CNPJ label, no column rule.
  // A text where its item stands takes the item's class; a moved one says where it went.
  const size_t owner = pages[0].find(">Proprietário:");
  ASSERT_NE(owner, std::string::npos);
  const std::string tag = pages[0].substr(pages[0].rfind("<div", owner), owner - pages[0].rfind("<div", owner));
  EXPECT_EQ(tag.find("style="), std::string::npos) << tag;
  const size_t k = tag.find(" k");
  ASSERT_NE(k, std::string::npos) << tag;
  const std::string rule = "." + tag.substr(k + 1, tag.find('"', k) - k - 1) + "{left:126mm;top:0mm;width:26mm;height:4.5mm}";
  EXPECT_NE(html.find(rule), std::string::npos) << rule;
  EXPECT_NE(pages[1].find(" style=\"left:125mm\">Proprietária:"), std::string::npos);
  EXPECT_NE(pages[0].find(">CNPJ:<"), std::string::npos);
  EXPECT_EQ(pages[1].find(">CNPJ:<"), std::string::npos);
  EXPECT_EQ(Count(pages[0], "border-top:"), 4u);
  EXPECT_EQ(Count(pages[1], "border-top:"), 3u);
}

TEST_F(RenderTest, HtmlShowsInHeadlessChromium) {
  if (Shell("command -v chromium").empty()) GTEST_SKIP() << "chromium is not installed";
  const std::string html = Render("two_pages.jsonl", OutputFormat::Html, "report.html");
  const fs::path png = dir_ / "screen.png";
  const fs::path profile = dir_ / "profile";
  Shell("chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync --user-data-dir='" +
      profile.string() + "' --screenshot='" + png.string() + "' --window-size=1240,1754 'file://" + html +
      "' 2>/dev/null");
  const std::string image = ReadFile(png);
  ASSERT_GT(image.size(), 24u) << "no screenshot";
  EXPECT_EQ(image.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(image[at]) << 24) | (static_cast<unsigned char>(image[at + 1]) << 16) |
           (static_cast<unsigned char>(image[at + 2]) << 8) | static_cast<unsigned char>(image[at + 3]);
  };
  EXPECT_EQ(be32(16), 1240u);
  EXPECT_EQ(be32(20), 1754u);
  // A blank window compresses to a few kilobytes; a drawn page with text does not.
  EXPECT_GT(image.size(), 30000u);
}

TEST_F(RenderTest, TextPlacesColumnsByDisplayWidth) {
  const std::string text = ReadFile(Render("two_pages.jsonl", OutputFormat::Text, "report.txt"));
  const std::vector<std::string> pages = Split(text, '\f');
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Página 1 de 2"), std::string::npos);
  EXPECT_NE(pages[1].find("Página 2 de 2"), std::string::npos);
  EXPECT_NE(pages[1].find("<script>alert('x')</script> & Cia"), std::string::npos);

  // Right-aligned amounts end where their heading ends, whatever accents precede them.
  const std::string heading = LineWith(pages[0], "A Receber");
  const std::string row = LineWith(pages[0], "R$2.000,35");
  ASSERT_FALSE(heading.empty());
  ASSERT_FALSE(row.empty());
  EXPECT_NE(row.find("Em aberto"), std::string::npos);
  EXPECT_EQ(Column(heading, heading.find("A Receber") + 9), Column(row, row.find("R$2.000,35") + 10));
  // Left edges follow x at 2 mm a column: the owner's name at x 150 mm.
  const std::string detail = LineWith(pages[0], "Márcia Gonçalves");
  ASSERT_FALSE(detail.empty());
  EXPECT_EQ(Column(detail, detail.find("Márcia")), 77u);          // x 153 mm, rounded
  EXPECT_EQ(Column(detail, detail.find("Proprietário:")), 63u);  // x 126 mm
  // The wrapped observation keeps to its band: two lines, the end cut away.
  EXPECT_NE(pages[0].find("Obs.: Entrada paga"), std::string::npos);
  EXPECT_EQ(pages[0].find("cônjuge"), std::string::npos);
  for (const std::string& line : Split(text, '\n')) {
    std::string bare = line[0] == '\f' ? line.substr(1) : line;
    EXPECT_LE(Column(bare, bare.size()), 93u) << bare;  // 186 mm of body
  }
}

TEST_F(RenderTest, EmptyLogPrintsTheHeaderAndTheNoticeInEveryFormat) {
  struct Case {
    OutputFormat format;
    const char* file;
  };
  for (const Case& c : {Case{OutputFormat::Pdf, "empty.pdf"}, Case{OutputFormat::Html, "empty.html"},
                        Case{OutputFormat::Text, "empty.txt"}}) {
    const std::string out = Render("empty.jsonl", c.format, c.file);
    std::string text = c.format == OutputFormat::Pdf ? Shell("pdftotext -layout '" + out + "' -") : ReadFile(out);
    SCOPED_TRACE(c.file);
    EXPECT_NE(text.find("Nenhum registro encontrado."), std::string::npos);
    EXPECT_NE(text.find("Imobiliária Aurora Ltda"), std::string::npos);
    EXPECT_NE(text.find("Parcelas a Receber Até 31/03/2024 - Modelo Sintético"), std::string::npos);
    EXPECT_NE(text.find("Página 1 de 1"), std::string::npos);
    if (c.format == OutputFormat::Pdf) {
      EXPECT_EQ(Info(Shell("pdfinfo '" + out + "'"), "Pages"), "1");
    }
  }
}

// On the text grid a code and the name beside it may fall on touching cells;
// they stay two words ("107013 Ana"), a name already cut at its box giving up
// one more letter, while a sign that joins them ("1/12") keeps its place. A
// text too long for its box runs on into blank cells, never into a later
// text's cells; a code too long for its box runs on all the same, and the
// text beside it starts after its digits.
TEST_F(RenderTest, TextKeepsTouchingWordsApart) {
  {
    std::ofstream layout(dir_ / "touching.toml");
    layout << "[section.8]\nheight = 5\n"
              "  [[section.8.item]]\n  key = \"pCodigo\"\n  x = 0\n  width = 12\n"
              "  [[section.8.item]]\n  key = \"pNome\"\n  x = 12\n  width = 40\n"
              "  [[section.8.item]]\n  key = \"pParcela\"\n  x = 60\n  width = 4\n  align = \"right\"\n"
              "  [[section.8.item]]\n  text = \"/\"\n  x = 64\n  width = 2\n"
              "  [[section.8.item]]\n  key = \"pQtd\"\n  x = 66\n  width = 6\n"
              "[section.9]\nheight = 5\n"
              "  [[section.9.item]]\n  key = \"pCodigo\"\n  x = 0\n  width = 10\n"
              "  [[section.9.item]]\n  key = \"pImovel\"\n  x = 10\n  width = 22\n"
              "  [[section.9.item]]\n  key = \"pSituacao\"\n  x = 32\n  width = 20\n"
              "[section.10]\nheight = 5\n"
              "  [[section.10.item]]\n  text = \"Pagador:\"\n  x = 0\n  width = 14\n"
              "  [[section.10.item]]\n  key = \"pCodigo\"\n  x = 15\n  width = 12.8\n";
    std::ofstream trace(dir_ / "touching.jsonl");
    trace << R"({"event":"page","number":1})" "\n"
          << R"({"event":"value","key":"pCodigo","text":"107013"})" "\n"
          << R"({"event":"value","key":"pNome","text":"Ana Almeida"})" "\n"
          << R"({"event":"value","key":"pParcela","text":"1"})" "\n"
          << R"({"event":"value","key":"pQtd","text":"12"})" "\n"
          << R"({"event":"section","number":8,"page":1,"by":"report"})" "\n"
          << R"({"event":"value","key":"pCodigo","text":"103507"})" "\n"
          << R"({"event":"value","key":"pImovel","text":"Apartamento 1201 Bloco B Residencial"})" "\n"
          << R"({"event":"value","key":"pSituacao","text":"Quitado"})" "\n"
          << R"({"event":"section","number":9,"page":1,"by":"report"})" "\n"
          << R"({"event":"section","number":10,"page":1,"by":"report"})" "\n"
          << R"({"event":"end"})" "\n";
  }
  const Layout layout = Layout::Load((dir_ / "touching.toml").string());
  const std::string out = (dir_ / "touching.txt").string();
  RenderDocument(layout, (dir_ / "touching.jsonl").string(), OutputFormat::Text, out, options_);
  const std::string line = LineWith(ReadFile(out), "107013");
  EXPECT_EQ(line.find("107013 Ana Almeida"), 0u) << line;
  EXPECT_NE(line.find(" 1/12"), std::string::npos) << line;
  const std::string cut = LineWith(ReadFile(out), "103507");
  // The description neither runs into the next column's box nor joins the code.
  EXPECT_EQ(cut, "103507 Apartamen Quitado");
  // A caption's last letter takes the blank cell before the value beside it.
  EXPECT_EQ(LineWith(ReadFile(out), "Pagador"), "Pagador:103507");
}

// A fixed text carries values as printed with its band: the value of that
// moment, nothing for a key never published, braces it does not know as written.
TEST_F(RenderTest, FixedTextsRunPublishedValuesIntoTheirSentences) {
  {
    std::ofstream layout(dir_ / "sentence.toml");
    layout << "[section.1]\nheight = 5\n[section.8]\nheight = 10\n  [[section.8.item]]\n"
              "  text = \"O preço é de {=pValor}, vencendo em {=pData}{=pNunca} {outro}.\"\n  wrap = true\n";
    std::ofstream trace(dir_ / "sentence.jsonl");
    trace << R"({"event": "page", "number": 1})" "\n"
          << R"({"event": "section", "number": 1, "page": 1, "by": "host"})" "\n"
          << R"({"event": "value", "key": "pValor", "text": "R$ 1.000,00"})" "\n"
          << R"({"event": "value", "key": "pData", "text": "10/03/2025"})" "\n"
          << R"({"event": "section", "number": 8, "page": 1, "by": "report"})" "\n"
          << R"({"event": "value", "key": "pValor", "text": "R$ 2.000,00"})" "\n"
          << R"({"event": "section", "number": 8, "page": 1, "by": "report"})" "\n"
          << R"({"event": "end"})" "\n";
  }
  const Layout layout = Layout::Load((dir_ / "sentence.toml").string());
  const std::string out = (dir_ / "sentence.txt").string();
  RenderDocument(layout, (dir_ / "sentence.jsonl").string(), OutputFormat::Text, out, options_);
  const std::string text = ReadFile(out);
  EXPECT_NE(text.find("O preço é de R$ 1.000,00, vencendo em 10/03/2025 {outro}."), std::string::npos) << text;
  EXPECT_NE(text.find("O preço é de R$ 2.000,00, vencendo em 10/03/2025 {outro}."), std::string::npos) << text;
}

TEST_F(RenderTest, BandsBeyondThePageBottomAreCutNotMoved) {
  // 80 installment lines of 4.5 mm on one page: 360 mm for a 269 mm body.
  const fs::path trace = dir_ / "overflow.jsonl";
  {
    std::ofstream out(trace);
    out << "{\"event\":\"page\",\"number\":1}\n";
    for (int i = 1; i <= 80; ++i) {
      out << "{\"event\":\"value\",\"key\":\"pCodigoVenda\",\"text\":\"V" << i << "\"}\n";
      out << "{\"event\":\"section\",\"number\":10,\"page\":1,\"by\":\"report\"}\n";
    }
    out << "{\"event\":\"end\"}\n";
  }
  const std::string pdf = (dir_ / "overflow.pdf").string();
  RenderDocument(layout_, trace.string(), OutputFormat::Pdf, pdf, options_);
  EXPECT_EQ(Info(Shell("pdfinfo '" + pdf + "'"), "Pages"), "1");
  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("V59"), std::string::npos);  // 59 × 4.5 = 265.5 mm still fits
  EXPECT_EQ(text.find("V61"), std::string::npos);
  EXPECT_NE(text.find("Página 1 de 1"), std::string::npos);  // the footer stays clear
}

TEST_F(RenderTest, FaultsNameTheFile) {
  const fs::path trace = dir_ / "bad.jsonl";
  std::ofstream(trace) << "{\"event\":\"page\",\"number\":1}\n{\"event\":\"section\",\"number\":\n";
  try {
    RenderDocument(layout_, trace.string(), OutputFormat::Text, (dir_ / "bad.txt").string(), options_);
    FAIL() << "no error for a malformed log";
  } catch (const HostError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("trace " + trace.string() + ", line 2: ", 0), 0u) << e.what();
  }
  EXPECT_THROW(RenderDocument(layout_, (dir_ / "none.jsonl").string(), OutputFormat::Html,
                              (dir_ / "x.html").string(), options_),
               HostError);
  for (OutputFormat format : {OutputFormat::Pdf, OutputFormat::Html, OutputFormat::Text}) {
    EXPECT_THROW(RenderDocument(layout_, (kData / "empty.jsonl").string(), format, "/nonexistent/dir/out", options_),
                 HostError);
  }
}

// A full disk shows as a failed write, a failed flush or a failed close,
// depending on where the buffers stand: each must fail the render.
TEST_F(RenderTest, AFullDeviceFailsEveryFormat) {
  for (OutputFormat format : {OutputFormat::Pdf, OutputFormat::Html, OutputFormat::Text}) {
    for (const char* trace : {"empty.jsonl", "two_pages.jsonl"}) {
      SCOPED_TRACE(trace);
      EXPECT_THROW(RenderDocument(layout_, (kData / trace).string(), format, "/dev/full", options_), HostError)
          << static_cast<int>(format);
    }
  }
}

// A code one digit wider than its field prints whole in every format, in a
// smaller letter on paper and in HTML; a long text still stops at its box.
TEST_F(RenderTest, NumbersWiderThanTheirFieldPrintWhole) {
  const fs::path layout_path = dir_ / "narrow.toml";
  {
    std::ofstream out(layout_path);
    out << "[page]\nsize = \"A4\"\norientation = \"portrait\"\n"
           "margins = { top = 10, bottom = 10, left = 12, right = 12 }\n"
           "[font]\nfamily = \"DejaVu Sans\"\nsize = 8\n"
           "[section.1]\nheight = 6\n"
           "  [[section.1.item]]\n  key = \"pCodigoPessoaPag\"\n  width = 10\n  align = \"right\"\n"
           "  [[section.1.item]]\n  key = \"pNomePessoaPag\"\n  x = 14\n  width = 60\n"
           "[section.2]\nheight = 6\n"
           "  [[section.2.item]]\n  key = \"pDescImovel\"\n  width = 10\n";
  }
  const fs::path trace = dir_ / "narrow.jsonl";
  {
    std::ofstream out(trace);
    out << "{\"event\":\"page\",\"number\":1}\n"
           "{\"event\":\"value\",\"key\":\"pCodigoPessoaPag\",\"text\":\"101123\"}\n"
           "{\"event\":\"value\",\"key\":\"pNomePessoaPag\",\"text\":\"Íris Müller\"}\n"
           "{\"event\":\"value\",\"key\":\"pDescImovel\",\"text\":\"Apartamento Rua das Acácias, 120\"}\n"
           "{\"event\":\"section\",\"number\":1,\"page\":1,\"by\":\"report\"}\n"
           "{\"event\":\"section\",\"number\":2,\"page\":1,\"by\":\"report\"}\n"
           "{\"event\":\"end\"}\n";
  }
  const Layout narrow = Layout::Load(layout_path.string());
  const std::string pdf = (dir_ / "narrow.pdf").string();
  const std::string html = (dir_ / "narrow.html").string();
  const std::string txt = (dir_ / "narrow.txt").string();
  RenderDocument(narrow, trace.string(), OutputFormat::Pdf, pdf, options_);
  RenderDocument(narrow, trace.string(), OutputFormat::Html, html, options_);
  RenderDocument(narrow, trace.string(), OutputFormat::Text, txt, options_);

  for (const auto& [format, text] : {std::pair{"pdf", Shell("pdftotext -layout '" + pdf + "' -")},
                                     std::pair{"html", ReadFile(html)}, std::pair{"txt", ReadFile(txt)}}) {
    SCOPED_TRACE(format);
    EXPECT_NE(text.find("101123"), std::string::npos) << text;
    EXPECT_NE(text.find("Íris Müller"), std::string::npos) << text;
    // On paper a long text still stops at its box; HTML carries it whole
    // and lets its box hide the end, and text runs it on into free cells.
    if (std::string(format) == "pdf") {
      EXPECT_EQ(text.find("Acácias"), std::string::npos) << text;
    }
  }

  // In HTML the code's box carries a letter smaller than the layout's 8 pt, not below 60% of it.
  const std::string page = ReadFile(html);
  const size_t code = page.find(">101123<");
  ASSERT_NE(code, std::string::npos);
  const size_t box = page.rfind("<div", code);
  const size_t size_at = page.find("font-size:", box);
  ASSERT_LT(size_at, code);
  const double size = std::stod(page.substr(size_at + 10));
  EXPECT_LT(size, 8);
  EXPECT_GE(size, 4.8);
}

}  // namespace
}  // namespace host
