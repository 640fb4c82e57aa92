/*
 * Drives one report run: it paginates the sections the report prints, hands out named layout
 * objects, and forwards each change to the event sink. Print measures a section against the page
 * model, opens a new page through StartPage when needed, then reports the section and calls
 * OnPrintSection. StartPage prints the page header as section 1 with in_page_header_ set, so
 * header bands neither count as report bands nor trigger page breaks. Labels, shapes and images
 * are created on first request, seeded from the layout defaults, and cached by name.
 */
#include "host/report/report.h"

#include "host/data/dataset.h"
#include "host/runtime/exceptions.h"

namespace host {

// The change points at the stored field, and only the field that changed is set. Each setter
// therefore sends exactly one kind of change.
void TnpqLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  EventSink::LabelChange change;
  change.caption = &caption_;
  if (sink_) sink_->Label(name_, change);
}

void TnpqLabel::SetVisible(bool visible) {
  visible_ = visible;
  EventSink::LabelChange change;
  change.visible = &visible_;
  if (sink_) sink_->Label(name_, change);
}

void TnpqLabel::SetLeft(double left) {
  left_ = left;
  EventSink::LabelChange change;
  change.left = &left_;
  if (sink_) sink_->Label(name_, change);
}

void TnpqShape::SetVisible(bool visible) {
  visible_ = visible;
  if (sink_) sink_->Shape(name_, visible);
}

void TnpqImage::SetImage(const TBitmap& png) {
  png_ = png;
  if (sink_) sink_->Image(name_, png_);
}

// The data set has one field, CODIGOESCRIT, and one row holding 1.
TnrwReport::TnrwReport(EventSink* sink) : sink_(sink), params_(sink), model_(&unlimited_) {
  // The host's data set holds one row for the run's company, so the reports
  // that end when it is empty print by default.
  auto ds = std::make_unique<TnClientDataSet>();
  ds->AddFieldDef("CODIGOESCRIT", TFieldType::ftInteger);
  ds->CreateDataSet();
  ds->Append();
  ds->Fields(0).SetAsInteger(1);
  ds->Post();
  host_dataset_ = std::move(ds);
}

TnrwReport::~TnrwReport() = default;

// Objects created after this call take sink_ when they are made. This loop moves the existing ones
// over.
void TnrwReport::SetSink(EventSink* sink) {
  sink_ = sink;
  params_.SetSink(sink);
  for (auto& [name, l] : labels_) l->sink_ = sink;
  for (auto& [name, s] : shapes_) s->sink_ = sink;
  for (auto& [name, i] : images_) i->sink_ = sink;
}

void TnrwReport::SetHostDataSet(std::unique_ptr<TnClientDataSet> dataset) { host_dataset_ = std::move(dataset); }

// The handle is the data set's position counted from 1, so the first one handed over is 1.
int TnrwReport::HandOverDataSet(std::unique_ptr<TnClientDataSet> dataset) {
  handed_over_.push_back(std::move(dataset));
  return static_cast<int>(handed_over_.size());
}

TnClientDataSet* TnrwReport::HandedOverDataSet(int handle) const {
  // Handle 0, a negative handle or one past the end gives null.
  if (handle < 1 || handle > static_cast<int>(handed_over_.size())) return nullptr;
  return handed_over_[handle - 1].get();
}

// On an unlimited page, every section is 0 high and SectionHeight is never consulted.
double TnrwReport::Height(int section) const { return model_->Unlimited() ? 0 : model_->SectionHeight(section); }

void TnrwReport::StartPage() {
  // The Page event goes out before the header's Section event, so renderers see the page before
  // anything on it.
  ++page_;
  page_open_ = true;
  used_ = 0;
  bands_on_page_ = 0;
  if (sink_) sink_->Page(page_);
  // The page header, and through OnPrintSection(1) the report's column headers.
  in_page_header_ = true;
  try {
    Print(1, EventSink::By::Host);
  } catch (...) {
    in_page_header_ = false;
    throw;
  }
  in_page_header_ = false;
}

