/*
 * Loads a TOML report layout into a Layout: page size and margins, the default font, the zebra and
 * change colours, an optional footer band, and numbered section bands of positioned items.
 * LayoutParser checks values as it reads them and rejects unknown keys and out-of-range values
 * with a HostError naming the file and the place. The page must be read before the footer and the
 * sections, because the band and item checks use the body width and height derived from it. Index
 * then builds the case-insensitive name maps that the query methods at the end read.
 */
#include "host/layout/layout.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

#include "host/runtime/exceptions.h"

namespace host {

// Lowercases each byte with std::tolower. Both the name indexes and the lookups go through it, and
// that is what makes names match regardless of case.
std::string FoldName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

namespace {

// Used for each side that a [page.margins] table leaves out.
constexpr double kDefaultMargin = 10;

// Uses default stream formatting, so 210 prints "210" and 215.9 prints "215.9" in messages.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Accepts only "#" followed by six hex digits. Each pair becomes a fraction from 0 to 1, so
// "#ff8000" gives r=1, g≈0.502 and b=0. hex keeps the text lowercased.
std::optional<Colour> ParseColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const char* begin = text.data() + 1 + 2 * i;
    auto [end, ec] = std::from_chars(begin, begin + 2, parts[i], 16);
    // Both characters of a pair must be consumed, so "#1g2233" is rejected at "1g".
    if (ec != std::errc() || end != begin + 2) return std::nullopt;
  }
  Colour c;
  c.r = parts[0] / 255.0;
  c.g = parts[1] / 255.0;
  c.b = parts[2] / 255.0;
  c.hex = FoldName(text);
  return c;
}

}  // namespace

// Reads one file into a Layout; every complaint carries the place it is about.
class LayoutParser {
 public:
  explicit LayoutParser(Layout& layout) : layout_(layout) {}

