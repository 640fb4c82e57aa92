// Plain text for a terminal. Each band becomes a block of lines; items land on
// a character grid at about 2 mm per column and 4.23 mm (six lines per inch)
// per line. Widths count display cells, not bytes: accented letters take one
// cell, combining marks none, East Asian wide letters two. A band prints down
// to its last line that holds something (a blank band prints one blank line).
// Horizontal lines draw as "-" on lines that carry no text; boxes, vertical
// lines, pictures and stripes do not show. Pages are separated by a form feed.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <fstream>
#include <vector>

#include "host/render/canvas.h"
#include "host/render/render.h"
#include "host/runtime/exceptions.h"

namespace host {
namespace {

constexpr double kMmPerColumn = 2.0;
constexpr double kMmPerRow = 25.4 / 6;

// One letter and the combining marks that follow it, as bytes of the drawn
// text (or of a stand-in: " " for a tab or line break, "?" for a faulty byte).
// Glyphs and cells point at bytes instead of holding strings: a report draws
// a million texts, and a string per letter cost more than the rest.
struct Glyph {
  const char* bytes;
  uint16_t length;
  uint8_t cells;
  bool blank() const { return length == 1 && *bytes == ' '; }
};

int CellsOf(char32_t c) {
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
      (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200B || c == 0x200D) {
    return 0;
  }
  if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD)) {
    return 2;
  }
  return 1;
}

