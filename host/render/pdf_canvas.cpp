// The PDF of the project's own writer. Each page's content stream is written
// directly: bands as clipped groups with their background, texts as glyph ids
// in the fonts pango shaped them with (embedded as subsets, see
// font_subset.h), shapes as paths and pictures as image objects. What a text
// shows (cut, shrunk, aligned, clipped) is decided by FitText, as for cairo's
// writer.
//
// A text is drawn from its glyph program: the text operators of its layout
// with positions relative to the layout's corner, made once per distinct
// layout and reused for every draw of it. PDF user space has y upwards from
// the page's bottom; layout millimetres are turned into points on the way in.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/render/canvas.h"
#include "host/render/png.h"
#include "host/render/font_subset.h"
#include "host/render/pdf_writer.h"
#include "host/render/render.h"
#include "host/render/text_fit.h"
#include "host/render/text_shaper.h"
#include "host/runtime/exceptions.h"

namespace host {
namespace {

constexpr double kPt = 72.0 / 25.4;  // points per mm

// Owns a pango context until the shaper takes its own reference.
class ShapedContext {
 public:
  explicit ShapedContext(PangoContext* context) : context_(context) {}
  ~ShapedContext() { g_object_unref(context_); }
  ShapedContext(const ShapedContext&) = delete;
  ShapedContext& operator=(const ShapedContext&) = delete;
  operator PangoContext*() const { return context_; }

 private:
  PangoContext* context_;
};

// The text operators of one layout, relative to its top-left corner. Kept on
// its layout (as object data), so that it lives as long as the shaper keeps
// the layout.
struct GlyphProgram {
  const std::string* first_font = nullptr;  // "/F1.1 8 Tf " of the first run
  const std::string* last_font = nullptr;   // and of the last
  double x = 0, y = 0;          // the first run's start, PDF text space
  double end_x = 0, end_y = 0;  // the last run's start
  std::string body;             // the runs: "[(..)] TJ dx dy Td [(..)] TJ ..."
  bool empty = true;
};

// A picture as image objects, written at its first draw.
struct PdfImage {
  bool decoded = false;
  int object = 0;  // 0: a damaged picture, which draws nothing
  int width = 0, height = 0;
  std::string resource;
};

// A context that shapes as cairo's for its PDF surface does: metrics not
// hinted, glyph positions on whole points as pango places them by default.
ShapedContext PaperContext() {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  return ShapedContext(context);
}

class PdfCanvas : public Canvas {
 public:
  PdfCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options)
      : layout_(layout),
        file_(out_path, options.output_name.empty() ? out_path : options.output_name),
        title_(options.title),
        page_height_(layout.PageHeight() * kPt),
        shaper_(PaperContext()) {
    page_box_ = "0 0 ";
    AppendNumber(page_box_, layout.PageWidth() * kPt);
    page_box_ += ' ';
    AppendNumber(page_box_, page_height_);
    pages_id_ = file_.Reserve();
    resources_id_ = file_.Reserve();
  }

  ~PdfCanvas() override {
    for (auto& [font, use] : font_uses_) g_object_unref(font);
  }

  void BeginDocument(const std::vector<std::shared_ptr<const Picture>>& pictures) override {
    pictures_.assign(pictures.size(), PdfImage{});
  }

  void BeginPage(int) override { content_.clear(); }

  void BeginBand(const BandFrame& frame) override {
    frame_ = frame;
    origin_x_ = layout_.MarginLeft() * kPt;
    origin_y_ = page_height_ - frame.top * kPt;
    text_open_ = false;
    text_font_ = nullptr;
    content_ += "q ";
    Rectangle(0, 0, layout_.BodyWidth(), frame.visible_height);
    content_ += "W n\n";
    // Bands are groups of their own: each starts in the page's black.
    fill_ = Colour{};
    fill_known_ = true;
    if (frame.background) {
      // The whole page, painted through the band's clip, so that the stripe
      // ends where the clip does, to the pixel.
      SetFill(frame.background);
      content_ += page_box_;
      content_ += " re f\n";
    }
  }