  void Parse(const toml::table& root) {
    CheckKeys(root, {"page", "font", "colours", "footer", "section"}, Where());
    if (auto* page = Table(root, "page", Where())) ParsePage(*page);
    if (auto* font = Table(root, "font", Where())) ParseFont(*font);
    // The defaults are set before the optional [colours] table is read, so a colour it leaves out
    // keeps its default.
    layout_.zebra_ = *ParseColour("#ebebeb");
    layout_.change_ = *ParseColour("#fff2cc");
    if (auto* colours = Table(root, "colours", Where())) {
      const std::string where = Where("[colours]");
      CheckKeys(*colours, {"zebra", "change"}, where);
      if (auto c = OptColour(*colours, "zebra", where)) layout_.zebra_ = *c;
      if (auto c = OptColour(*colours, "change", where)) layout_.change_ = *c;
    }
    // Checked before any band is read, because items are placed and sized within this width.
    if (layout_.BodyWidth() <= 0) Fail(Where("[page]"), "the margins leave no room across the page");
    // Number 0 marks the footer: ParseBand then refuses 'export', and SectionTableName names the
    // band "footer".
    layout_.footer_.number = 0;
    if (auto* footer = Table(root, "footer", Where())) {
      ParseBand(*footer, layout_.footer_, "footer");
    }
    // The footer's height is subtracted from the body, which is why the footer is parsed before
    // this check and before the sections.
    if (layout_.BodyHeight() <= 0) {
      Fail(Where("[page]"), "the margins and the footer leave no room for bands");
    }
    if (auto* sections = Table(root, "section", Where())) {
      for (auto&& [key, node] : *sections) {
        const std::string text(key.str());
        int number = 0;
        // A section key must be a whole positive integer: "3" passes, while "3a", "-1" and "x"
        // fail.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || end != text.data() + text.size() || number <= 0) {
          Fail(Where(), "section '" + text + "' is not a positive section number");
        }
        const std::string where = Where("section " + std::to_string(number));
        auto* table = node.as_table();
        if (!table) Fail(where, "must be a table ([section." + text + "])");
        Band band;
        band.number = number;
        ParseBand(*table, band, "section " + std::to_string(number));
        // The 1e-9 tolerance lets a band exactly as tall as the body pass despite rounding in
        // BodyHeight.
        if (band.height > layout_.BodyHeight() + 1e-9) {
          Fail(where, "height " + Number(band.height) + " mm is taller than the page body (" +
                          Number(layout_.BodyHeight()) + " mm)");
        }
        layout_.sections_.emplace(number, std::move(band));
      }
    }
    // Runs last, once every band is in place, because the references it stores are positions
    // within the bands' item lists.
    Index();
  }

 private:
  // Because it never returns, callers can use the value it guards right after a failed check, as
  // with the table pointer after the section test.
  [[noreturn]] void Fail(const std::string& where, const std::string& message) const {
    throw HostError(where + ": " + message);
  }

  // Gives, for example, "layout rel.toml, section 2, item 3".
  std::string Where(const std::string& place = "") const {
    std::string where = "layout " + layout_.path_;
    if (!place.empty()) where += ", " + place;
    return where;
  }

  // Every key in the table must appear in allowed; the comparison is exact and case-sensitive.
  void CheckKeys(const toml::table& table, std::initializer_list<const char*> allowed,
                 const std::string& where) const {
    for (auto&& [key, node] : table) {
      (void)node;
      bool known = std::any_of(allowed.begin(), allowed.end(),
                               [&](const char* a) { return key.str() == a; });
      if (!known) Fail(where, "unknown key '" + std::string(key.str()) + "'");
    }
  }

  // An absent key gives nullptr, so the caller skips the whole block; a key that is present but
  // not a table is an error.
  const toml::table* Table(const toml::table& parent, const char* key, const std::string& where) const {
    const toml::node* node = parent.get(key);
    if (!node) return nullptr;
    if (!node->is_table()) Fail(where, "'" + std::string(key) + "' must be a table");
    return node->as_table();
  }

  std::optional<double> OptNumber(const toml::table& t, const char* key, const std::string& where) const {
    const toml::node* node = t.get(key);
    if (!node) return std::nullopt;
    if (!node->is_number()) Fail(where, "'" + std::string(key) + "' must be a number");
    // Integers and floats both pass is_number and are read as double.
    return node->value<double>();
  }

  // An absent key takes the fallback.
  double NonNegative(const toml::table& t, const char* key, double fallback, const std::string& where) const {
    double v = OptNumber(t, key, where).value_or(fallback);
    if (v < 0) Fail(where, "'" + std::string(key) + "' must not be negative");
    return v;
  }

  // Zero is refused as well as negative values.
  std::optional<double> OptPositive(const toml::table& t, const char* key, const std::string& where) const {
    auto v = OptNumber(t, key, where);
    if (v && *v <= 0) Fail(where, "'" + std::string(key) + "' must be greater than 0");
    return v;
  }

  std::optional<std::string> OptString(const toml::table& t, const char* key, const std::string& where) const {
    const toml::node* node = t.get(key);
    if (!node) return std::nullopt;
    if (!node->is_string()) Fail(where, "'" + std::string(key) + "' must be a text");
    return node->value<std::string>();
  }

  bool OptBool(const toml::table& t, const char* key, bool fallback, const std::string& where) const {
    const toml::node* node = t.get(key);
    if (!node) return fallback;
    if (!node->is_boolean()) Fail(where, "'" + std::string(key) + "' must be true or false");
    return *node->value<bool>();
  }

  std::optional<Colour> OptColour(const toml::table& t, const char* key, const std::string& where) const {
    auto text = OptString(t, key, where);
    if (!text) return std::nullopt;
    auto c = ParseColour(*text);
    if (!c) Fail(where, "'" + std::string(key) + "' must be a colour \"#rrggbb\", not \"" + *text + "\"");
    return c;
  }

  // Width and height start from the named size (A4 when none is given) and can each be overridden.
  // Orientation is applied after the overrides, so "A4" with "landscape" gives 297 by 210.
  void ParsePage(const toml::table& page) {
    const std::string where = Where("[page]");
    CheckKeys(page, {"size", "width", "height", "orientation", "margins"}, where);
    double w = 210, h = 297;
    if (auto size = OptString(page, "size", where)) {
      const std::string s = FoldName(*size);
      if (s == "a4") { w = 210; h = 297; }
      else if (s == "a3") { w = 297; h = 420; }
      else if (s == "a5") { w = 148; h = 210; }
      else if (s == "letter") { w = 215.9; h = 279.4; }
      else if (s == "legal") { w = 215.9; h = 355.6; }
      else Fail(where, "unknown size \"" + *size + "\" (A3, A4, A5, Letter, Legal, or width and height)");
    }
    if (auto v = OptPositive(page, "width", where)) w = *v;
    if (auto v = OptPositive(page, "height", where)) h = *v;
    const std::string orientation = OptString(page, "orientation", where).value_or("portrait");
    // Orientation is compared case-sensitively, unlike the size name.
    if (orientation == "landscape") std::swap(w, h);
    else if (orientation != "portrait") Fail(where, "orientation must be \"portrait\" or \"landscape\"");
    layout_.page_width_ = w;
    layout_.page_height_ = h;
    // Without a margins table the margins keep the Layout's initial values; with one, each side it
    // leaves out becomes kDefaultMargin.
    if (auto* margins = Table(page, "margins", where)) {
      const std::string mwhere = Where("[page.margins]");
      CheckKeys(*margins, {"top", "bottom", "left", "right"}, mwhere);
      layout_.margin_top_ = NonNegative(*margins, "top", kDefaultMargin, mwhere);
      layout_.margin_bottom_ = NonNegative(*margins, "bottom", kDefaultMargin, mwhere);
      layout_.margin_left_ = NonNegative(*margins, "left", kDefaultMargin, mwhere);
      layout_.margin_right_ = NonNegative(*margins, "right", kDefaultMargin, mwhere);
    }
  }

  void ParseFont(const toml::table& font) {
    const std::string where = Where("[font]");
    CheckKeys(font, {"family", "size"}, where);
    if (auto family = OptString(font, "family", where)) layout_.font_family_ = *family;
    if (auto size = OptPositive(font, "size", where)) layout_.font_size_ = *size;
  }

  // The footer (number 0) may not carry 'export', while sections may. 'height' is required for
  // both.
  void ParseBand(const toml::table& table, Band& band, const std::string& place) {
    const std::string where = Where(place);
    if (band.number == 0)
      CheckKeys(table, {"height", "item"}, where);
    else
      CheckKeys(table, {"height", "item", "export"}, where);
    auto height = OptPositive(table, "height", where);
    if (!height) Fail(where, "'height' is missing");
    band.height = *height;
    if (auto role = OptString(table, "export", where)) {
      if (*role == "detail") band.role = BandRole::Detail;
      else if (*role == "group") band.role = BandRole::Group;
      else if (*role == "total") band.role = BandRole::Total;
      else if (*role == "grand") band.role = BandRole::GrandTotal;
      else Fail(where, "unknown export \"" + *role + "\" (detail, group, total, grand)");
    }
    // A band without items is allowed; when items are present they must be an array of tables.
    const toml::node* items = table.get("item");
    if (!items) return;
    const toml::array* array = items->as_array();
    if (!array) Fail(where, "'item' must be a list of tables ([[" + SectionTableName(band) + ".item]])");
    size_t n = 0;
    for (const toml::node& node : *array) {
      ++n;
      // Items are numbered from 1 in messages.
      const std::string iwhere = Where(place + ", item " + std::to_string(n));
      const toml::table* item = node.as_table();
      if (!item) Fail(iwhere, "must be a table");
      band.items.push_back(ParseItem(*item, band, iwhere));
    }
  }

  static std::string SectionTableName(const Band& band) {
    return band.number == 0 ? "footer" : "section." + std::to_string(band.number);
  }

  // Exactly one of the kind keys chooses the item's kind, and each kind then allows its own set of
  // keys.
  LayoutItem ParseItem(const toml::table& t, const Band& band, const std::string& where) {
    LayoutItem item;
    static const char* kKinds[] = {"key", "text", "label", "shape", "image"};
    int kinds = 0;
    for (const char* k : kKinds) kinds += t.contains(k) ? 1 : 0;
    if (kinds != 1) {
      Fail(where, kinds == 0 ? "'key' is missing (an item needs one of 'key', 'text', 'label', 'shape', 'image')"
                             : "an item takes only one of 'key', 'text', 'label', 'shape', 'image'");
    }
    const double band_width = layout_.BodyWidth();
    item.x = NonNegative(t, "x", 0, where);
    item.y = NonNegative(t, "y", 0, where);
    // x must lie strictly within the body width and y within the band height. An item with no
    // width or height stretches to the body's right edge and to the band's bottom, so x=50 on a
    // 190 mm body gives a width of 140.
    if (item.x >= band_width) Fail(where, "x " + Number(item.x) + " lies beyond the band's width (" + Number(band_width) + " mm)");
    if (item.y >= band.height) Fail(where, "y " + Number(item.y) + " lies below the band's height (" + Number(band.height) + " mm)");
    auto width = OptNumber(t, "width", where);
    auto height = OptNumber(t, "height", where);
    if (width && *width < 0) Fail(where, "'width' must not be negative");
    if (height && *height < 0) Fail(where, "'height' must not be negative");
    // Records whether the width was set explicitly, because otherwise the width is derived from x.
    item.width_given = width.has_value();
    item.width = width.value_or(band_width - item.x);
    item.height = height.value_or(band.height - item.y);
    // Read for every kind, but the key checks below allow 'visible' only on labels, shapes and
    // images, and allow 'colour' on every kind except images.
    item.visible = OptBool(t, "visible", true, where);
    item.colour = OptColour(t, "colour", where);

    // Gives the text-bearing kinds the layout's font family and size unless the item sets its own.
    // bold, italic and wrap default to false, and align defaults to left.
    auto text_style = [&] {
      item.font = OptString(t, "font", where).value_or(layout_.font_family_);
      item.size = OptPositive(t, "size", where).value_or(layout_.font_size_);
      item.bold = OptBool(t, "bold", false, where);
      item.italic = OptBool(t, "italic", false, where);
      item.wrap = OptBool(t, "wrap", false, where);
      const std::string align = OptString(t, "align", where).value_or("left");
      if (align == "left") item.align = Align::Left;
      else if (align == "center" || align == "centre") item.align = Align::Center;
      else if (align == "right") item.align = Align::Right;
      else Fail(where, "align must be \"left\", \"center\" or \"right\", not \"" + align + "\"");
    };
    // Called only for keys already known to be present, so the optional always holds a value; an
    // empty name is refused.
    auto name = [&](const char* key) {
      std::string n = *OptString(t, key, where);
      if (n.empty()) Fail(where, "'" + std::string(key) + "' must not be empty");
      return n;
    };

    if (t.contains("key")) {
      CheckKeys(t, {"key", "x", "y", "width", "height", "font", "size", "bold", "italic", "wrap", "align", "colour"}, where);
      item.kind = ItemKind::Value;
      item.key = name("key");
      text_style();
    } else if (t.contains("text")) {
      CheckKeys(t, {"text", "x", "y", "width", "height", "font", "size", "bold", "italic", "wrap", "align", "colour"}, where);
      item.kind = ItemKind::Text;
      item.text = *OptString(t, "text", where);
      text_style();
    } else if (t.contains("label")) {
      CheckKeys(t, {"label", "caption", "value", "visible", "x", "y", "width", "height", "font", "size", "bold", "italic", "wrap", "align", "colour"}, where);
      item.kind = ItemKind::Label;
      item.name = name("label");
      item.text = OptString(t, "caption", where).value_or("");
      // A label shows either a fixed caption or the value of a key, never both; with neither, its
      // caption is empty.
      if (t.contains("value")) {
        if (t.contains("caption")) Fail(where, "a label takes 'caption' or 'value', not both");
        item.key = name("value");
      }
      text_style();
    } else if (t.contains("shape")) {
      CheckKeys(t, {"shape", "kind", "visible", "x", "y", "width", "height", "line_width", "colour", "fill"}, where);
      item.kind = ItemKind::Shape;
      item.name = name("shape");
      const std::string kind = OptString(t, "kind", where).value_or("line");
      if (kind == "line") {
        item.shape = ShapeKind::Line;
        // A line defaults to zero height instead of the band's remaining height; an explicit
        // height still applies.
        item.height = height.value_or(0);  // a line is horizontal unless told otherwise
      } else if (kind == "box") {
        item.shape = ShapeKind::Box;
      } else {
        Fail(where, "kind must be \"line\" or \"box\", not \"" + kind + "\"");
      }
      item.line_width = OptPositive(t, "line_width", where).value_or(0.2);
      item.fill = OptColour(t, "fill", where);
    } else {
      CheckKeys(t, {"image", "visible", "x", "y", "width", "height"}, where);
      item.kind = ItemKind::Image;
      item.name = name("image");
    }
    return item;
  }

  // Labels, shapes and images each have one name space across all sections and the footer. A
  // second item with the same name, ignoring case, fails and names both places. Value and text
  // items are not indexed.
  void Index() {
    std::map<std::string, std::string> seen;  // "kind:folded" -> where first defined
    auto add = [&](int section, size_t i, const LayoutItem& item) {
      Layout::NameIndex* index = nullptr;
      const char* what = "";
      switch (item.kind) {
        case ItemKind::Label: index = &layout_.labels_; what = "label"; break;
        case ItemKind::Shape: index = &layout_.shapes_; what = "shape"; break;
        case ItemKind::Image: index = &layout_.images_; what = "image"; break;
        default: return;
      }
      const std::string place = section == 0 ? std::string("footer")
                                             : "section " + std::to_string(section);
      const std::string here = place + ", item " + std::to_string(i + 1);
      // The reference holds a section number and an item position rather than pointers, so it
      // stays valid when the Layout is returned by value.
      auto [it, fresh] = index->emplace(FoldName(item.name), Layout::ItemRef{section, i});
      if (!fresh) {
        const auto& first = it->second;
        const std::string there = (first.section == 0 ? std::string("footer")
                                                       : "section " + std::to_string(first.section)) +
                                  ", item " + std::to_string(first.item + 1);
        Fail(Where(here), std::string(what) + " '" + item.name + "' is already defined in " + there);
      }
    };
    // Sections are indexed before the footer, so a clash between a section and the footer is
    // reported at the footer item.
    for (auto& [number, band] : layout_.sections_) {
      for (size_t i = 0; i < band.items.size(); ++i) add(number, i, band.items[i]);
    }
    for (size_t i = 0; i < layout_.footer_.items.size(); ++i) add(0, i, layout_.footer_.items[i]);
  }

  Layout& layout_;
};

