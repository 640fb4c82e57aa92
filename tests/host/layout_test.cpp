/*
 * Tests that Layout::Load reads a report's TOML layout into page geometry, font, colours, numbered
 * sections with their items, and a footer, filling in defaults where keys are absent. Lookups of
 * labels, images and shapes ignore case, and asking for a missing section or name throws
 * HostError. Every load error begins with "layout <path>" and then says where in the file it
 * failed and why. The last test loads the layout beside each shipped plug-in and measures with
 * TextShaper that every code field fits six zeros.
 */
#include "host/layout/layout.h"

#include <algorithm>

#include "host/plugin/plugin.h"
#include "host/render/text_shaper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/runtime/exceptions.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Directory of checked-in sample layouts, passed in by the build.
const fs::path kData = TEST_DATA_DIR;

// Gives each test a temp directory for layouts written on the fly, named by process id so separate
// test processes do not share it, and removed afterwards.
class LayoutFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("layout_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // The temporary stream is flushed and closed at the end of this statement, before Load reads
    // the file.
    std::ofstream(p) << text;
    return p.string();
  }

  fs::path dir_;
};

TEST(LayoutTest, ReadsTheReportLayout) {
  const std::string path = (kData / "installments_due.toml").string();
  Layout layout = Layout::Load(path);
  EXPECT_EQ(layout.path(), path);
  EXPECT_DOUBLE_EQ(layout.PageWidth(), 210);
  EXPECT_DOUBLE_EQ(layout.PageHeight(), 297);
  // BodyWidth is the page width less both side margins: 210 - 186 leaves 24 mm for them.
  EXPECT_DOUBLE_EQ(layout.BodyWidth(), 186);
  EXPECT_DOUBLE_EQ(layout.BodyHeight(), 297 - 10 - 10 - 8);  // margins and footer
  EXPECT_EQ(layout.FontFamily(), "DejaVu Sans");
  EXPECT_DOUBLE_EQ(layout.FontSize(), 8);
  EXPECT_EQ(layout.ZebraColour().hex, "#e6eef7");

  EXPECT_TRUE(layout.HasSection(1));
  // Section numbers may have gaps; 2 is absent from this file.
  EXPECT_FALSE(layout.HasSection(2));
  EXPECT_DOUBLE_EQ(layout.SectionHeight(10), 4.5);
  EXPECT_DOUBLE_EQ(layout.SectionHeight(1), 24);

  // Names match whatever the case a report writes them in.
  EXPECT_TRUE(layout.HasLabel("ETQPROPRIETARIO"));
  // A name belongs to one kind only: logoEmpresa is an image, so it is not a label.
  EXPECT_FALSE(layout.HasLabel("logoEmpresa"));
  EXPECT_TRUE(layout.HasImage("LOGOEMPRESA"));
  EXPECT_TRUE(layout.HasShape("linhaTotal"));
  EXPECT_FALSE(layout.HasShape("etqProprietario"));
  EXPECT_DOUBLE_EQ(layout.LabelLeft("etqProprietario"), 126);
  EXPECT_EQ(layout.LabelCaption("etqProprietario"), "Proprietário:");
  EXPECT_TRUE(layout.LabelVisible("etqInscricao"));
  EXPECT_TRUE(layout.ShapeVisible("caixaTotalGeral"));

  // Defaults an item takes from its band and the layout.
  const LayoutItem& name = layout.Section(9).items[2];
  EXPECT_EQ(name.kind, ItemKind::Value);
  EXPECT_EQ(name.key, "pNomePessoaPag");
  EXPECT_DOUBLE_EQ(name.height, 6 - 1);
  EXPECT_DOUBLE_EQ(name.size, 8);
  const LayoutItem& title = layout.Section(1).items[5];
  // A width of 186 equals BodyWidth, so this centred title spans the whole body.
  EXPECT_DOUBLE_EQ(title.width, 186);
  EXPECT_EQ(title.align, Align::Center);
  const LayoutItem& line = layout.Section(1).items[6];
  EXPECT_EQ(line.shape, ShapeKind::Line);
  EXPECT_DOUBLE_EQ(line.height, 0);  // lines run across unless told otherwise
  EXPECT_EQ(layout.Footer().items.size(), 3u);
}

