// One self-contained HTML file: the CSS and the pictures (as data: URIs, each
// distinct picture once, in the head) travel inside it. Every page is a
// <section class="page"> of the paper's size in mm that breaks the printed page
// after it; bands and items are positioned absolutely in mm, so the browser's
// print matches the PDF's placement.
#include <algorithm>
#include <string_view>
#include <charconv>
#include <cmath>
#include <fstream>
#include <vector>

#include "host/render/canvas.h"
#include "host/render/render.h"
#include "host/render/text_shaper.h"
#include "host/runtime/exceptions.h"

namespace host {
namespace {

// Matches the line spacing pango gives DejaVu, so wrapped lines land alike.
constexpr double kLineHeight = 1.17;
// Millimetres per point, used to turn a text's point size into the millimetre height of one line.
constexpr double kMmPerPt = 25.4 / 72.0;

// Locale-independent, short: "12.5", "0", "7.25".
// Millimetres with at most two decimals and no trailing zeros, appended.
void AppendMm(std::string& out, double v) {
  // 32 bytes hold any millimetre value a page gives; if to_chars still fails (a value too long for
  // the buffer), 0 is appended instead.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  while (end > buf && end[-1] == '0') --end;
  // The dot goes only after the zeros, so "12.50" becomes "12.5" and "7.00" becomes "7".
  if (end > buf && end[-1] == '.') --end;
  // A small negative such as -0.001 formats as "-0.00" and trims to "-0", which is written as "0".
  if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
    out += '0';
    return;
  }
  out.append(buf, end);
}

// Returns a new string, for building CSS by concatenation.
std::string Mm(double v) {
  std::string s;
  AppendMm(s, v);
  return s;
}

// Appends text with the characters HTML gives a meaning escaped; runs of
// plain bytes are copied at once.
void Escape(std::string& out, std::string_view text) {
  // run is where the plain bytes not yet copied begin.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\'': entity = "&#39;"; break;
      // A carriage return maps to the empty entity, so it is dropped from the output.
      case '\r': entity = ""; break;
      default: continue;
    }
    out.append(text.data() + run, i - run);
    out += entity;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

// Each band's markup builds up in line_ and reaches the stream only at EndBand. The stream is
// checked at each page end and at Finish, and a failure there throws.
class HtmlCanvas : public Canvas {
 public:
  HtmlCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options)
      : layout_(layout), path_(options.output_name.empty() ? out_path : options.output_name), title_(options.title) {
    // The 64 KiB buffer is installed before the file is opened.
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.open(out_path, std::ios::binary | std::ios::trunc);
    if (!out_) throw HostError("HTML " + path_ + ": cannot open the file for writing");
  }

  void BeginDocument(const std::vector<std::shared_ptr<const Picture>>& pictures) override {
    const std::string w = Mm(layout_.PageWidth()), h = Mm(layout_.PageHeight());
    std::string head;
    head += "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    Escape(head, title_);
    head += "</title>\n<style>\n";
    // @page matches the paper size, so each section prints on one sheet with no margin.
    head += "@page{size:" + w + "mm " + h + "mm;margin:0}\n";
    head += "html,body{margin:0;padding:0}\n";
    head += "body{background:#8a8a8a;-webkit-print-color-adjust:exact;print-color-adjust:exact}\n";
    head += "section.page{position:relative;width:" + w + "mm;height:" + h +
            "mm;overflow:hidden;background:#fff;margin:0 auto 6mm;"
            "page-break-after:always;break-after:page;box-shadow:0 1mm 3mm rgba(0,0,0,.4)}\n";
    // No break after the last page, so printing adds no blank sheet.
    head += "section.page:last-child{page-break-after:auto;break-after:auto}\n";
    head += "@media print{body{background:none}section.page{margin:0;box-shadow:none}}\n";
    // The pt size goes through Mm only for its short number format.
    head += ".band{position:absolute;left:" + Mm(layout_.MarginLeft()) + "mm;width:" + Mm(layout_.BodyWidth()) +
            "mm;overflow:hidden;font-family:'" + layout_.FontFamily() + "','DejaVu Sans',sans-serif;font-size:" +
            Mm(layout_.FontSize()) + "pt;color:#000}\n";
    head += ".t{position:absolute;white-space:pre;overflow:hidden;line-height:" + Mm(kLineHeight) + "}\n";
    head += ".w{white-space:pre-wrap;overflow-wrap:anywhere}\n";
    head += ".c{text-align:center}.r{text-align:right}.b{font-weight:bold}.i{font-style:italic}\n";
    head += ".s{position:absolute;box-sizing:border-box}\n";
    head += ".img{position:absolute;background-repeat:no-repeat;background-size:contain;background-position:left top}\n";
    // One class per distinct picture carries its data URI, so every draw of it refers to the class
    // and the bytes appear once.
    for (const auto& picture : pictures) {
      head += ".im" + std::to_string(picture->id) + "{background-image:url(data:image/png;base64,";
      head += picture->base64;
      head += ")}\n";
    }
    head += "</style>\n</head>\n<body>\n";
    out_ << head;
  }