  void DrawText(const TextDraw& draw) override {
    FittedText fitted;
    if (!FitText(shaper_, draw, frame_.visible_height, fitted)) return;
    const GlyphProgram& program = Program(fitted.shaped);
    if (program.empty) return;
    const LayoutItem& item = *draw.item;
    SetFill(item.colour ? &*item.colour : nullptr);
    if (fitted.needs_clip) {
      EndText();
      content_ += "q ";
      AppendNumber(content_, origin_x_ + draw.x * kPt);
      content_ += ' ';
      AppendNumber(content_, origin_y_ - draw.y * kPt - fitted.clip_height);
      content_ += ' ';
      AppendNumber(content_, draw.width * kPt);
      content_ += ' ';
      AppendNumber(content_, fitted.clip_height);
      content_ += " re W n ";
    }
    // Texts in a row share one text object: each moves from where the
    // last left the line start, and names its font only when it changes.
    if (!text_open_) {
      content_ += "BT ";
      text_open_ = true;
      text_x_ = text_y_ = 0;
    }
    if (text_font_ != program.first_font) content_ += *program.first_font;
    const double dx = RoundedNumber(origin_x_ + draw.x * kPt + fitted.dx + program.x - text_x_);
    const double dy = RoundedNumber(origin_y_ - draw.y * kPt - fitted.dy + program.y - text_y_);
    AppendNumber(content_, dx);
    content_ += ' ';
    AppendNumber(content_, dy);
    content_ += " Td ";
    content_ += program.body;
    content_ += '\n';
    text_x_ += dx + program.end_x - program.x;
    text_y_ += dy + program.end_y - program.y;
    text_font_ = program.last_font;
    if (fitted.needs_clip) {
      // The clip ends with its group, and the font chosen in it too.
      content_ += "ET Q\n";
      text_open_ = false;
      text_font_ = nullptr;
    }
  }

  void DrawShape(const LayoutItem& shape) override {
    const bool stroke = shape.line_width > 0;
    const bool fill = shape.shape != ShapeKind::Line && shape.fill;
    if (!stroke && !fill) return;
    EndText();
    if (fill) SetFill(&*shape.fill);
    if (stroke) {
      AppendNumber(content_, shape.line_width * kPt);
      content_ += " w ";
      AppendColour(shape.colour ? &*shape.colour : nullptr);
      content_ += "RG ";
    }
    if (shape.shape == ShapeKind::Line) {
      Point(shape.x, shape.y);
      content_ += "m ";
      Point(shape.x + shape.width, shape.y + shape.height);
      content_ += "l S\n";
    } else {
      Rectangle(shape.x, shape.y, shape.width, shape.height);
      content_ += fill && stroke ? "B\n" : fill ? "f\n" : "S\n";
    }
  }

  void DrawImage(const LayoutItem& image, const Picture& picture) override {
    if (picture.id < 0 || static_cast<size_t>(picture.id) >= pictures_.size()) return;
    PdfImage& pdf = pictures_[static_cast<size_t>(picture.id)];
    if (!pdf.decoded) Decode(picture, pdf);
    if (pdf.object == 0 || image.width <= 0 || image.height <= 0) return;
    // Fit inside the box keeping the picture's proportions, anchored top-left.
    const double scale = std::min(image.width * kPt / pdf.width, image.height * kPt / pdf.height);
    const double w = pdf.width * scale, h = pdf.height * scale;
    EndText();
    content_ += "q ";
    AppendNumber(content_, w);
    content_ += " 0 0 ";
    AppendNumber(content_, h);
    content_ += ' ';
    AppendNumber(content_, origin_x_ + image.x * kPt);
    content_ += ' ';
    AppendNumber(content_, origin_y_ - image.y * kPt - h);
    content_ += " cm /";
    content_ += pdf.resource;
    content_ += " Do Q\n";
  }

  void EndBand() override {
    EndText();
    content_ += "Q\n";
  }