TEST_F(LayoutFiles, DefaultsAndLandscape) {
  // A file with only a section falls back to A4 portrait: 210 wide, a body of 297 less 20 mm of
  // margins, the default font and no footer.
  Layout plain = Layout::Load(Write("plain.toml", "[section.1]\nheight = 10\n"));
  EXPECT_DOUBLE_EQ(plain.PageWidth(), 210);
  EXPECT_DOUBLE_EQ(plain.BodyHeight(), 277);
  EXPECT_EQ(plain.FontFamily(), "DejaVu Sans");
  EXPECT_DOUBLE_EQ(plain.Footer().height, 0);

  Layout wide = Layout::Load(Write("wide.toml",
                                   "[page]\nsize = \"A4\"\norientation = \"landscape\"\n"
                                   "margins = { top = 5, bottom = 5, left = 8, right = 8 }\n"
                                   "[footer]\nheight = 10\n"));
  // Landscape swaps the A4 sides: width 297, body width 297 - 8 - 8 = 281, body height 210 less
  // both margins and the 10 mm footer.
  EXPECT_DOUBLE_EQ(wide.PageWidth(), 297);
  EXPECT_DOUBLE_EQ(wide.BodyWidth(), 281);
  EXPECT_DOUBLE_EQ(wide.BodyHeight(), 210 - 5 - 5 - 10);
}

TEST_F(LayoutFiles, MissingNamesAndSectionsNameTheFile) {
  const std::string path = Write("small.toml", "[section.3]\nheight = 5\n");
  Layout layout = Layout::Load(path);
  try {
    layout.SectionHeight(12);
    FAIL() << "no error for a missing section";
  } catch (const HostError& e) {
    // The message names the file, then the section, then the cause.
    EXPECT_EQ(std::string(e.what()), "layout " + path + ", section 12: the layout has no such section");
  }
  // Missing label and shape names throw the same error type.
  EXPECT_THROW(layout.LabelLeft("etqNada"), HostError);
  EXPECT_THROW(layout.ShapeVisible("linhaNada"), HostError);
}

TEST_F(LayoutFiles, BrokenLayoutsSayWhereAndWhat) {
  struct Case {
    const char* text;
    const char* expected;  // what follows "layout <path>"
  };
  // Each case gives only a distinctive part of the message: the table, or the section and item
  // counted from 1, then the cause. Values out of range quote the value as read, dimensions must
  // be finite and within -5080 to 5080, label names clash across sections regardless of case, and
  // a key repeated in one item is reported by its line.
  const std::vector<Case> cases = {
      {"[section.12]\nheight = 5\n[[section.12.item]]\ntext = \"a\"\n[[section.12.item]]\nx = 3\n",
       ", section 12, item 2: 'key' is missing"},
      {"[section.4]\n[[section.4.item]]\nkey = \"pA\"\n", ", section 4: 'height' is missing"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nkey = \"pA\"\nwidht = 3\n",
       ", section 2, item 1: unknown key 'widht'"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nkey = \"pA\"\nwidth = \"30\"\n",
       ", section 2, item 1: 'width' must be a number"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nkey = \"pA\"\ntext = \"b\"\n",
       ", section 2, item 1: an item takes only one of"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nkey = \"\"\n", ", section 2, item 1: 'key' must not be empty"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nkey = \"pA\"\nalign = \"middle\"\n",
       ", section 2, item 1: align must be \"left\", \"center\" or \"right\", not \"middle\""},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nkey = \"pA\"\ny = 5\n",
       ", section 2, item 1: y 5 lies below the band's height (5 mm)"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nshape = \"l\"\nkind = \"circle\"\n",
       ", section 2, item 1: kind must be \"line\" or \"box\""},
      {"[section.7]\nheight = 300\n", ", section 7: height 300 mm is taller than the page body (277 mm)"},
      {"[section.abc]\nheight = 5\n", ": section 'abc' is not a positive section number"},
      {"[section.0]\nheight = 5\n", ": section '0' is not a positive section number"},
      {"[colours]\nzebra = \"cinza\"\n", ", [colours]: 'zebra' must be a colour \"#rrggbb\", not \"cinza\""},
      {"[page]\nsize = \"B5\"\n", ", [page]: unknown size \"B5\""},
      {"[page]\norientation = \"deitado\"\n", ", [page]: orientation must be"},
      {"[page]\nmargins = { top = -1 }\n", ", [page.margins]: 'top' must not be negative"},
      {"[font]\nsize = 0\n", ", [font]: 'size' must be greater than 0"},
      {"[footer]\nheight = 280\n", ", [page]: the margins and the footer leave no room for bands"},
      {"[pagina]\n", ": unknown key 'pagina'"},
      {"[section.1]\nheight = 5\n[[section.1.item]]\nlabel = \"etqA\"\n"
       "[section.3]\nheight = 5\n[[section.3.item]]\ntext = \"x\"\n[[section.3.item]]\nlabel = \"ETQa\"\n",
       ", section 3, item 2: label 'ETQa' is already defined in section 1, item 1"},
      // Dimensions beyond any page, or not numbers at all, never reach the renderer.
      {"[page]\nwidth = 1e308\n", ", [page]: 'width' must be a number between -5080 and 5080, not 1e+308"},
      {"[page]\nheight = 9000\n", ", [page]: 'height' must be a number between"},
      {"[page]\nheight = nan\n", ", [page]: 'height' must be a number between -5080 and 5080, not nan"},
      {"[page]\nmargins = { left = inf }\n", ", [page.margins]: 'left' must be a number between"},
      {"[font]\nsize = inf\n", ", [font]: 'size' must be a number between"},
      {"[section.2]\nheight = nan\n", ", section 2: 'height' must be a number between"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nkey = \"pA\"\nwidth = -inf\n",
       ", section 2, item 1: 'width' must be a number between"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nshape = \"l\"\nline_width = nan\n",
       ", section 2, item 1: 'line_width' must be a number between"},
      {"[section.1]\nheight = 5\n[[section.1.item]]\nbold = true\nkey = \"pA\"\nbold = false\n", ", line 6"},
      {"[section.2]\nheight = 5\n[[section.2.item]]\nlabel = \"etqR1\"\ncaption = \"x\"\nvalue = \"R1\"\n",
       ", section 2, item 1: a label takes 'caption' or 'value', not both"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own numbered file, so the expected prefix holds its exact path.
    const std::string path = Write("broken" + std::to_string(++n) + ".toml", c.text);
    try {
      Layout::Load(path);
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const HostError& e) {
      const std::string message = e.what();
      const std::string prefix = "layout " + path;
      // rfind at position 0 is a prefix test: the message must begin with "layout <path>".
      EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << "expected «" << c.expected << "» in «" << message << "»";
    }
  }
}

