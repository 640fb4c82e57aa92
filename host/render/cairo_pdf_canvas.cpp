// PDF drawn by cairo and pango: the reference the project's own PDF writer is
// held to, chosen with RenderOptions::cairo_pdf. Work happens in points (the
// PDF unit) so that font metrics stay exact; layout millimetres are converted
// on the way in. Fonts are embedded as subsets by cairo, with the text kept
// selectable.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "host/render/canvas.h"
#include "host/render/png.h"
#include "host/render/render.h"
#include "host/render/text_fit.h"
#include "host/render/text_shaper.h"
#include "host/runtime/exceptions.h"

namespace host {
namespace {

// Points per millimetre, about 2.835, so a 210 mm width becomes 595.3 pt.
constexpr double kPt = 72.0 / 25.4;  // points per mm

class CairoPdfCanvas : public Canvas {
 public:
  CairoPdfCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options)
      : layout_(layout), path_(options.output_name.empty() ? out_path : options.output_name) {
    // cairo would write a file of its own without telling of a failed close;
    // the bytes go through a stream whose every write and close is checked.
    file_ = std::fopen(out_path.c_str(), "wb");
    if (!file_) throw HostError("PDF " + path_ + ": " + std::strerror(errno));
    // The page size comes from the layout in points; for example, 210 × 297 mm gives 595.3 × 841.9
    // pt. Bytes go through Write, with this object as the closure.
    surface_ = cairo_pdf_surface_create_for_stream(&Write, this, layout.PageWidth() * kPt, layout.PageHeight() * kPt);
    // A surface in error is torn down here so Check can throw without leaking. write_error_ is
    // still 0 at this point, so cairo's own status text is used.
    if (cairo_status_t status = cairo_surface_status(surface_); status != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface_);
      surface_ = nullptr;
      std::fclose(file_);
      file_ = nullptr;
      Check(status);
    }
    if (!options.title.empty()) {
      cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "rpthost");
    cr_ = cairo_create(surface_);
    PangoContext* context = pango_cairo_create_context(cr_);
    // Metrics hinted to whole points would make text jump; keep them exact.
    cairo_font_options_t* font_options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(font_options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(font_options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, font_options);
    cairo_font_options_destroy(font_options);
    shaper_ = std::make_unique<TextShaper>(context);
    g_object_unref(context);
  }

  // The shaper is released before the cairo context it was built from. file_ is still set only
  // when Finish never ran.
  ~CairoPdfCanvas() override {
    for (cairo_surface_t* s : pictures_) {
      if (s) cairo_surface_destroy(s);
    }
    shaper_.reset();
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    if (file_) std::fclose(file_);
  }

  // Decoded surfaces are stored at the picture's position, which ids index. An entry may be null,
  // and DrawImage then skips it.
  void BeginDocument(const std::vector<std::shared_ptr<const Picture>>& pictures) override {
    for (const auto& picture : pictures) pictures_.push_back(DecodePng(picture->bytes));
  }

  void BeginPage(int) override {}

  // Saves state, moves the origin to the band's top-left corner at the left margin, and clips to
  // the body width times the visible height, so draws in band millimetres cannot leave the band.
  // EndBand restores the state. A background paints the whole clipped area.
  void BeginBand(const BandFrame& frame) override {
    frame_ = frame;
    cairo_save(cr_);
    cairo_translate(cr_, layout_.MarginLeft() * kPt, frame.top * kPt);
    cairo_rectangle(cr_, 0, 0, layout_.BodyWidth() * kPt, frame.visible_height * kPt);
    cairo_clip(cr_);
    if (frame.background) {
      SetColour(frame.background);
      cairo_paint(cr_);
    }
  }

  void DrawText(const TextDraw& draw) override {
    FittedText fitted;
    // FitText may decline the text, in which case nothing is drawn. Its offsets and clip height
    // are already in points, so only the draw box is converted.
    if (!FitText(*shaper_, draw, frame_.visible_height, fitted)) return;
    const LayoutItem& item = *draw.item;
    SetColour(item.colour ? &*item.colour : nullptr);
    if (fitted.needs_clip) {
      cairo_save(cr_);
      cairo_rectangle(cr_, draw.x * kPt, draw.y * kPt, draw.width * kPt, fitted.clip_height);
      cairo_clip(cr_);
    }
    cairo_move_to(cr_, draw.x * kPt + fitted.dx, draw.y * kPt + fitted.dy);
    pango_cairo_show_layout(cr_, fitted.shaped.get());
    if (fitted.needs_clip) cairo_restore(cr_);
  }

