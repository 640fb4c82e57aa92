// The project's PDF writer against cairo's, which it replaces: the same run
// must give the same pages to the eye (rendered by poppler at a low
// resolution) and the same text to a reader, with fonts embedded as subsets
// that map back to their letters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/render/render.h"
#include "host/runtime/exceptions.h"
#include "tests/support/harness.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::Shell;

const fs::path kData = TEST_DATA_DIR;



// A greyscale page as pdftoppm writes it (binary PGM).
struct Grey {
  int width = 0, height = 0;
  std::string pixels;
};

Grey ReadPgm(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  std::istringstream in(bytes);
  std::string magic;
  int max = 0;
  Grey grey;
  in >> magic >> grey.width >> grey.height >> max;
  in.get();
  grey.pixels = bytes.substr(static_cast<size_t>(in.tellg()));
  return grey;
}

// A number wider than its field, a long text, a wrapped one cut at the band's
// bottom, a picture that is no PNG and a translucent one.
const char kFieldsLayout[] = R"([page]
size = "A4"
orientation = "portrait"
margins = { top = 10, bottom = 10, left = 12, right = 12 }
[font]
family = "DejaVu Sans"
size = 8
[section.1]
height = 8
  [[section.1.item]]
  key = "pCodigo"
  width = 10
  align = "right"
  [[section.1.item]]
  key = "pNome"
  x = 14
  width = 60
  bold = true
  colour = "#204080"
  [[section.1.item]]
  key = "pDescricao"
  x = 80
  width = 12
  [[section.1.item]]
  image = "foto"
  x = 100
  width = 20
  height = 8
  [[section.1.item]]
  image = "selo"
  x = 125
  width = 20
  height = 8
[section.2]
height = 7
  [[section.2.item]]
  key = "pObs"
  width = 50
  wrap = true
  italic = true
)";

const char kFieldsTrace[] =
    "{\"event\":\"image\",\"name\":\"foto\",\"png\":\"iVBORw0KGgoAAAANSUhEUgAAAHgAAAAoCAIAAAC6iKly\"}\n"
    "{\"event\":\"image\",\"name\":\"selo\",\"png\":\"iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAYAAACp8Z5+AAAAGUlEQVR4"
    "nGM4ISf3H4gDYDQDMgdEMxBUAQCP7Rq50OaA2AAAAABJRU5ErkJggg==\"}\n"
    "{\"event\":\"page\",\"number\":1}\n"
    "{\"event\":\"value\",\"key\":\"pCodigo\",\"text\":\"101123\"}\n"
    "{\"event\":\"value\",\"key\":\"pNome\",\"text\":\"Emissão de Página — Ação ç (*)\"}\n"
    "{\"event\":\"value\",\"key\":\"pDescricao\",\"text\":\"Apartamento Rua das Acácias, 120\"}\n"
    "{\"event\":\"value\",\"key\":\"pObs\",\"text\":\"Primeira linha da observação que segue por "
    "várias linhas até passar do fim da faixa, onde é cortada e não aparece mais.\"}\n"
    "{\"event\":\"section\",\"number\":1,\"page\":1,\"by\":\"report\"}\n"
    "{\"event\":\"section\",\"number\":2,\"page\":1,\"by\":\"report\"}\n"
    "{\"event\":\"end\"}\n";

class PdfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.title = "Parcelas a Receber — Emissão";
    options_.zebra_sections = {10, 14};
    options_.colour_change_sections = {18};
    std::ofstream(dir_ / "fields.toml") << kFieldsLayout;
    std::ofstream(dir_ / "fields.jsonl") << kFieldsTrace;
  }
  struct Fixture {
    const char* name;
    fs::path layout, trace;
  };
  std::vector<Fixture> Fixtures() const {
    return {{"two_pages", kData / "installments_due.toml", kData / "two_pages.jsonl"},
            {"fields", dir_ / "fields.toml", dir_ / "fields.jsonl"}};
  }

  std::string Render(const Fixture& fixture, bool cairo) {
    RenderOptions options = options_;
    options.cairo_pdf = cairo;
    const std::string out = (dir_ / (std::string(fixture.name) + (cairo ? ".cairo.pdf" : ".own.pdf"))).string();
    RenderDocument(Layout::Load(fixture.layout.string()), fixture.trace.string(), OutputFormat::Pdf, out, options);
    return out;
  }

  testing_support::TestFolder folder_{"pdf_writer_test"};
  const fs::path dir_ = folder_.path();
  RenderOptions options_;
};