void TnrwReport::Print(int section, EventSink::By by) {
  double h = Height(section);
  if (!page_open_) {
    StartPage();
  } else if (!in_page_header_ && !model_->Unlimited() && bands_on_page_ > 0 && used_ + h > model_->BodyHeight()) {
    page_open_ = false;
    StartPage();
  }
  if (!in_page_header_) ++bands_on_page_;
  used_ += h;
  // The Section event is sent before OnPrintSection, so anything the handler prints follows its
  // section in the trace.
  if (sink_) sink_->Section(section, page_, by);
  if (OnPrintSection) OnPrintSection(this, section);
}

void TnrwReport::RepPrintSection(int section) { Print(section, EventSink::By::Report); }

void TnrwReport::RepEndOfPage(bool end) {
  // A page end on a page that has nothing of the report's adds no blank page.
  if (end && page_open_ && bands_on_page_ > 0) page_open_ = false;
}

bool TnrwReport::DelphiCanPrintSection(int section) const { return DelphiCanPrintSection(std::vector<int>{section}); }

// With no page open, a new page would start with the page header, so its height counts as already
// used. With a body of 100 and a header of 20, sections needing 90 do not fit.
bool TnrwReport::DelphiCanPrintSection(const std::vector<int>& sections) const {
  if (model_->Unlimited()) return true;
  double need = 0;
  for (int s : sections) need += model_->SectionHeight(s);
  double used = page_open_ ? used_ : model_->SectionHeight(1);
  return used + need <= model_->BodyHeight();
}

void TnrwReport::CSLShowProgress(int current, int total) {
  if (sink_) sink_->Progress(current, total);
}

namespace {
[[noreturn]] void Missing(const LayoutObjects& objects, const char* kind, const std::string& name) {
  throw HostError("layout " + objects.source + ": não há " + kind + " chamado '" + name + "'");
}
}  // namespace

TnpqLabel& TnrwReport::LabelByName(const std::string& name) {
  auto it = labels_.find(name);
  if (it != labels_.end()) return *it->second;
  auto def = objects_.labels.find(name);
  // In strict mode, a name absent from the layout is a HostError. Otherwise the label is made with
  // the class defaults.
  if (objects_.strict && def == objects_.labels.end()) Missing(objects_, "rótulo", name);
  auto label = std::make_unique<TnpqLabel>();
  label->name_ = name;
  label->sink_ = sink_;
  if (def != objects_.labels.end()) {
    label->caption_ = def->second.caption;
    label->visible_ = def->second.visible;
    label->left_ = def->second.left;
  }
  return *labels_.emplace(name, std::move(label)).first->second;
}

TnpqShape& TnrwReport::ShapeByName(const std::string& name) {
  auto it = shapes_.find(name);
  if (it != shapes_.end()) return *it->second;
  auto def = objects_.shapes.find(name);
  if (objects_.strict && def == objects_.shapes.end()) Missing(objects_, "forma", name);
  auto shape = std::make_unique<TnpqShape>();
  shape->name_ = name;
  shape->sink_ = sink_;
  if (def != objects_.shapes.end()) shape->visible_ = def->second;
  return *shapes_.emplace(name, std::move(shape)).first->second;
}

TnpqImage& TnrwReport::ImageByName(const std::string& name) {
  auto it = images_.find(name);
  if (it != images_.end()) return *it->second;
  bool known = false;
  // Images have no layout defaults, so the list only decides whether the name is known.
  for (const auto& n : objects_.images) known |= (n == name);
  if (objects_.strict && !known) Missing(objects_, "imagem", name);
  auto image = std::make_unique<TnpqImage>();
  image->name_ = name;
  image->sink_ = sink_;
  return *images_.emplace(name, std::move(image)).first->second;
}

// The kind argument is ignored, and the caption is only stored.
void TnrwReport::MsgConfigurar(const std::string& caption, int) { message_caption_ = caption; }

// Only the text reaches the sink, and the kind is ignored.
void TnrwReport::MsgMensagem(int, const std::string& text) {
  if (sink_) sink_->Message(text);
}

}  // namespace host