// Turns TOML syntax errors into HostErrors naming the file and, when known, the line and column;
// all checks of content are left to LayoutParser.
Layout Layout::Load(const std::string& path) {
  Layout layout;
  layout.path_ = path;
  toml::table root;
  try {
    root = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    const auto& begin = e.source().begin;
    std::string where = "layout " + path;
    // A line of 0 means the parser gave no position, so none is shown.
    if (begin.line > 0) where += ", line " + std::to_string(begin.line) + ", column " + std::to_string(begin.column);
    throw HostError(where + ": " + std::string(e.description()));
  }
  LayoutParser(layout).Parse(root);
  return layout;
}

// The height left for section bands: for example, A4 portrait (297) with top and bottom margins of
// 10 and a 15 mm footer leaves 262.
double Layout::BodyHeight() const {
  return page_height_ - margin_top_ - margin_bottom_ - footer_.height;
}

bool Layout::HasSection(int number) const { return sections_.count(number) != 0; }

// An absent section raises a HostError naming the layout and the number, so callers that may lack
// one ask HasSection first.
const Band& Layout::Section(int number) const {
  auto it = sections_.find(number);
  if (it == sections_.end()) {
    throw HostError("layout " + path_ + ", section " + std::to_string(number) + ": the layout has no such section");
  }
  return it->second;
}