  void BeginPage(int number) override {
    out_ << "<section class=\"page\" id=\"p" << number << "\">\n";
  }

  void BeginBand(const BandFrame& frame) override {
    // Kept for DrawText, which cuts wrapped texts to the band's visible height.
    frame_ = frame;
    line_.clear();
    line_ += "<div class=\"band\" style=\"top:" + Mm(frame.top) + "mm;height:" + Mm(frame.visible_height) + "mm";
    if (frame.background) line_ += ";background:" + frame.background->hex;
    line_ += "\">";
  }

  void DrawText(const TextDraw& draw) override {
    const LayoutItem& item = *draw.item;
    double height = draw.height;
    if (item.wrap) {
      // Only whole lines show, as in the PDF.
      double line = item.size * kMmPerPt * kLineHeight;
      // The 1e-6 keeps an exact multiple from losing a line to rounding. When less than one line
      // fits, the height is 0 and the text is skipped.
      height = static_cast<int>(std::min(height, frame_.visible_height - draw.y) / line + 1e-6) * line;
      if (height <= 0) return;
    }
    line_ += "<div class=\"t";
    if (item.wrap) line_ += " w";
    if (item.align == Align::Center) line_ += " c";
    if (item.align == Align::Right) line_ += " r";
    if (item.bold) line_ += " b";
    if (item.italic) line_ += " i";
    // shown points at draw.text, or at flat when newlines had to be replaced; flat must outlive
    // it.
    std::string_view shown = draw.text;
    std::string flat;
    double size = item.size;
    if (!item.wrap) {
      // A one-line text keeps white-space:pre, so its newlines are turned into spaces to stay on
      // one line.
      if (shown.find('\n') != std::string_view::npos) {
        flat = draw.text;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        shown = flat;
      }
      // Wider than its box: a smaller letter, as on paper, so that a number
      // or a code shows whole (rounded down, so that it never grows back).
      const double room = draw.width / kMmPerPt;
      if (shaper_.UpperLineWidth(item, item.size, shown) > room) {
        const double scale = FitScale(shaper_.LineWidth(item, item.size, shown), room);
        // Example: 9pt scaled by 0.873 is 7.857, which is floored to 7.85.
        if (scale < 1) size = std::floor(item.size * scale * 100) / 100;
      }
    }
    line_ += "\" style=\"left:";
    AppendMm(line_, draw.x);
    line_ += "mm;top:";
    AppendMm(line_, draw.y);
    line_ += "mm;width:";
    AppendMm(line_, draw.width);
    line_ += "mm;height:";
    AppendMm(line_, height);
    line_ += "mm";
    // Size, family and colour are written only where they differ from the band's defaults.
    if (size != layout_.FontSize()) {
      line_ += ";font-size:";
      AppendMm(line_, size);
      line_ += "pt";
    }
    if (item.font != layout_.FontFamily()) {
      line_ += ";font-family:'";
      Escape(line_, item.font);
      line_ += "'";
    }
    if (item.colour) (line_ += ";color:") += item.colour->hex;
    line_ += "\">";
    Escape(line_, shown);
    line_ += "</div>";
  }