  void EndPage() override {
    const int content_id = file_.Reserve(), page_id = file_.Reserve();
    WritePendingContent();
    deflate_.Submit(std::move(content_));
    pending_content_ = content_id;
    std::string page = "<</Type/Page/Parent ";
    AppendInt(page, pages_id_);
    page += " 0 R/MediaBox[";
    page += page_box_;
    page += "]/Resources ";
    AppendInt(page, resources_id_);
    page += " 0 R/Contents ";
    AppendInt(page, content_id);
    page += " 0 R>>";
    file_.WriteObject(page_id, page);
    pages_.push_back(page_id);
    content_.clear();
  }

  void Finish() override {
    WritePendingContent();
    std::string resources = "<</Font<<";
    for (auto& font : fonts_) {
      font->Write(file_);
      for (const auto& instance : font->instances()) {
        resources += '/';
        resources += instance->resource;
        resources += ' ';
        AppendInt(resources, instance->object);
        resources += " 0 R";
      }
    }
    resources += ">>/XObject<<";
    for (const PdfImage& image : pictures_) {
      if (image.object == 0) continue;
      resources += '/';
      resources += image.resource;
      resources += ' ';
      AppendInt(resources, image.object);
      resources += " 0 R";
    }
    resources += ">>>>";
    file_.WriteObject(resources_id_, resources);

    std::string tree = "<</Type/Pages/Count ";
    AppendInt(tree, static_cast<long long>(pages_.size()));
    tree += "/Kids[";
    for (int page : pages_) {
      AppendInt(tree, page);
      tree += " 0 R ";
    }
    tree += "]>>";
    file_.WriteObject(pages_id_, tree);

    const int catalog = file_.Reserve(), info = file_.Reserve();
    std::string root = "<</Type/Catalog/Pages ";
    AppendInt(root, pages_id_);
    root += " 0 R>>";
    file_.WriteObject(catalog, root);
    std::string information = "<<";
    if (!title_.empty()) {
      information += "/Title";
      information += PdfTextString(title_);
    }
    information += "/Creator(rpthost)/Producer(rpthost)>>";
    file_.WriteObject(info, information);
    file_.Finish(catalog, info);
  }

 private:
  // Where a font of pango's is drawn from: its embedded face, its size.
  struct FontUse {
    PdfFont* font = nullptr;
    PdfFont::Instance* instance = nullptr;
    double size = 0;
    std::string select;  // "/F1 8 Tf "
  };

  // The content of the page before, compressed while this one was drawn.
  void WritePendingContent() {
    if (pending_content_ == 0) return;
    file_.WriteDeflated(pending_content_, "", deflate_.Take());
    pending_content_ = 0;
  }

  void EndText() {
    if (text_open_) content_ += "ET\n";
    text_open_ = false;
  }

  // A band point (mm) in page points, with a space after each coordinate.
  void Point(double x, double y) {
    AppendNumber(content_, origin_x_ + x * kPt);
    content_ += ' ';
    AppendNumber(content_, origin_y_ - y * kPt);
    content_ += ' ';
  }

  // A band rectangle (mm, top-left corner) as "x y w h re ".
  void Rectangle(double x, double y, double width, double height) {
    AppendNumber(content_, origin_x_ + x * kPt);
    content_ += ' ';
    AppendNumber(content_, origin_y_ - (y + height) * kPt);
    content_ += ' ';
    AppendNumber(content_, width * kPt);
    content_ += ' ';
    AppendNumber(content_, height * kPt);
    content_ += " re ";
  }

  void AppendColour(const Colour* c) {
    for (double v : {c ? c->r : 0, c ? c->g : 0, c ? c->b : 0}) {
      AppendNumber(content_, v);
      content_ += ' ';
    }
  }

  // The fill colour, written only when it changes within a band.
  void SetFill(const Colour* c) {
    const Colour want = c ? *c : Colour{};
    if (fill_known_ && want.r == fill_.r && want.g == fill_.g && want.b == fill_.b) return;
    AppendColour(&want);
    content_ += "rg ";
    fill_ = want;
    fill_known_ = true;
  }