TEST(LayoutTest, MissingFileIsAHostError) {
  try {
    // A missing file is reported with the same "layout <path>" prefix as a broken one.
    Layout::Load("/nonexistent/RptNada.toml");
    FAIL() << "no error for a missing file";
  } catch (const HostError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("layout /nonexistent/RptNada.toml", 0), 0u) << e.what();
  }
}


// Codes run to six digits in a grown office: every code a shipped layout
// prints has room for "000000" in its own font, so that none is shrunk or cut.
// Installment numbers stay small and are not codes of a register.
TEST(ShippedLayouts, CodeFieldsHoldSixDigits) {
  host::TextShaper shaper;
  int codes = 0;
  // Only plug-ins with a .toml of the same stem beside them are checked.
  for (const auto& plugin : host::ListPlugins(PLUGIN_DIR)) {
    const fs::path layout_path = fs::path(plugin).replace_extension(".toml");
    if (!fs::exists(layout_path)) continue;
    const host::Layout layout = host::Layout::Load(layout_path.string());
    for (const auto& [number, band] : layout.Sections()) {
      for (const host::LayoutItem& item : band.items) {
        std::string key = item.key;
        // Keys are matched without case; value items whose key has "codigo" count as codes, except
        // installment keys that also have "parcela".
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        if (item.kind != host::ItemKind::Value || key.find("codigo") == std::string::npos ||
            key.find("parcela") != std::string::npos)
          continue;
        ++codes;
        // The factor 25.4 / 72 turns points into millimetres, so 36 pt gives 12.7 mm.
        const double needed_mm = shaper.LineWidth(item, item.size, "000000") * 25.4 / 72;
        // 0.05 mm of slack absorbs rounding in the measured width.
        EXPECT_GE(item.width + 0.05, needed_mm)
            << layout_path.filename().string() << " section " << number << " " << item.key;
      }
    }
  }
  // More than 20 code fields must be found, so an empty plug-in directory or missing layouts
  // cannot let the test pass with nothing checked.
  EXPECT_GT(codes, 20);
}

}  // namespace
}  // namespace host
