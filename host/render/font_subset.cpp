/*
 * Tracks which glyphs of one HarfBuzz face a PDF draws and writes them out as an embedded subset
 * font. While drawing, At hands out a width table per font size and reserves that instance's PDF
 * object, and Use marks glyphs together with the text they stand for. Width fills widths lazily.
 * Write then runs once: it emits the shared subset program, font descriptor and ToUnicode map, and
 * for each instance a CIDFont with its own widths plus a Type0 font in the reserved object.
 */
#include "host/render/font_subset.h"

#include <hb-ot.h>
#include <hb-subset.h>

#include <algorithm>
#include <cmath>

#include "host/render/pdf_writer.h"
#include "host/runtime/exceptions.h"

namespace host {
namespace {

// Reads a big-endian signed 16-bit value at a byte offset, returning 0 when that would run past
// the blob. Write uses it for the head table's bounding box at offsets 36 to 42.
int Int16At(hb_blob_t* blob, unsigned at) {
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  if (at + 2 > length) return 0;
  return static_cast<int16_t>((static_cast<unsigned char>(data[at]) << 8) | static_cast<unsigned char>(data[at + 1]));
}

// The PostScript name with only the letters a PDF name takes plainly.
std::string PostScriptName(hb_face_t* face) {
  char buffer[128];
  unsigned length = sizeof buffer;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, buffer);
  std::string name;
  // Keeps only ASCII letters, digits, '-' and '_': "My Font.Bold" gives "MyFontBold", and a name
  // with nothing left becomes "Font".
  for (unsigned i = 0; i < length && buffer[i]; ++i) {
    const char c = buffer[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') name += c;
  }
  return name.empty() ? std::string("Font") : name;
}

}  // namespace

// upem is at least 1, so width and metric scaling never divide by zero. used_ holds one flag per
// glyph of the face.
PdfFont::PdfFont(hb_face_t* face, std::string name)
    : face_(hb_face_reference(face)),
      font_(hb_font_create(face)),
      name_(std::move(name)),
      upem_(std::max(1u, hb_face_get_upem(face))) {
  used_.assign(hb_face_get_glyph_count(face), false);
}

PdfFont::~PdfFont() {
  hb_font_destroy(font_);
  hb_face_destroy(face_);
}

// Sizes are matched exactly. With N as the cap, the first N − 1 distinct sizes get instances of
// their own, the Nth new size gets a size-0 instance, and every later new size shares that one.
// Each instance's object is reserved now so that pages can reference it before Write runs.
// Resources are named after the font with a 1-based count.
PdfFont::Instance& PdfFont::At(double size, PdfFile& file) {
  for (auto& instance : instances_) {
    if (instance->size == size) return *instance;
  }
  if (instances_.size() >= kMostSizedInstances && own_widths_) return *own_widths_;
  auto instance = std::make_unique<Instance>();
  instance->size = instances_.size() + 1 >= kMostSizedInstances ? 0 : size;
  instance->object = file.Reserve();
  instance->resource = name_ + "." + std::to_string(instances_.size() + 1);
  // -1 marks a width that has not been computed yet.
  instance->widths.assign(used_.size(), -1);
  instances_.push_back(std::move(instance));
  if (instances_.back()->size == 0) own_widths_ = instances_.back().get();
  return *instances_.back();
}

void PdfFont::Use(unsigned glyph, std::string_view text) {
  if (glyph >= used_.size()) return;
  used_[glyph] = true;
  // The first text seen for a glyph is kept. Ids beyond the face are ignored.
  if (!text.empty()) texts_.try_emplace(glyph, text);
}

double PdfFont::Width(Instance& instance, unsigned glyph) {
  if (glyph >= instance.widths.size()) return 0;
  double& width = instance.widths[glyph];
  if (width < 0) {
    const double advance = hb_font_get_glyph_h_advance(font_, glyph);
    // With upem 1000, an advance of 556 and size 10, 5.56 pt rounds to 6 and the width becomes
    // 600. For a size-0 instance, the same glyph gets 556.
    if (instance.size > 0) {
      // Rounded to a whole point at the size, as pango places the glyph.
      width = RoundedNumber(std::round(advance * instance.size / upem_) * 1000 / instance.size);
    } else {
      // Whole thousandths, cut as other PDF writers cut them.
      width = static_cast<int>(advance * 1000.0 / upem_);
    }
  }
  return width;
}

std::string PdfFont::ToUnicode() const {
  // Entries are sorted by glyph id and written in bfchar blocks of at most 100, so 250 mapped
  // glyphs give blocks of 100, 100 and 50.
  std::vector<std::pair<unsigned, const std::string*>> entries;
  entries.reserve(texts_.size());
  for (const auto& [glyph, text] : texts_) entries.emplace_back(glyph, &text);
  std::sort(entries.begin(), entries.end());
  std::string map =
      "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  for (size_t at = 0; at < entries.size(); at += 100) {
    const size_t end = std::min(entries.size(), at + 100);
    AppendInt(map, static_cast<long long>(end - at));
    map += " beginbfchar\n";
    for (size_t i = at; i < end; ++i) {
      map += '<';
      AppendHex16(map, entries[i].first);
      map += "><";
      AppendUtf16Hex(map, *entries[i].second);
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
  return map;
}

void PdfFont::Write(PdfFile& file) {
  // The subset: the glyphs drawn, at their own ids; what shaping needs is left out.
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw HostError("PDF: no memory to subset a font");
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  // Glyph 0 is always kept. Retaining ids keeps the content streams' glyph ids valid in the
  // subset, which is also what lets each TrueType CIDFont map CIDs to glyphs by identity.
  hb_set_add(glyphs, 0);
  for (unsigned g = 0; g < used_.size(); ++g) {
    if (used_[g]) hb_set_add(glyphs, g);
  }
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  // The layout tables are dropped because the text reaching the PDF is already shaped.
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                       HB_TAG('k', 'e', 'r', 'n'), HB_TAG('m', 'o', 'r', 'x'), HB_TAG('B', 'A', 'S', 'E'),
                       HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H')}) {
    hb_set_add(dropped, tag);
  }
  hb_face_t* subset = hb_subset_or_fail(face_, input);
  hb_subset_input_destroy(input);
  if (!subset) throw HostError("PDF: the font " + PostScriptName(face_) + " could not be subset");
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  // The program is copied before the blob it points into is released.
  const std::string program(data ? data : "", length);
  hb_blob_destroy(blob);
  hb_face_destroy(subset);

  hb_blob_t* cff = hb_face_reference_table(face_, HB_TAG('C', 'F', 'F', ' '));
  // A CFF table selects FontFile3 with an OpenType subtype and CIDFontType0. Otherwise the font
  // uses FontFile2 with Length1 and CIDFontType2.
  const bool is_cff = hb_blob_get_length(cff) > 0;
  hb_blob_destroy(cff);

  // A subset's name carries a tag of six capitals that tells it from the whole font.
  unsigned long hash = 5381;
  // This is a djb2-style hash over the used glyph ids, written as six base-26 letters with the
  // lowest digit first, so the same glyph set always gives the same tag. For example, only glyph 3
  // gives 5381 × 33 + 3 = 177576 and the tag WRCKAA.
  for (unsigned g = 0; g < used_.size(); ++g) {
    if (used_[g]) hash = hash * 33 + g;
  }
  std::string name;
  for (int i = 0; i < 6; ++i, hash /= 26) name += static_cast<char>('A' + hash % 26);
  name += '+';
  name += PostScriptName(face_);

  const int program_id = file.Reserve(), descriptor_id = file.Reserve(), unicode_id = file.Reserve();
  std::string dictionary;
  if (is_cff) {
    dictionary = "/Subtype/OpenType";
  } else {
    dictionary = "/Length1 ";
    AppendInt(dictionary, static_cast<long long>(program.size()));
  }
  file.WriteStream(program_id, dictionary, program, true);

  // Converts font units to thousandths of text space, truncating toward zero.
  auto scaled = [&](double v) { return static_cast<long long>(v * 1000.0 / upem_); };
  hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
  const long long x_min = scaled(Int16At(head, 36)), y_min = scaled(Int16At(head, 38)),
                  x_max = scaled(Int16At(head, 40)), y_max = scaled(Int16At(head, 42));
  hb_blob_destroy(head);
  hb_position_t ascender = 0, descender = 0, cap_height = 0;
  hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
  hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
  // A face without a cap height uses its ascender instead.
  if (!hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap_height)) cap_height = ascender;
  const double italic_angle = hb_style_get_value(font_, HB_STYLE_TAG_SLANT_ANGLE);