// Splits UTF-8 into display glyphs, appended to out; a malformed byte shows as "?".
void Glyphs(std::string_view text, std::vector<Glyph>& out) {
  const size_t first = out.size();
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back({text.data() + i, 1, 1});
      ++i;
      continue;
    }
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = 0;
    bool ok = len > 0 && i + len <= text.size();
    if (ok) {
      c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (size_t k = 1; k < len; ++k) {
        unsigned char cont = static_cast<unsigned char>(text[i + k]);
        if ((cont & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (cont & 0x3F);
      }
    }
    if (!ok) {
      out.push_back({"?", 1, 1});
      ++i;
      continue;
    }
    const char* bytes = text.data() + i;
    i += len;
    if (c == '\t' || c == '\n' || c == '\r') {
      out.push_back({" ", 1, 1});
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    int cells = CellsOf(c);
    if (cells == 0) {
      // A mark joins the letter it follows, when that letter's bytes lie just before it.
      if (out.size() > first && out.back().bytes + out.back().length == bytes && out.back().length < 1000)
        out.back().length += static_cast<uint16_t>(len);
      continue;
    }
    out.push_back({bytes, static_cast<uint16_t>(len), static_cast<uint8_t>(cells)});
  }
}

int Width(std::span<const Glyph> glyphs, size_t from = 0, size_t to = std::string::npos) {
  int w = 0;
  for (size_t i = from; i < glyphs.size() && i < to; ++i) w += glyphs[i].cells;
  return w;
}

class TextCanvas : public Canvas {
  // A text drawn in the band, waiting for the band's end; its text is in pending_text_.
  struct Pending {
    const LayoutItem* item;
    double x, y, width, height;
    size_t text_at, text_length;
    size_t glyph_at = 0, glyph_count = 0;  // in band_glyphs_
  };
  static constexpr int kNobody = -1, kShared = -2, kAnyone = -3;

 public:
  TextCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options)
      : path_(options.output_name.empty() ? out_path : options.output_name), columns_(std::max(1, static_cast<int>(std::lround(layout.BodyWidth() / kMmPerColumn)))) {
    out_.open(out_path, std::ios::binary | std::ios::trunc);
    if (!out_) throw HostError("text " + path_ + ": cannot open the file for writing");
  }

  void BeginDocument(const std::vector<std::shared_ptr<const Picture>>&) override {}

  void BeginPage(int number) override {
    if (number > 1) out_ << '\f';
  }

  void BeginBand(const BandFrame& frame) override {
    rows_ = std::max(1, static_cast<int>(std::lround(frame.visible_height / kMmPerRow)));
    grid_.assign(static_cast<size_t>(rows_) * columns_, kBlankCell);
    used_.assign(rows_, false);
    band_bytes_.assign(1, ' ');
    lines_.clear();
    pending_.clear();
    pending_text_.clear();
  }

  // Texts are placed when the band ends: a text may run on into blank cells
  // beside its box, but not into the box of a text drawn after it.
  void DrawText(const TextDraw& draw) override {
    pending_.push_back({draw.item, draw.x, draw.y, draw.width, draw.height, pending_text_.size(), draw.text.size()});
    pending_text_ += draw.text;
  }

  std::span<const Glyph> GlyphsOf(const Pending& draw) const {
    return std::span<const Glyph>(band_glyphs_).subspan(draw.glyph_at, draw.glyph_count);
  }

  void Place(const Pending& draw, int self) {
    const LayoutItem& item = *draw.item;
    int col = static_cast<int>(std::lround(draw.x / kMmPerColumn));
    int width = std::max(1, static_cast<int>(std::lround(draw.width / kMmPerColumn)));
    width = std::min(width, columns_ - col);
    if (width <= 0) return;
    int row = Row(draw.y);
    const std::span<const Glyph> glyphs = GlyphsOf(draw);
    if (!item.wrap) {
      // A value wider than its box runs on into the blank cells beside it,
      // before it when it is right-aligned, rather than losing its last digits.
      // A number (a code, an amount) is never cut: it may run on into the box
      // of a text drawn after it, which then makes way; any other text stops
      // at the next box.
      const int room_of = Numeric(glyphs) ? kAnyone : self;
      if (item.align == Align::Left) {
        // Where a number ran on into cells this text would take, the text
        // starts after its digits.
        while (width > 0 && At(row, col) != kBlankCell && owner_[static_cast<size_t>(row) * columns_ + col] == self) {
          ++col;
          --width;
        }
        if (width == 0) return;
      }
      int missing = Width(glyphs) - width;
      if (missing > 0 && item.align == Align::Right) {
        int take = std::min(missing, FreeCells(row, col - 1, -1, room_of));
        col -= take;
        width += take;
        missing -= take;
      }
      if (missing > 0) width += std::min(missing, FreeCells(row, col + width, +1, room_of));
      // On the coarse grid two fields may touch; a code and the name beside
      // it would read as one word ("107013Ana"). A left-aligned text starts
      // one cell later when it has a cell to spare, in its box or in blank
      // cells after it; a text already cut at its end gives up one more
      // letter rather than join the word before it. A text that fits its box
      // exactly, with nothing free after it, keeps its place whole.
      if (item.align == Align::Left && col > 0 && !glyphs.empty() && Wordlike(glyphs[0].bytes[0]) &&
          Wordlike(band_bytes_[At(row, col - 1).at])) {
        const int over = Width(glyphs) - width;
        if (over < 0) {
          ++col;
          --width;
        } else if (FreeCells(row, col + width, +1, self) > 0) {
          ++col;
        } else if (over > 0) {
          ++col;
          --width;
        }
      }
      Put(row, col, width, item.align, glyphs, 0, glyphs.size());
      return;
    }
    int max_rows = std::max(1, static_cast<int>(std::floor(draw.height / kMmPerRow + 0.25)));
    size_t start = 0;
    for (int line = 0; line < max_rows && row + line < rows_ && start < glyphs.size(); ++line) {
      size_t end = Wrap(glyphs, start, width);
      size_t trimmed = end;
      while (trimmed > start && glyphs[trimmed - 1].blank()) --trimmed;
      Put(row + line, col, width, item.align, glyphs, start, trimmed);
      start = end;
      while (start < glyphs.size() && glyphs[start].blank()) ++start;
    }
  }

  // Marks the cells each pending text will take in its own box (the whole box
  // of a wrapped text) with its index, or kShared where two overlap, before
  // any is placed: the blank part of a box stays free for a neighbour's
  // last letters (a caption's colon beside a right-aligned value).
  void Reserve() {
    owner_.assign(grid_.size(), kNobody);
    for (size_t i = 0; i < pending_.size(); ++i) {
      const Pending& draw = pending_[i];
      int col = static_cast<int>(std::lround(draw.x / kMmPerColumn));
      int width = std::min(std::max(1, static_cast<int>(std::lround(draw.width / kMmPerColumn))), columns_ - col);
      const int row = Row(draw.y);
      const int rows = draw.item->wrap ? std::max(1, static_cast<int>(std::floor(draw.height / kMmPerRow + 0.25))) : 1;
      if (!draw.item->wrap) {
        const int used = std::min(width, Width(GlyphsOf(draw)));
        const int spare = width - used;
        if (draw.item->align == Align::Right) col += spare;
        else if (draw.item->align == Align::Center) col += spare / 2;
        width = used;
      }
      for (int r = row; r < row + rows && r < rows_; ++r) {
        for (int c = std::max(0, col); c < col + width; ++c) {
          int& owner = owner_[static_cast<size_t>(r) * columns_ + c];
          owner = owner == kNobody ? static_cast<int>(i) : kShared;
        }
      }
    }
  }

  void DrawShape(const LayoutItem& shape) override {
    if (shape.shape == ShapeKind::Line && shape.height == 0) lines_.push_back(&shape);
  }

  void DrawImage(const LayoutItem&, const Picture&) override {}

  void EndBand() override {
    band_glyphs_.clear();
    for (Pending& draw : pending_) {
      draw.glyph_at = band_glyphs_.size();
      Glyphs(std::string_view(pending_text_).substr(draw.text_at, draw.text_length), band_glyphs_);
      draw.glyph_count = band_glyphs_.size() - draw.glyph_at;
    }
    Reserve();
    for (size_t i = 0; i < pending_.size(); ++i) Place(pending_[i], static_cast<int>(i));
    for (const LayoutItem* line : lines_) {
      int row = Row(line->y);
      if (used_[row]) continue;  // text wins over a rule on the same line
      int col = static_cast<int>(std::lround(line->x / kMmPerColumn));
      int end = std::min(columns_, col + static_cast<int>(std::lround(line->width / kMmPerColumn)));
      const Cell dash = Keep("-", 1);
      for (int c = col; c < end; ++c) At(row, c) = dash;
    }
    int last = rows_ - 1;
    while (last > 0 && Blank(last)) --last;
    for (int r = 0; r <= last; ++r) {
      const size_t start = page_.size();
      for (int c = 0; c < columns_; ++c) {
        const Cell& cell = At(r, c);
        page_.append(band_bytes_, cell.at, cell.length);
      }
      size_t keep = page_.find_last_not_of(' ');
      page_.resize(keep == std::string::npos || keep < start ? start : keep + 1);
      page_ += '\n';
    }
  }

  void EndPage() override {
    out_ << page_;
    page_.clear();
    if (!out_) Fail();
  }

  void Finish() override {
    out_.close();
    if (!out_) Fail();
  }

 private:
  [[noreturn]] void Fail() const { throw HostError("text " + path_ + ": writing the file failed"); }

  int Row(double y) const { return std::min(rows_ - 1, static_cast<int>(std::floor(y / kMmPerRow + 0.25))); }

  // A place on the band's grid: bytes of band_bytes_. A blank is the space
  // that starts it; the second cell of a wide letter holds nothing.
  struct Cell {
    uint32_t at;
    uint32_t length;
    bool operator!=(const Cell& other) const { return at != other.at || length != other.length; }
  };
  static constexpr Cell kBlankCell{0, 1};

  Cell& At(int row, int column) { return grid_[static_cast<size_t>(row) * columns_ + column]; }
  const Cell& At(int row, int column) const { return grid_[static_cast<size_t>(row) * columns_ + column]; }

  // Digits with the signs of amounts, dates and codes: "103507", "1.234,50", "-7", "31/12/2030".
  static bool Numeric(std::span<const Glyph> glyphs) {
    bool digit = false;
    for (const Glyph& g : glyphs) {
      const char c = g.bytes[0];
      if (g.length != 1 || !(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '-' || c == '/'))
        return false;
      digit = digit || std::isdigit(static_cast<unsigned char>(c));
    }
    return digit;
  }

  // A letter or digit (any byte of a letter outside ASCII counts).
  static bool Wordlike(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b);
  }

  Cell Keep(const char* bytes, size_t length) {
    Cell cell{static_cast<uint32_t>(band_bytes_.size()), static_cast<uint32_t>(length)};
    band_bytes_.append(bytes, length);
    return cell;
  }

  bool Blank(int row) const {
    for (int c = 0; c < columns_; ++c) {
      if (At(row, c) != kBlankCell) return false;
    }
    return true;
  }

  // Blank cells from `from` on in `step` direction, up to a drawn text (less
  // one blank, so that the two do not run together) or to the cells a text
  // yet to be placed will take (no blank kept: "Pagador:107013" stays as the
  // layout sets it). self kAnyone takes cells whoever will take them.
  int FreeCells(int row, int from, int step, int self) const {
    int free = 0;
    for (int c = from; c >= 0 && c < columns_; c += step) {
      if (At(row, c) != kBlankCell) return std::max(0, free - 1);
      const int owner = owner_[static_cast<size_t>(row) * columns_ + c];
      if (self != kAnyone && owner != kNobody && owner != self) return free;
      ++free;
    }
    return free;
  }

  // The end of the line that starts at `start`: after the last blank that keeps
  // the line within `width` cells, or mid-word when a word alone is too long.
  static size_t Wrap(std::span<const Glyph> glyphs, size_t start, int width) {
    int w = 0;
    size_t i = start, last_break = start;
    for (; i < glyphs.size(); ++i) {
      if (w + glyphs[i].cells > width) break;
      w += glyphs[i].cells;
      if (glyphs[i].blank()) last_break = i + 1;
    }
    if (i == glyphs.size()) return i;
    if (glyphs[i].blank()) return i;
    return last_break > start ? last_break : std::max(i, start + 1);
  }

  void Put(int row, int col, int width, Align align, std::span<const Glyph> glyphs, size_t from, size_t to) {
    int text_width = Width(glyphs, from, to);
    int offset = 0;
    if (text_width < width && align != Align::Left) {
      offset = align == Align::Center ? (width - text_width) / 2 : width - text_width;
    }
    int c = col + offset;
    const int end = col + width;
    for (size_t i = from; i < to; ++i) {
      const Glyph& g = glyphs[i];
      if (c + g.cells > end) break;
      At(row, c) = g.blank() ? kBlankCell : Keep(g.bytes, g.length);
      if (g.cells == 2) At(row, c + 1) = Cell{0, 0};
      c += g.cells;
    }
    if (to > from) used_[row] = true;
  }

  std::string path_;
  std::ofstream out_;
  int columns_;
  int rows_ = 0;
  std::vector<Cell> grid_;         // rows_ × columns_
  std::string band_bytes_;        // what the band's cells show
  std::vector<Glyph> band_glyphs_;  // of every pending text, split once at the band's end
  std::vector<Pending> pending_;
  std::string pending_text_;
  std::vector<int> owner_;        // per cell: the pending text whose box it is, kNobody or kShared
  std::vector<bool> used_;
  std::vector<const LayoutItem*> lines_;
  std::string page_;
};

}  // namespace

std::unique_ptr<Canvas> MakeTextCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options) {
  return std::make_unique<TextCanvas>(layout, out_path, options);
}

}  // namespace host