  FontUse& Font(PangoFont* pango_font) {
    auto found = font_uses_.find(pango_font);
    if (found != font_uses_.end()) return found->second;
    g_object_ref(pango_font);
    FontUse use;
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(pango_font));
    auto embedded = fonts_by_face_.find(face);
    if (embedded == fonts_by_face_.end()) {
      fonts_.push_back(std::make_unique<PdfFont>(face, "F" + std::to_string(fonts_.size() + 1)));
      embedded = fonts_by_face_.emplace(face, fonts_.back().get()).first;
    }
    use.font = embedded->second;
    PangoFontDescription* description = pango_font_describe_with_absolute_size(pango_font);
    use.size = static_cast<double>(pango_font_description_get_size(description)) / PANGO_SCALE;
    pango_font_description_free(description);
    use.instance = &use.font->At(use.size, file_);
    use.select = '/' + use.instance->resource + ' ';
    AppendNumber(use.select, use.size);
    use.select += " Tf ";
    return font_uses_.emplace(pango_font, std::move(use)).first->second;
  }

  const GlyphProgram& Program(const ShapedText& shaped) {
    static const GQuark key = g_quark_from_static_string("rpthost-pdf-glyph-program");
    GObject* layout = G_OBJECT(shaped.get());
    if (auto* program = static_cast<const GlyphProgram*>(g_object_get_qdata(layout, key))) return *program;
    auto program = std::make_unique<GlyphProgram>();
    Build(shaped.get(), *program);
    g_object_set_qdata_full(layout, key, program.get(), [](gpointer p) { delete static_cast<GlyphProgram*>(p); });
    return *program.release();
  }

