// The layout of one report: page geometry, fonts, the numbered bands (sections)
// with their items, the footer and the stripe colours. It is read once from the
// deliverable's TOML file (format in host/layout/README.md) and is immutable
// afterwards, so the paginator and the renderers may share it freely.
//
// All lengths are millimetres; item positions are relative to the top-left
// corner of their band, and bands span the page width between the margins.
// Names of labels, shapes and images are matched ignoring ASCII case.
// Every fault of the file is a HostError naming the file and, where it applies,
// the section and item: "layout /x/RptX.toml, section 12, item 3: 'key' ...".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

struct Colour {
  double r = 0, g = 0, b = 0;  // 0..1
  std::string hex;             // "#rrggbb", as the HTML writer wants it
};

enum class ItemKind { Value, Text, Label, Shape, Image };
enum class Align { Left, Center, Right };
enum class ShapeKind { Line, Box };

struct LayoutItem {
  ItemKind kind = ItemKind::Text;
  std::string key;   // Value (and a Label bound to a value): the value key whose current text is printed
  std::string text;  // Text: the fixed text; Label: the default caption
  std::string name;  // Label, Shape, Image: the name reports use
  double x = 0, y = 0;
  double width = 0;          // resolved: given, or up to the band's right edge
  bool width_given = false;  // a moved label without a width keeps reaching the edge
  double height = 0;         // resolved: given, or down to the band's bottom
  // Text, Value and Label items.
  std::string font;  // family
  double size = 0;   // points
  bool bold = false, italic = false, wrap = false;
  Align align = Align::Left;
  std::optional<Colour> colour;  // text or stroke colour; black when absent
  // Shapes.
  ShapeKind shape = ShapeKind::Line;
  double line_width = 0.2;
  std::optional<Colour> fill;
  // Labels, shapes and images.
  bool visible = true;
};

// What a band is to a spreadsheet of the report's data: a detail row, a group
// header, a group total or the grand total; None is not exported.
enum class BandRole { None, Detail, Group, Total, GrandTotal };

struct Band {
  int number = 0;  // the section number; 0 for the footer
  double height = 0;
  BandRole role = BandRole::None;
  std::vector<LayoutItem> items;
};

class Layout {
 public:
  static Layout Load(const std::string& path);  // throws HostError

  const std::string& path() const { return path_; }

  // Page geometry after orientation, in mm.
  double PageWidth() const { return page_width_; }
  double PageHeight() const { return page_height_; }
  double MarginTop() const { return margin_top_; }
  double MarginBottom() const { return margin_bottom_; }
  double MarginLeft() const { return margin_left_; }
  double MarginRight() const { return margin_right_; }
  double BodyWidth() const { return page_width_ - margin_left_ - margin_right_; }
  // mm available for bands on a page (page minus margins minus footer).
  double BodyHeight() const;

  const std::string& FontFamily() const { return font_family_; }
  double FontSize() const { return font_size_; }
  const Colour& ZebraColour() const { return zebra_; }
  const Colour& ChangeColour() const { return change_; }

  bool HasSection(int number) const;
  // Throws HostError naming file and section when the layout lacks it.
  double SectionHeight(int number) const;
  const Band& Section(int number) const;  // same contract as SectionHeight
  const std::map<int, Band>& Sections() const { return sections_; }
  // The footer band (number 0); height 0 and no items when the file has none.
  const Band& Footer() const { return footer_; }

  bool HasLabel(const std::string& name) const;
  bool HasShape(const std::string& name) const;
  bool HasImage(const std::string& name) const;
  // The defaults of the layout; a missing name is a HostError.
  double LabelLeft(const std::string& name) const;  // mm from the band's left edge
  std::string LabelCaption(const std::string& name) const;
  bool LabelVisible(const std::string& name) const;
  bool ShapeVisible(const std::string& name) const;

 private:
  struct ItemRef {
    int section;  // 0 for the footer
    size_t item;
  };
  using NameIndex = std::unordered_map<std::string, ItemRef>;
  const LayoutItem& Named(const NameIndex& index, const char* what, const std::string& name) const;

  std::string path_;
  double page_width_ = 210, page_height_ = 297;
  double margin_top_ = 10, margin_bottom_ = 10, margin_left_ = 10, margin_right_ = 10;
  std::string font_family_ = "DejaVu Sans";
  double font_size_ = 9;
  Colour zebra_, change_;
  std::map<int, Band> sections_;
  Band footer_;
  // Folded name -> where the item sits (positions, so that copies stay valid).
  NameIndex labels_, shapes_, images_;

  friend class LayoutParser;
};

// The ASCII lower-case form under which names are matched.
std::string FoldName(const std::string& name);

}  // namespace host
