// Laid-out texts for the PDF and the HTML widths, each distinct text shaped
// once. A report repeats the same few texts (column titles, statuses, dates,
// amounts) across thousands of pages; itemizing, shaping and breaking them
// again for every draw cost more than drawing them.
//
// A shaped text is a pango layout keyed by everything that decides its glyphs
// and lines: font family, size, bold, italic, box width (or none, for one
// line), alignment, wrapping and the text. The cache holds at most `capacity`
// layouts and forgets the least recently used first.
#pragma once

#include <pango/pango.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/layout/layout.h"

namespace host {

// A reference to a shaped layout that stays valid after the cache forgets it.
class ShapedText {
 public:
  ShapedText() = default;
  explicit ShapedText(PangoLayout* layout) : layout_(layout) { if (layout_) g_object_ref(layout_); }
  ShapedText(const ShapedText& other) : ShapedText(other.layout_) {}
  ShapedText& operator=(ShapedText other) {
    std::swap(layout_, other.layout_);
    return *this;
  }
  ~ShapedText() { if (layout_) g_object_unref(layout_); }
  PangoLayout* get() const { return layout_; }

 private:
  PangoLayout* layout_ = nullptr;
};

// What a text is shaped with. width < 0: one line, as wide as it runs.
struct ShapeRequest {
  const LayoutItem* item = nullptr;  // font family, bold, italic
  double size = 0;                   // points, after any shrinking
  int width = -1;                    // pango units
  Align align = Align::Left;
  bool wrap = false;
};

class TextShaper {
 public:
  // context: where fonts and options come from (a cairo context's, for the PDF).
  explicit TextShaper(PangoContext* context, size_t capacity = 8192);
  // A context of its own, unhinted, for measuring only.
  explicit TextShaper(size_t capacity = 8192);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  ShapedText Shape(const ShapeRequest& request, std::string_view text);

  // The width in points of text set on one line in the item's font at size.
  double LineWidth(const LayoutItem& item, double size, std::string_view text);

  // A quick width in points that a one-line text does not exceed but by
  // kerning: the sum of its letters' own widths, each measured once per
  // font. A text whose upper width fits its box needs no shaping to say so.
  double UpperLineWidth(const LayoutItem& item, double size, std::string_view text);

  size_t size() const { return order_.size(); }

 private:
  struct Entry {
    std::string key;
    PangoLayout* layout;
  };
  const PangoFontDescription* Font(const LayoutItem& item, double size);

  PangoContext* context_;
  size_t capacity_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
  std::unordered_map<std::string, PangoFontDescription*> fonts_;
  // Per font (family, bold, italic): each letter's width at one point; an
  // ASCII letter not measured yet holds -1.
  struct Advances {
    Advances() { std::fill(std::begin(ascii), std::end(ascii), -1.0); }
    double ascii[128];
    std::unordered_map<char32_t, double> other;
  };
  std::unordered_map<std::string, Advances> advances_;
  // A layout's items keep their fonts: each item's letter widths are found by
  // its address, without building and hashing its font's name per text (the
  // font is checked, for an item made for one band and gone since).
  struct ItemFont {
    std::string family;
    bool bold = false, italic = false;
    Advances* advances = nullptr;
    bool Is(const LayoutItem& item) const;
  };
  std::unordered_map<const LayoutItem*, ItemFont> item_fonts_;
  const LayoutItem* last_item_ = nullptr;
  ItemFont* last_font_ = nullptr;  // of last_item_
};

// How much a one-line text of `width` must shrink to fit `room`: 1 when it
// fits, never below kSmallestTextScale.
constexpr double kSmallestTextScale = 0.6;
double FitScale(double width, double room);

}  // namespace host