  std::string d = "<</Type/FontDescriptor/FontName/";
  d += name;
  d += "/Flags ";
  // 32 marks a nonsymbolic font, and 64 is added for italic when the slant angle is non-zero.
  AppendInt(d, italic_angle != 0 ? 32 + 64 : 32);
  d += "/FontBBox[";
  for (long long v : {x_min, y_min, x_max, y_max}) {
    AppendInt(d, v);
    d += ' ';
  }
  d += "]/ItalicAngle ";
  AppendNumber(d, italic_angle);
  d += "/Ascent ";
  AppendInt(d, scaled(ascender));
  d += "/Descent ";
  AppendInt(d, scaled(descender));
  d += "/CapHeight ";
  AppendInt(d, scaled(cap_height));
  d += "/StemV 80";
  d += is_cff ? "/FontFile3 " : "/FontFile2 ";
  AppendInt(d, program_id);
  d += " 0 R>>";
  file.WriteObject(descriptor_id, d);

  file.WriteStream(unicode_id, "", ToUnicode(), true);

  for (auto& instance : instances_) {
    // Widths of the glyphs used, runs of consecutive ids in one array each.
    const int cid_id = file.Reserve();
    std::string w = "<</Type/Font/Subtype/";
    w += is_cff ? "CIDFontType0" : "CIDFontType2";
    w += "/BaseFont/";
    w += name;
    w += "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
    AppendInt(w, descriptor_id);
    w += " 0 R";
    if (!is_cff) w += "/CIDToGIDMap/Identity";
    w += "/W[";
    // Each run of consecutive used ids becomes one start id followed by a width array: used ids 3,
    // 4, 5 and 9 give 3[w w w ]9[w ].
    for (unsigned g = 0; g < used_.size();) {
      if (!used_[g]) {
        ++g;
        continue;
      }
      AppendInt(w, g);
      w += '[';
      for (; g < used_.size() && used_[g]; ++g) {
        AppendNumber(w, Width(*instance, g));
        w += ' ';
      }
      w += ']';
    }
    w += "]>>";
    file.WriteObject(cid_id, w);

    std::string type0 = "<</Type/Font/Subtype/Type0/BaseFont/";
    type0 += name;
    type0 += "/Encoding/Identity-H/DescendantFonts[";
    AppendInt(type0, cid_id);
    type0 += " 0 R]/ToUnicode ";
    AppendInt(type0, unicode_id);
    type0 += " 0 R>>";
    // The Type0 font goes into the object reserved by At, which pages have already referenced.
    file.WriteObject(instance->object, type0);
  }
}

}  // namespace host