  void DrawShape(const LayoutItem& shape) override {
    cairo_save(cr_);
    cairo_set_line_width(cr_, shape.line_width * kPt);
    if (shape.shape == ShapeKind::Line) {
      cairo_move_to(cr_, shape.x * kPt, shape.y * kPt);
      cairo_line_to(cr_, (shape.x + shape.width) * kPt, (shape.y + shape.height) * kPt);
    } else {
      cairo_rectangle(cr_, shape.x * kPt, shape.y * kPt, shape.width * kPt, shape.height * kPt);
      if (shape.fill) {
        // fill_preserve keeps the rectangle path, so the outline is stroked over the fill in the
        // item's colour, or in black when it has none.
        SetColour(&*shape.fill);
        cairo_fill_preserve(cr_);
      }
    }
    SetColour(shape.colour ? &*shape.colour : nullptr);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  void DrawImage(const LayoutItem& image, const Picture& picture) override {
    // Ids outside the decoded list, pictures that failed to decode, and empty boxes or images draw
    // nothing.
    if (picture.id < 0 || static_cast<size_t>(picture.id) >= pictures_.size()) return;
    cairo_surface_t* s = pictures_[picture.id];
    if (!s) return;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) return;
    // Fit inside the box keeping the picture's proportions, anchored top-left.
    double scale = std::min(image.width * kPt / w, image.height * kPt / h);
    // For a 50 × 20 mm box (141.7 × 56.7 pt) and a 400 × 100 px picture, the scale is min(0.354,
    // 0.567) = 0.354. The picture fills the width and takes 35.4 pt of the height.
    cairo_save(cr_);
    cairo_translate(cr_, image.x * kPt, image.y * kPt);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

  void EndBand() override { cairo_restore(cr_); }

  void EndPage() override {
    cairo_show_page(cr_);
    // A failed stream write puts the surface into an error state, so checking after each page
    // stops the render at the first such page.
    Check(cairo_status(cr_));
  }

  // Finishing the surface pushes the last bytes through Write. file_ is cleared before the flush
  // and close so that neither the destructor nor a throw closes it twice, and each failure is
  // reported with its errno.
  void Finish() override {
    cairo_surface_finish(surface_);
    Check(cairo_surface_status(surface_));
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fflush(file) != 0 || std::ferror(file)) {
      write_error_ = errno;
      std::fclose(file);
      Check(CAIRO_STATUS_WRITE_ERROR);
    }
    if (std::fclose(file) != 0) {
      write_error_ = errno;
      Check(CAIRO_STATUS_WRITE_ERROR);
    }
  }

 private:
  // A short write saves errno for Check and returns cairo's write error, which leaves the surface
  // in an error state.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<CairoPdfCanvas*>(closure);
    if (std::fwrite(data, 1, length, self->file_) == length) return CAIRO_STATUS_SUCCESS;
    self->write_error_ = errno;
    return CAIRO_STATUS_WRITE_ERROR;
  }

  // A write error with a saved errno is reported with the system's text; any other status is
  // reported with cairo's text.
  void Check(cairo_status_t status) const {
    if (status == CAIRO_STATUS_WRITE_ERROR && write_error_ != 0)
      throw HostError("PDF " + path_ + ": " + std::strerror(write_error_));
    if (status != CAIRO_STATUS_SUCCESS) {
      throw HostError("PDF " + path_ + ": " + cairo_status_to_string(status));
    }
  }

  void SetColour(const Colour* c) {
    if (c) cairo_set_source_rgb(cr_, c->r, c->g, c->b);
    else cairo_set_source_rgb(cr_, 0, 0, 0);
  }

  const Layout& layout_;
  std::string path_;
  std::FILE* file_ = nullptr;
  // Stays 0 until a write fails.
  int write_error_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::unique_ptr<TextShaper> shaper_;  // drawn layouts, shaped once per distinct text
  BandFrame frame_;
  std::vector<cairo_surface_t*> pictures_;
};

}  // namespace

std::unique_ptr<Canvas> MakeCairoPdfCanvas(const Layout& layout, const std::string& out_path,
                                           const RenderOptions& options) {
  return std::make_unique<CairoPdfCanvas>(layout, out_path, options);
}

}  // namespace host
