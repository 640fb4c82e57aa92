// One font face as the PDF writer embeds it: a subset of the glyphs drawn
// with it, made by HarfBuzz's subsetter with the glyph ids kept, so that the
// ids pango shaped with are the character codes of the page content
// (Identity-H, two bytes a glyph). TrueType outlines become a CIDFontType2
// with its FontFile2, CFF outlines a CIDFontType0 with an OpenType FontFile3.
// The font carries the widths of its glyphs (/W) and a ToUnicode map built
// from the texts the glyphs were shaped from, so that copied and extracted
// text keeps its accents.
//
// pango places glyphs on whole points, so at a given size a glyph advances
// by its width rounded to a point. A face is therefore written as one PDF
// font per size it is drawn at (an instance: same program, widths as pango
// rounds them at that size), which spares the content streams an adjustment
// after almost every glyph. Past kMostSizedInstances sizes (shrunk texts),
// further sizes share one instance with the font's own widths.
#pragma once

#include <hb.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/render/pdf_writer.h"

namespace host {

class PdfFont {
 public:
  static constexpr size_t kMostSizedInstances = 48;

  // face is referenced for the font's life; name: what its resources are called after.
  PdfFont(hb_face_t* face, std::string name);
  ~PdfFont();
  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;

  struct Instance {
    double size = 0;  // points; 0 for the font's own widths
    int object = 0;   // the Type0 font
    std::string resource;
    std::vector<double> widths;  // by glyph, thousandths of the size; < 0 until asked
  };
  // The instance to draw at size (points), made at its first use.
  Instance& At(double size, PdfFile& file);

  // Marks glyph used; text (UTF-8) is what it stands for, kept from its first use.
  void Use(unsigned glyph, std::string_view text);
  // Whether the glyph is used and the text it stands for is known.
  bool Knows(unsigned glyph) const { return glyph < used_.size() && used_[glyph] && texts_.count(glyph) != 0; }
  // The glyph's advance in thousandths of the size, as the instance's /W gives it.
  double Width(Instance& instance, unsigned glyph);

  // The subset and every instance's dictionaries, under objects reserved now.
  void Write(PdfFile& file);
  const std::vector<std::unique_ptr<Instance>>& instances() const { return instances_; }

 private:
  std::string ToUnicode() const;

  hb_face_t* face_;
  hb_font_t* font_;  // at design units, for advances and metrics
  std::string name_;
  unsigned upem_;
  std::vector<bool> used_;
  std::unordered_map<unsigned, std::string> texts_;
  std::vector<std::unique_ptr<Instance>> instances_;
  Instance* own_widths_ = nullptr;
};

}  // namespace host