  // Walks the layout's runs and glyphs into text operators. Glyphs advance
  // by their /W widths; where pango placed one elsewhere (kerning, rounding),
  // a TJ adjustment or a new Td puts it where pango did.
  void Build(PangoLayout* layout, GlyphProgram& program) {
    const char* text = pango_layout_get_text(layout);
    std::string& out = program.body;
    const FontUse* current = nullptr;
    double line_x = 0, line_y = 0;  // the current text line's start, as written
    double pen = 0;                 // where the next glyph lands unadjusted
    bool open = false;              // inside a TJ array
    auto close = [&] {
      if (open) out += ")] TJ ";
      open = false;
    };
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
      if (!run) continue;
      PangoRectangle logical;
      pango_layout_iter_get_run_extents(iter, nullptr, &logical);
      const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
      FontUse& use = Font(run->item->analysis.font);
      const PangoGlyphString* glyphs = run->glyphs;
      const char* item_text = text + run->item->offset;
      int x = logical.x;
      for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& info = glyphs->glyphs[i];
        const double gx = static_cast<double>(x + info.geometry.x_offset) / PANGO_SCALE;
        const double gy = -(baseline + static_cast<double>(info.geometry.y_offset) / PANGO_SCALE);
        x += info.geometry.width;
        if (info.glyph == PANGO_GLYPH_EMPTY || (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
        if (!use.font->Knows(info.glyph)) {
          // The glyph stands for its cluster's text: from its start to the next cluster's.
          const int start = glyphs->log_clusters[i];
          int end = run->item->length;
          for (int j = 0; j < glyphs->num_glyphs; ++j) {
            if (glyphs->log_clusters[j] > start && glyphs->log_clusters[j] < end) end = glyphs->log_clusters[j];
          }
          const bool first = i == 0 || glyphs->log_clusters[i - 1] != start;
          use.font->Use(info.glyph, first ? std::string_view(item_text + start, static_cast<size_t>(end - start))
                                          : std::string_view());
        }
        const double advance = use.font->Width(*use.instance, info.glyph) * use.size / 1000;
        if (open && current == &use && RoundedNumber(gy - line_y) == 0) {
          // A TJ number moves the next glyph left by thousandths of the size.
          const double adjust = std::round((pen - gx) * 1000 / use.size * 10) / 10;
          if (std::abs(adjust) >= 0.5) {
            out += ')';
            AppendNumber(out, adjust);
            out += '(';
            pen -= adjust * use.size / 1000;
          }
        } else {
          close();
          if (current != &use) {
            if (program.empty) program.first_font = &use.select;
            else out += use.select;
            current = &use;
          }
          const double dx = RoundedNumber(gx - line_x), dy = RoundedNumber(gy - line_y);
          if (program.empty) {
            program.x = dx;
            program.y = dy;
          } else {
            AppendNumber(out, dx);
            out += ' ';
            AppendNumber(out, dy);
            out += " Td ";
          }
          line_x += dx;
          line_y += dy;
          pen = line_x;
          out += "[(";
          open = true;
          program.empty = false;
        }
        // Two bytes a glyph id, as they are; a string takes any byte but
        // these escaped (a bare carriage return would be read as a newline).
        for (unsigned byte : {(info.glyph >> 8) & 0xFFu, info.glyph & 0xFFu}) {
          if (byte == '(' || byte == ')' || byte == '\\') out += '\\';
          if (byte == '\r') {
            out += "\\r";
          } else {
            out += static_cast<char>(byte);
          }
        }
        pen += advance;
      }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    close();
    program.last_font = current ? &current->select : nullptr;
    program.end_x = line_x;
    program.end_y = line_y;
  }

  // Decodes a picture into an RGB image with a soft mask for its alpha.
  void Decode(const Picture& picture, PdfImage& pdf) {
    pdf.decoded = true;
    cairo_surface_t* s = DecodePng(picture.bytes);
    if (!s) return;  // a damaged picture leaves its box empty
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool has_alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (w <= 0 || h <= 0 || !data) {
      cairo_surface_destroy(s);
      return;
    }
    std::string rgb, alpha;
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    bool translucent = false;
    for (int row = 0; row < h; ++row) {
      const auto* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
      for (int col = 0; col < w; ++col) {
        const uint32_t p = pixels[col];
        unsigned a = has_alpha ? p >> 24 : 255;
        unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a != 255) translucent = true;
        if (a != 0 && a != 255) {  // cairo keeps colours premultiplied
          r = (r * 255 + a / 2) / a;
          g = (g * 255 + a / 2) / a;
          b = (b * 255 + a / 2) / a;
        }
        rgb += static_cast<char>(r);
        rgb += static_cast<char>(g);
        rgb += static_cast<char>(b);
        alpha += static_cast<char>(a);
      }
    }
    cairo_surface_destroy(s);
    std::string size = "/Width ";
    AppendInt(size, w);
    size += "/Height ";
    AppendInt(size, h);
    size += "/BitsPerComponent 8/Interpolate true";
    std::string dictionary = "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceRGB";
    if (translucent) {
      const int mask = file_.Reserve();
      file_.WriteStream(mask, "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceGray", alpha, true);
      dictionary += "/SMask ";
      AppendInt(dictionary, mask);
      dictionary += " 0 R";
    }
    pdf.object = file_.Reserve();
    file_.WriteStream(pdf.object, dictionary, rgb, true);
    pdf.width = w;
    pdf.height = h;
    pdf.resource = "Im" + std::to_string(picture.id);
  }

  const Layout& layout_;
  PdfFile file_;
  std::string title_;
  double page_height_;
  std::string page_box_;  // "0 0 width height", points
  int pages_id_ = 0, resources_id_ = 0;
  std::vector<int> pages_;
  std::string content_;  // the page being drawn
  BandFrame frame_;
  double origin_x_ = 0, origin_y_ = 0;  // the band's top-left corner, page points
  Colour fill_;
  bool fill_known_ = false;
  // The text object left open for the next text, its line start (page
  // points, as written) and its font.
  bool text_open_ = false;
  double text_x_ = 0, text_y_ = 0;
  const std::string* text_font_ = nullptr;
  TextShaper shaper_;
  std::vector<std::unique_ptr<PdfFont>> fonts_;
  std::unordered_map<hb_face_t*, PdfFont*> fonts_by_face_;
  std::unordered_map<PangoFont*, FontUse> font_uses_;
  std::vector<PdfImage> pictures_;
  BackgroundDeflate deflate_;
  int pending_content_ = 0;  // the object the content being deflated goes to
};

}  // namespace

std::unique_ptr<Canvas> MakePdfCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options) {
  return std::make_unique<PdfCanvas>(layout, out_path, options);
}

}  // namespace host
