/*
 * Turns a recorded event log into a document by replaying it against a Canvas picked by output
 * format. Replay, an EventLog visitor, keeps the latest published values and the label, shape and
 * image overrides in maps. It lays out each section's band down the page from a cursor, and it
 * draws the footer when a page closes. Fixed texts are expanded at drawing time, so a band shows
 * the values published before it. Run opens the document, replays the log, makes sure there is a
 * page and finishes the canvas.
 */
#include "host/render/render.h"

#include <algorithm>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

#include "host/render/canvas.h"
#include "host/render/trace.h"
#include "host/runtime/exceptions.h"

namespace host {
namespace {

constexpr char kNoRecords[] = "Nenhum registro encontrado.";

bool IsPng(const std::string& bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // Needs more than the 8-byte signature, so bytes that hold only the signature do not count as a
  // PNG.
  return bytes.size() > 8 && bytes.compare(0, 8, kSignature, 8) == 0;
}

// Heterogeneous look-up, so that names and keys read from the log as views
// find their entries without a copy.
struct TextHash {
  using is_transparent = void;
  // Hashes through string_view, which hashes the same characters as std::string, so a view and a
  // stored key land in the same bucket.
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <typename T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// A field is set only once an event changes it. An empty optional means the layout item's own
// value applies.
struct LabelState {
  std::optional<std::string> caption;
  std::optional<bool> visible;
  std::optional<double> left;
};

class Replay : public EventLog::Visitor {
 public:
  Replay(const Layout& layout, const RenderOptions& options, Canvas& canvas, const EventLog& log)
      : layout_(layout), canvas_(canvas), log_(log) {
    zebra_.insert(options.zebra_sections.begin(), options.zebra_sections.end());
    change_.insert(options.colour_change_sections.begin(), options.colour_change_sections.end());
    // A default time_point means no issue time was given, so the current time is used. Date and
    // time are formatted once, in local time, as day/month/year and hours:minutes.
    auto issued = options.issued == std::chrono::system_clock::time_point{} ? std::chrono::system_clock::now()
                                                                            : options.issued;
    std::time_t t = std::chrono::system_clock::to_time_t(issued);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
    date_ = buf;
    std::strftime(buf, sizeof buf, "%H:%M", &tm);
    time_ = buf;
    // The page total never goes below 1, because a log with no pages still prints one.
    pages_text_ = std::to_string(std::max(log.pages(), 1));
    // Pictures the canvas cannot show (not a PNG) leave their boxes empty.
    for (const std::string& bytes : log.pictures()) {
      if (!IsPng(bytes)) {
        pictures_.push_back(nullptr);
        continue;
      }
      auto picture = std::make_shared<Picture>();
      // ids count only the PNG pictures, while pictures_ keeps one slot per log picture so that
      // the log's indexes still line up. shown_pictures_ owns the pictures and pictures_ points
      // into it.
      picture->id = static_cast<int>(shown_pictures_.size());
      picture->bytes = bytes;
      picture->base64 = Base64Encode(bytes);
      pictures_.push_back(picture.get());
      shown_pictures_.push_back(std::move(picture));
    }
  }

  void Run() {
    canvas_.BeginDocument(shown_pictures_);
    log_.Replay(*this);
    // A log that never started a page still gets one, with section 1 if the layout has it and the
    // no-records message.
    if (page_number_ == 0) PrintEmptyPage();
    if (page_open_) EndPage();
    canvas_.Finish();
  }

  void OnValue(std::string_view key, std::string_view text) override {
    auto it = values_.find(key);
    // values_ is a TextMap, so find takes the view without building a std::string. The later
    // publish of a key replaces the earlier one.
    if (it != values_.end()) it->second.assign(text);
    else values_.emplace(key, text);
  }
  void OnPage(int) override { StartPage(); }
  void OnSection(int number) override {
    if (!page_open_) StartPage();
    PrintSection(number);
  }
  void OnLabel(std::string_view name, const std::string_view* caption, const bool* visible,
               const double* left) override {
    // Names pass through FoldName here and in DrawBand, so an event and a layout item match when
    // their folded names are equal. A null pointer leaves that property as earlier events set it.
    LabelState& state = labels_[FoldName(std::string(name))];
    if (caption) state.caption = std::string(*caption);
    if (visible) state.visible = *visible;
    if (left) state.left = *left;
  }
  void OnShape(std::string_view name, bool visible) override { shapes_[FoldName(std::string(name))] = visible; }
  void OnImage(std::string_view name, size_t picture) override {
    // An index beyond the log's pictures maps to null and draws nothing, like a picture that is
    // not a PNG.
    images_[FoldName(std::string(name))] = picture < pictures_.size() ? pictures_[picture] : nullptr;
  }