TEST_F(PdfWriterTest, PagesLookAndReadAsCairosDo) {
  for (const Fixture& fixture : Fixtures()) {
    SCOPED_TRACE(fixture.name);
    const std::string own = Render(fixture, false), cairo = Render(fixture, true);
    EXPECT_EQ(Shell("pdfinfo '" + own + "' | grep Pages:"), Shell("pdfinfo '" + cairo + "' | grep Pages:"));
    // In drawing order: how -layout groups words hangs on hundredths of a point.
    EXPECT_EQ(Shell("pdftotext -raw '" + own + "' -"), Shell("pdftotext -raw '" + cairo + "' -"));
    const std::string pages = Shell("pdfinfo '" + cairo + "' | awk '/^Pages:/ { print $2 }'");
    ASSERT_GT(std::atoi(pages.c_str()), 0);
    for (int page = 1; page <= std::atoi(pages.c_str()); ++page) {
      SCOPED_TRACE(page);
      for (const std::string* pdf : {&own, &cairo}) {
        Shell("pdftoppm -r 50 -gray -f " + std::to_string(page) + " -l " + std::to_string(page) +
              " -singlefile '" + *pdf + "' '" + *pdf + "'");
      }
      const Grey a = ReadPgm(own + ".pgm"), b = ReadPgm(cairo + ".pgm");
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      ASSERT_EQ(a.pixels.size(), b.pixels.size());
      ASSERT_GT(a.pixels.size(), 0u);
      // Glyphs may sit a fraction of a pixel apart, which greys an edge a
      // little; a missing word, stripe or picture darkens whole areas.
      long long dark_a = 0, dark_b = 0, differing = 0;
      for (size_t i = 0; i < a.pixels.size(); ++i) {
        const int pa = static_cast<unsigned char>(a.pixels[i]), pb = static_cast<unsigned char>(b.pixels[i]);
        dark_a += 255 - pa;
        dark_b += 255 - pb;
        if (std::abs(pa - pb) > 96) ++differing;
      }
      EXPECT_LT(differing, static_cast<long long>(a.pixels.size() / 2000)) << "pixels far apart";
      EXPECT_NEAR(static_cast<double>(dark_a), static_cast<double>(dark_b), 0.01 * static_cast<double>(dark_b))
          << "ink on the page";
    }
  }
}

TEST_F(PdfWriterTest, FontsAreSubsetsThatMapBackToTheirLetters) {
  const std::string pdf = Render(Fixtures()[1], false);
  const std::string fonts = Shell("pdffonts '" + pdf + "'");
  std::istringstream lines(fonts);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    if (line.find("CID TrueType") == std::string::npos) continue;
    ++count;
    EXPECT_EQ(line[6], '+') << line;  // a subset's tag
    EXPECT_NE(line.find("Identity-H       yes yes yes"), std::string::npos) << line;
  }
  EXPECT_GE(count, 3) << fonts;  // regular, bold, oblique
  EXPECT_NE(fonts.find("DejaVuSans-Bold"), std::string::npos) << fonts;

  const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Emissão de Página — Ação ç (*)"), std::string::npos) << text;
  EXPECT_NE(text.find("101123"), std::string::npos) << text;  // shrunk, whole
  EXPECT_EQ(text.find("Acácias"), std::string::npos) << text;  // cut at its box
  EXPECT_NE(text.find("Primeira linha da observação"), std::string::npos) << text;
  EXPECT_EQ(text.find("mais."), std::string::npos) << text;  // below the band

  // The damaged picture draws nothing; the translucent one keeps its alpha as a soft mask.
  const std::string images = Shell("pdfimages -list '" + pdf + "'");
  EXPECT_NE(images.find("image       4     4  rgb "), std::string::npos) << images;
  EXPECT_NE(images.find("smask       4     4  gray "), std::string::npos) << images;
  EXPECT_EQ(Shell("pdfimages -list '" + pdf + "' | tail -n +3 | wc -l"), "2\n") << images;

  const std::string info = Shell("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Title:           Parcelas a Receber — Emissão\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nCreator:         rpthost\n"), std::string::npos) << info;
}

// One image object serves every page that shows the picture.
TEST_F(PdfWriterTest, APictureIsWrittenOnce) {
  const std::string images = Shell("pdfimages -list '" + Render(Fixtures()[0], false) + "' | tail -n +3");
  std::istringstream lines(images);
  std::string line;
  std::vector<std::string> objects;
  while (std::getline(lines, line)) objects.push_back(line.substr(line.size() - 40, 12));
  ASSERT_EQ(objects.size(), 2u) << images;
  EXPECT_EQ(objects[0], objects[1]) << images;
}

TEST_F(PdfWriterTest, AFailedWriteNamesTheOutputAndItsCause) {
  for (bool cairo : {false, true}) {
    RenderOptions options = options_;
    options.cairo_pdf = cairo;
    options.output_name = "relatorio.pdf";
    try {
      RenderDocument(Layout::Load((kData / "installments_due.toml").string()), (kData / "two_pages.jsonl").string(),
                     OutputFormat::Pdf, "/dev/full", options);
      ADD_FAILURE() << "no error on a full device";
    } catch (const HostError& e) {
      EXPECT_STREQ(e.what(), "PDF relatorio.pdf: No space left on device") << cairo;
    }
  }
}

}  // namespace
}  // namespace host
