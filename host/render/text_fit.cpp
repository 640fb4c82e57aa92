/*
 * Fits one text of a band into its box and returns what to draw in FittedText. Millimetres become
 * points, and every layout comes from the TextShaper, so shaping a repeated text again is cheap. A
 * wrapped text is shaped at the box width and cut after its last line that fits. A one-line text
 * has its newlines flattened, is shrunk, then cut or aligned. InkInside then decides from the
 * final layout and offsets whether drawing needs a clip.
 */
#include "host/render/text_fit.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace host {
namespace {

// 25.4 mm is 72 points, so 10 mm is about 28.35 points.
constexpr double kPt = 72.0 / 25.4;  // points per mm

// Whether the layout's ink, drawn at (dx, dy) points from a box's corner,
// stays within the box's width and height (points).
bool InkInside(PangoLayout* layout, double dx, double dy, double width, double height) {
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  // An empty ink rectangle, as from a text of spaces only, draws nothing and so cannot cross the
  // box.
  if (ink.width == 0 || ink.height == 0) return true;
  // Extents are in pango units; ink.x or ink.y can be negative for glyphs that overhang the
  // layout's origin.
  const double left = dx + static_cast<double>(ink.x) / PANGO_SCALE;
  const double top = dy + static_cast<double>(ink.y) / PANGO_SCALE;
  return left >= 0 && top >= 0 && left + static_cast<double>(ink.width) / PANGO_SCALE <= width &&
         top + static_cast<double>(ink.height) / PANGO_SCALE <= height;
}

}  // namespace

bool FitText(TextShaper& shaper, const TextDraw& draw, double visible_height, FittedText& fitted) {
  const LayoutItem& item = *draw.item;
  // For example, a 10 mm box at y = 95 in a 100 mm band keeps 5 mm, about 14.17 points; zero or
  // less means the box starts at or below the band's visible bottom.
  double clip_height = std::min(draw.height, visible_height - draw.y) * kPt;
  if (clip_height <= 0) return false;
  const int room = static_cast<int>(draw.width * kPt * PANGO_SCALE);
  double x_offset = 0, y_offset = 0;
  ShapedText shaped;
  if (item.wrap) {
    const ShapeRequest request{&item, item.size, room, item.align, true};
    shaped = shaper.Shape(request, draw.text);
    double fits = 0;
    int cut = 0;
    // Lines are walked top down, keeping the bottom of the last line whose logical extent fits and
    // the byte index just past it.
    PangoLayoutIter* iter = pango_layout_get_iter(shaped.get());
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      double bottom = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
      // The 0.01 point slack keeps a line that fits exactly from being lost to rounding in the
      // extents.
      if (bottom > clip_height + 0.01) break;
      fits = bottom;
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      cut = line->start_index + line->length;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // If not even the first line fits, fits stays 0 and nothing shows.
    clip_height = fits;
    if (clip_height <= 0) return false;
    if (cut < static_cast<int>(draw.text.size())) {
      shaped = shaper.Shape(request, std::string_view(draw.text).substr(0, static_cast<size_t>(cut)));
    }
  } else {
    std::string_view line = draw.text;
    std::string flat;
    // A newline would break the unwrapped layout into lines; the copy is made only when one is
    // present.
    if (line.find_first_of("\r\n") != std::string_view::npos) {
      flat = draw.text;
      std::replace(flat.begin(), flat.end(), '\n', ' ');
      std::replace(flat.begin(), flat.end(), '\r', ' ');
      line = flat;
    }
    ShapeRequest request{&item, item.size, -1, Align::Left, false};
    shaped = shaper.Shape(request, line);
    int width = 0, height = 0;
    pango_layout_get_size(shaped.get(), &width, &height);
    if (width > room) {
      // The baseline is read before shrinking, so the smaller text can be moved down to sit on the
      // same baseline.
      const int baseline = pango_layout_get_baseline(shaped.get());
      const double smallest = item.size * kSmallestTextScale;
      for (int attempt = 0; attempt < 3 && width > room && request.size > smallest; ++attempt) {
        // The 0.999 margin allows for widths that do not scale exactly with size; for example,
        // width 120 in room 100 gives size × 0.8325, never below smallest.
        request.size = std::max(smallest, request.size * FitScale(width, room) * 0.999);
        shaped = shaper.Shape(request, line);
        pango_layout_get_size(shaped.get(), &width, &height);
      }
      y_offset = static_cast<double>(baseline - pango_layout_get_baseline(shaped.get())) / PANGO_SCALE;
    }
    if (width > room) {
      int index = 0, trailing = 0;
      // The index is the first byte of the character at the box's right edge; shaping the prefix
      // before it drops that character and all after.
      pango_layout_xy_to_index(shaped.get(), room, 0, &index, &trailing);
      shaped = shaper.Shape(request, line.substr(0, static_cast<size_t>(index)));
    } else if (item.align != Align::Left) {
      double slack = static_cast<double>(room - width) / PANGO_SCALE;
      // Slack is in points: centred text takes half of it, right-aligned text all of it.
      x_offset = item.align == Align::Center ? slack / 2 : slack;
    }
  }
  fitted.width = static_cast<double>(room) / PANGO_SCALE;
  // This is measured before shaped is moved into fitted.
  fitted.needs_clip = !InkInside(shaped.get(), x_offset, y_offset, fitted.width, clip_height);
  fitted.shaped = std::move(shaped);
  fitted.dx = x_offset;
  fitted.dy = y_offset;
  fitted.clip_height = clip_height;
  return true;
}

}  // namespace host