 private:
  void StartPage() {
    // A page event while a page is open closes that page first, which draws its footer.
    if (page_open_) EndPage();
    ++page_number_;
    page_open_ = true;
    page_text_ = std::to_string(page_number_);
    // Each page starts the body at the top margin and restarts the zebra count, so the zebra
    // pattern begins afresh on each page.
    cursor_ = layout_.MarginTop();
    zebra_count_ = 0;
    canvas_.BeginPage(page_number_);
  }

  void EndPage() {
    const Band& footer = layout_.Footer();
    if (footer.height > 0) {
      // The footer sits just above the bottom margin: page height 842, bottom margin 20 and footer
      // height 30 put its top at 792, and its limit lets all of it show.
      double top = layout_.PageHeight() - layout_.MarginBottom() - footer.height;
      DrawBand(footer, top, top + footer.height, nullptr);
    }
    canvas_.EndPage();
    page_open_ = false;
  }

  void PrintSection(int number) {
    if (!layout_.HasSection(number)) return;  // the paginator refuses these; never crash here
    const Band& band = layout_.Section(number);
    const Colour* background = nullptr;
    // Colour-change sections take precedence over zebra ones. Zebra sections alternate, and the
    // second, fourth and so on of the page get the zebra colour.
    if (change_.count(number)) {
      background = &layout_.ChangeColour();
    } else if (zebra_.count(number)) {
      if (++zebra_count_ % 2 == 0) background = &layout_.ZebraColour();
    }
    // The limit is the body's bottom, so DrawBand cuts a band that runs past it, while the cursor
    // still moves by the full height.
    DrawBand(band, cursor_, BodyBottom(), background);
    cursor_ += band.height;
  }

  void PrintEmptyPage() {
    StartPage();
    if (layout_.HasSection(1)) PrintSection(1);
    // The message band is built once. Each call copies it and fills in the width, font and size
    // from this layout.
    static const Band message = [] {
      Band band;
      band.height = 12;
      LayoutItem item;
      item.kind = ItemKind::Text;
      item.text = kNoRecords;
      item.y = 4;
      item.height = 8;
      item.bold = true;
      item.align = Align::Center;
      band.items.push_back(item);
      return band;
    }();
    Band band = message;
    band.items[0].width = layout_.BodyWidth();
    band.items[0].font = layout_.FontFamily();
    band.items[0].size = layout_.FontSize() + 2;
    DrawBand(band, cursor_, BodyBottom(), nullptr);
  }

  double BodyBottom() const { return layout_.MarginTop() + layout_.BodyHeight(); }

  void DrawBand(const Band& band, double top, double limit, const Colour* background) {
    BandFrame frame;
    frame.top = top;
    frame.height = band.height;
    // A band that passes the limit keeps what fits: top 780, height 30 and limit 800 give a
    // visible height of 20. A band starting at or below the limit is skipped.
    frame.visible_height = std::min(band.height, limit - top);
    if (frame.visible_height <= 1e-9) return;
    frame.background = background;
    canvas_.BeginBand(frame);
    for (const LayoutItem& item : band.items) {
      // Items that start at or below the visible height are left out whole.
      if (item.y >= frame.visible_height) continue;
      switch (item.kind) {
        case ItemKind::Value: {
          auto it = values_.find(item.key);
          // A value that is empty or was never published draws nothing.
          if (it != values_.end() && !it->second.empty()) DrawText(item, item.x, it->second);
          break;
        }
        case ItemKind::Text:
          DrawText(item, item.x, Expand(item.text));
          break;
        case ItemKind::Label: {
          auto it = labels_.find(FoldName(item.name));
          const LabelState* state = it == labels_.end() ? nullptr : &it->second;
          // A visibility event overrides the layout; without one, the item's own flag decides.
          if (!(state && state->visible ? *state->visible : item.visible)) break;
          double x = state && state->left ? *state->left : item.x;
          // A label bound to a key shows the value as published, without expansion. Otherwise its
          // caption, taken from an event if there was one, is expanded.
          if (!item.key.empty()) {
            auto value = values_.find(item.key);
            if (value != values_.end()) DrawText(item, x, value->second);
          } else {
            DrawText(item, x, Expand(state && state->caption ? *state->caption : item.text));
          }
          break;
        }
        case ItemKind::Shape: {
          auto it = shapes_.find(FoldName(item.name));
          if (it == shapes_.end() ? item.visible : it->second) canvas_.DrawShape(item);
          break;
        }
        case ItemKind::Image: {
          auto it = images_.find(FoldName(item.name));
          // An image needs the layout to show it and a picture assigned by an event. Without an
          // event it stays empty.
          if (item.visible && it != images_.end() && it->second) canvas_.DrawImage(item, *it->second);
          break;
        }
      }
    }
    canvas_.EndBand();
  }