  void DrawShape(const LayoutItem& shape) override {
    const std::string colour = shape.colour ? shape.colour->hex : "#000";
    const std::string stroke = Mm(shape.line_width) + "mm solid " + colour;
    // Example: line width 0.4 and a box at x=10 with width 20 give left 9.8 and width 20.4. With
    // border-box, the border covers 9.8–10.2 and 29.8–30.2, centred on the outline as a stroke.
    const double half = shape.line_width / 2;
    if (shape.shape == ShapeKind::Box) {
      line_ += "<div class=\"s\" style=\"left:" + Mm(shape.x - half) + "mm;top:" + Mm(shape.y - half) +
               "mm;width:" + Mm(shape.width + shape.line_width) + "mm;height:" +
               Mm(shape.height + shape.line_width) + "mm;border:" + stroke;
      if (shape.fill) line_ += ";background:" + shape.fill->hex;
      line_ += "\"></div>";
    } else if (shape.height == 0 || shape.width == 0) {
      // across is a horizontal line (height 0), drawn as a border-top. Otherwise it is a vertical
      // line drawn as a border-left. Either is shifted by half the width so the stroke is centred.
      const bool across = shape.height == 0;
      line_ += "<div class=\"s\" style=\"left:" + Mm(across ? shape.x : shape.x - half) + "mm;top:" +
               Mm(across ? shape.y - half : shape.y) + "mm;width:" + Mm(across ? shape.width : 0) +
               "mm;height:" + Mm(across ? 0 : shape.height) + "mm;" + (across ? "border-top:" : "border-left:") +
               stroke + "\"></div>";
    } else {
      // A diagonal is drawn as a 1×1 SVG at the band's origin with overflow visible, so its line
      // can use band millimetres directly.
      line_ += "<svg class=\"s\" style=\"left:0;top:0;overflow:visible\" width=\"1\" height=\"1\"><line x1=\"" +
               Mm(shape.x) + "mm\" y1=\"" + Mm(shape.y) + "mm\" x2=\"" + Mm(shape.x + shape.width) + "mm\" y2=\"" +
               Mm(shape.y + shape.height) + "mm\" stroke=\"" + colour + "\" stroke-width=\"" +
               Mm(shape.line_width) + "mm\"/></svg>";
    }
  }

  void DrawImage(const LayoutItem& image, const Picture& picture) override {
    // The picture comes from its .im class and is scaled with contain, anchored top-left.
    line_ += "<div class=\"img im" + std::to_string(picture.id) + "\" style=\"left:" + Mm(image.x) + "mm;top:" +
             Mm(image.y) + "mm;width:" + Mm(image.width) + "mm;height:" + Mm(image.height) + "mm\"></div>";
  }

  void EndBand() override {
    line_ += "</div>\n";
    out_ << line_;
  }

  void EndPage() override {
    out_ << "</section>\n";
    // Checking after each page reports a write failure before the rest of the document is made.
    if (!out_) Fail();
  }

  void Finish() override {
    out_ << "</body>\n</html>\n";
    out_.close();
    // The check comes after close, so a failed final flush is also caught.
    if (!out_) Fail();
  }

 private:
  [[noreturn]] void Fail() const { throw HostError("HTML " + path_ + ": writing the file failed"); }

  const Layout& layout_;
  std::string path_, title_;
  // Declared before out_, so the buffer the stream uses is built before it and destroyed after it.
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::ofstream out_;
  BandFrame frame_;
  std::string line_;
  TextShaper shaper_;  // widths of one-line texts, to shrink those that do not fit
};

}  // namespace

std::unique_ptr<Canvas> MakeHtmlCanvas(const Layout& layout, const std::string& out_path, const RenderOptions& options) {
  return std::make_unique<HtmlCanvas>(layout, out_path, options);
}

}  // namespace host
