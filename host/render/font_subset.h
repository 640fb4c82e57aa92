// One font face as the PDF writer embeds it: a subset of the glyphs drawn
// with it, made by HarfBuzz's subsetter with the glyph ids kept, so that the
// ids pango shaped with are the character codes of the page content
// (Identity-H, two bytes a glyph). TrueType outlines become a CIDFontType2
// with its FontFile2, CFF outlines a CIDFontType0 with an OpenType FontFile3.
// The font carries the widths of its glyphs (/W) and a ToUnicode map built
// from the texts the glyphs were shaped from, so that copied and extracted
// text keeps its accents.
#pragma once

#include <hb.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/render/pdf_writer.h"

namespace host {

class PdfFont {
 public:
  // face is referenced for the font's life; resource: its name on the pages.
  PdfFont(hb_face_t* face, int object, std::string resource);
  ~PdfFont();
  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;

  int object() const { return object_; }
  const std::string& resource() const { return resource_; }

  // Marks glyph used; text (UTF-8) is what it stands for, kept from its first use.
  void Use(unsigned glyph, std::string_view text);
  bool Knows(unsigned glyph) const { return glyph < used_.size() && used_[glyph]; }
  // The glyph's advance in thousandths of the size, as /W gives it.
  int Width(unsigned glyph);

  // The subset and its dictionaries, under object() and objects of its own.
  void Write(PdfFile& file);

 private:
  std::string ToUnicode() const;

  hb_face_t* face_;
  hb_font_t* font_;  // at design units, for advances and metrics
  int object_;
  std::string resource_;
  unsigned upem_;
  std::vector<bool> used_;
  std::vector<int> widths_;  // -1 until asked
  std::unordered_map<unsigned, std::string> texts_;
};

}  // namespace host