  void DrawText(const LayoutItem& item, double x, std::string text) {
    if (text.empty()) return;
    TextDraw draw;
    draw.item = &item;
    draw.x = x;
    draw.y = item.y;
    // A label moved without a width of its own still reaches the band's edge.
    draw.width = item.width_given ? item.width : layout_.BodyWidth() - x;
    draw.height = item.height;
    // An x at or past the body's width gives no positive width, so nothing is drawn: body width
    // 500 and x 520 give -20.
    if (draw.width <= 0) return;
    draw.text = std::move(text);
    canvas_.DrawText(draw);
  }

  // {page}, {pages}, {date}, {time}, and {=KEY} for the text last published
  // under KEY (empty when never published), so that a fixed text can run
  // published values into its sentences; any other brace stays as written.
  std::string Expand(const std::string& text) const {
    if (text.find('{') == std::string::npos) return text;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
      size_t open = text.find('{', i);
      if (open == std::string::npos) break;
      size_t close = text.find('}', open);
      // An unclosed brace stops the scan, and the append after the loop copies the rest as
      // written.
      if (close == std::string::npos) break;
      out.append(text, i, open - i);
      std::string_view name(text.data() + open + 1, close - open - 1);
      if (name == "page") out += page_text_;
      else if (name == "pages") out += pages_text_;
      else if (name == "date") out += date_;
      else if (name == "time") out += time_;
      else if (name.size() > 1 && name[0] == '=') {
        auto it = values_.find(std::string(name.substr(1)));
        if (it != values_.end()) out += it->second;
      }
      else out.append(text, open, close - open + 1);
      i = close + 1;
    }
    out.append(text, i, std::string::npos);
    return out;
  }

  const Layout& layout_;
  Canvas& canvas_;
  const EventLog& log_;
  std::vector<const Picture*> pictures_;  // by the log's picture index
  std::vector<std::shared_ptr<const Picture>> shown_pictures_;
  std::unordered_set<int> zebra_, change_;
  std::string date_, time_, pages_text_, page_text_;

  TextMap<std::string> values_;
  std::unordered_map<std::string, LabelState> labels_;
  std::unordered_map<std::string, bool> shapes_;
  std::unordered_map<std::string, const Picture*> images_;

  bool page_open_ = false;
  int page_number_ = 0;
  double cursor_ = 0;
  int zebra_count_ = 0;
};

}  // namespace

void RenderDocument(const Layout& layout, const EventLog& log, OutputFormat format, const std::string& out_path,
                    const RenderOptions& options) {
  std::unique_ptr<Canvas> canvas;
  switch (format) {
    // Both PDF factories share a signature, so the conditional picks which one to call according
    // to options.cairo_pdf.
    case OutputFormat::Pdf: canvas = (options.cairo_pdf ? MakeCairoPdfCanvas : MakePdfCanvas)(layout, out_path, options); break;
    case OutputFormat::Html: canvas = MakeHtmlCanvas(layout, out_path, options); break;
    case OutputFormat::Text: canvas = MakeTextCanvas(layout, out_path, options); break;
  }
  // Replay holds references to layout, canvas and log, and all three outlive this statement.
  Replay(layout, options, *canvas, log).Run();
}

void RenderDocument(const Layout& layout, const std::string& trace_path, OutputFormat format,
                    const std::string& out_path, const RenderOptions& options) {
  EventLog log;
  // The trace file is read into a log first and then rendered like any other log.
  ReadTrace(trace_path, log);
  RenderDocument(layout, log, format, out_path, options);
}

}  // namespace host
