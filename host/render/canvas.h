// The drawing surface the replay writes a document onto, one implementation
// per output format. The replay resolves everything that depends on the run
// (texts, visibility, moved labels, stripes, clipping height) and hands the
// canvas finished bands; a canvas only knows how to put them on its medium.
//
// Call order: BeginDocument, then per page BeginPage, bands (BeginBand, draws,
// EndBand) and EndPage, then Finish. Coordinates of draws are mm relative to
// the band's top-left corner; the band's top is mm from the page's top edge and
// it spans the body width from the left margin. Nothing may show outside the
// band's visible height.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/layout/layout.h"

namespace host {

// One distinct picture of the log; equal pictures share one id.
struct Picture {
  int id = 0;
  std::string base64;  // as the log carries it, for data: URIs
  std::string bytes;   // decoded PNG
};

struct BandFrame {
  double top = 0;             // mm from the page's top edge
  double height = 0;          // the band's height
  double visible_height = 0;  // less than height when the page bottom cuts it
  const Colour* background = nullptr;  // stripe or change colour; none when null
};

// A text item ready to draw: its place (a moved label's x), its final text.
struct TextDraw {
  const LayoutItem* item = nullptr;
  double x = 0, y = 0, width = 0, height = 0;
  std::string text;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // pictures: every distinct picture the log holds, indexed by id.
  virtual void BeginDocument(const std::vector<std::shared_ptr<const Picture>>& pictures) = 0;
  virtual void BeginPage(int number) = 0;
  virtual void BeginBand(const BandFrame& frame) = 0;
  virtual void DrawText(const TextDraw& text) = 0;
  virtual void DrawShape(const LayoutItem& shape) = 0;
  virtual void DrawImage(const LayoutItem& image, const Picture& picture) = 0;
  virtual void EndBand() = 0;
  virtual void EndPage() = 0;
  virtual void Finish() = 0;
};

struct RenderOptions;
// The project's own PDF writer (pdf_canvas.cpp), and cairo's (the reference).
std::unique_ptr<Canvas> MakePdfCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options);
std::unique_ptr<Canvas> MakeCairoPdfCanvas(const Layout& layout, const std::string& out_path,
                                           const RenderOptions& options);
std::unique_ptr<Canvas> MakeHtmlCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options);
std::unique_ptr<Canvas> MakeTextCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options);

}  // namespace host
