/*
 * Shapes texts into pango layouts and keeps them in a least-recently-used cache. A key string
 * holds every input that affects shaping. order_ holds the entries, most recent first, and index_
 * maps views of their keys to list positions. Font descriptions are cached apart, one per family,
 * size and style, for the shaper's whole life. LineWidth measures through the same cache.
 * UpperLineWidth adds up letter widths measured once per font, with a per-item map and a last-item
 * shortcut in front.
 */
#include "host/render/text_shaper.h"
#include "host/runtime/convert.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// Sizes go into keys as whole thousandths of a point: exact enough, no float text.
void AppendNumber(std::string& key, long long n) {
  // The separator ends each number, so adjacent fields cannot run together: size 12 then width 500
  // cannot be read as 125 then 00.
  key += std::to_string(n);
  key += '\x1f';
}

}  // namespace

double FitScale(double width, double room) {
  // For example, width 200 in room 150 gives 0.75, while width 200 in room 100 gives 0.5, raised
  // to 0.6; a non-positive width returns 1 and avoids dividing by zero.
  if (width <= room || width <= 0) return 1;
  return std::max(kSmallestTextScale, room / width);
}

TextShaper::TextShaper(PangoContext* context, size_t capacity)
    : context_(static_cast<PangoContext*>(g_object_ref(context))), capacity_(std::max<size_t>(capacity, 1)) {}

TextShaper::TextShaper(size_t capacity)
    : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())),
      capacity_(std::max<size_t>(capacity, 1)) {
  // Metrics hinted to whole points would differ from the PDF's; keep them exact.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
}

TextShaper::~TextShaper() {
  // index_ is cleared first because its keys are views into the strings held by order_'s entries.
  index_.clear();
  // Each cached layout holds the reference from pango_layout_new; any ShapedText still held
  // elsewhere keeps its own.
  for (Entry& entry : order_) g_object_unref(entry.layout);
  for (auto& [key, desc] : fonts_) pango_font_description_free(desc);
  g_object_unref(context_);
}

const PangoFontDescription* TextShaper::Font(const LayoutItem& item, double size) {
  std::string key = item.font;
  key += '\x1f';
  // Rounding to thousandths gives 10.0 and 10.0004 the same key (10000).
  AppendNumber(key, static_cast<long long>(size * 1000 + 0.5));
  key += item.bold ? 'b' : '-';
  key += item.italic ? 'i' : '-';
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, item.font.c_str());
  // The absolute size is in device units times PANGO_SCALE.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_font_description_set_weight(desc, item.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, item.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return fonts_.emplace(std::move(key), desc).first->second;
}

ShapedText TextShaper::Shape(const ShapeRequest& request, std::string_view text) {
  const LayoutItem& item = *request.item;
  std::string key = item.font;
  key += '\x1f';
  AppendNumber(key, static_cast<long long>(request.size * 1000 + 0.5));
  AppendNumber(key, request.width);
  key += item.bold ? 'b' : '-';
  key += item.italic ? 'i' : '-';
  key += request.wrap ? 'w' : '-';
  key += static_cast<char>('0' + static_cast<int>(request.align));
  // The text comes last and uses the rest of the key; the fields before it are separated or one
  // character each, and the alignment is a single digit.
  key += text;

  auto found = index_.find(key);
  if (found != index_.end()) {
    // splice moves the hit to the front without invalidating its iterator, so the index_ entry
    // stays right.
    order_.splice(order_.begin(), order_, found->second);
    return ShapedText(found->second->layout);
  }

  PangoLayout* layout = pango_layout_new(context_);
  pango_layout_set_font_description(layout, Font(item, request.size));
  pango_layout_set_width(layout, request.width);
  if (request.wrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout, request.align == Align::Center  ? PANGO_ALIGN_CENTER
                                     : request.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

  // The least recently used entry is evicted before inserting, so the cache never grows past
  // capacity_, which is at least 1.
  if (order_.size() >= capacity_) {
    Entry& last = order_.back();
    index_.erase(last.key);
    g_object_unref(last.layout);
    order_.pop_back();
  }
  order_.push_front(Entry{std::move(key), layout});
  // The view points at the key inside the list node, which does not move while the entry lives.
  index_.emplace(order_.front().key, order_.begin());
  return ShapedText(layout);
}

double TextShaper::LineWidth(const LayoutItem& item, double size, std::string_view text) {
  // This request equals FitText's one-line request at the same size, so the two share cache
  // entries.
  ShapedText shaped = Shape(ShapeRequest{&item, size, -1, Align::Left, false}, text);
  int width = 0, height = 0;
  pango_layout_get_size(shaped.get(), &width, &height);
  return static_cast<double>(width) / PANGO_SCALE;
}

bool TextShaper::ItemFont::Is(const LayoutItem& item) const {
  return bold == item.bold && italic == item.italic && family == item.font;
}

double TextShaper::UpperLineWidth(const LayoutItem& item, double size, std::string_view text) {
  // Kerning may widen a pair a little; the margin keeps this an upper width.
  constexpr double kKerningMargin = 1.05;
  constexpr double kMeasureSize = 100;
  // Called for every drawn text: the last item's widths are kept at hand,
  // and letters of ASCII in a table, so that most texts cost no hashing.
  if (&item != last_item_ || !last_font_->Is(item)) {
    ItemFont& of_item = item_fonts_[&item];
    // A stored entry is rebuilt when the item at this address now has another font, as when a new
    // item takes a freed item's address.
    if (!of_item.advances || !of_item.Is(item)) {
      std::string font = item.font;
      font += item.bold ? "\x1f" "b" : "\x1f-";
      font += item.italic ? 'i' : '-';
      // Keyed by family, bold and italic only, since widths are stored per point; references to
      // unordered_map elements stay valid when it rehashes.
      of_item = {item.font, item.bold, item.italic, &advances_[font]};
    }
    last_item_ = &item;
    last_font_ = &of_item;
  }
  Advances& advances = *last_font_->advances;
  auto advance_of = [&](char32_t c, std::string_view letter) {
    // The letter is measured through the shaping cache at 100 points and divided, giving its width
    // per point.
    const double advance = LineWidth(item, kMeasureSize, letter) / kMeasureSize;
    if (c < 128) advances.ascii[c] = advance;
    else advances.other.emplace(c, advance);
    return advance;
  };
  double width = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // An ASCII byte is a whole letter; -1 in the table means it has not been measured yet.
    if (b < 0x80) {
      const double known = advances.ascii[b];
      width += known >= 0 ? known : advance_of(b, text.substr(i, 1));
      ++i;
      continue;
    }
    const size_t start = i;
    // NextCodePoint moves i past the sequence, so start to i spans the letter's bytes.
    const char32_t c = NextCodePoint(text, i);
    auto found = advances.other.find(c);
    width += found != advances.other.end() ? found->second : advance_of(c, text.substr(start, i - start));
  }
  // For example, letters summing 2.5 per point at size 10 give 25 × 1.05 = 26.25 points.
  return width * size * kKerningMargin;
}

}  // namespace host