double Layout::SectionHeight(int number) const { return Section(number).height; }

bool Layout::HasLabel(const std::string& name) const { return labels_.count(FoldName(name)) != 0; }
bool Layout::HasShape(const std::string& name) const { return shapes_.count(FoldName(name)) != 0; }
bool Layout::HasImage(const std::string& name) const { return images_.count(FoldName(name)) != 0; }

// Looks up the folded name, then follows the reference to the footer for section 0 or to the
// numbered section's items otherwise.
const LayoutItem& Layout::Named(const NameIndex& index, const char* what, const std::string& name) const {
  auto it = index.find(FoldName(name));
  if (it == index.end()) {
    throw HostError("layout " + path_ + ": the layout has no " + what + " '" + name + "'");
  }
  const Band& band = it->second.section == 0 ? footer_ : sections_.at(it->second.section);
  return band.items[it->second.item];
}

double Layout::LabelLeft(const std::string& name) const { return Named(labels_, "label", name).x; }
std::string Layout::LabelCaption(const std::string& name) const { return Named(labels_, "label", name).text; }
bool Layout::LabelVisible(const std::string& name) const { return Named(labels_, "label", name).visible; }
bool Layout::ShapeVisible(const std::string& name) const { return Named(shapes_, "shape", name).visible; }

}  // namespace host
