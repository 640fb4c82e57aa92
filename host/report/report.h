// TnrwReport: the host's report object for one run.
//
// It holds the parameters and values, the layout objects a report may change
// (labels, shapes, images by name) and the page state. Printing a section goes
// through the paginator: the first band of every page is preceded by the page
// header (section 1), printed by the host, after which OnPrintSection(1) lets
// the report print its column headers. OnPrintSection is called for every
// section printed, the report's own included.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/report/events.h"
#include "host/report/object.h"
#include "host/report/params.h"

namespace host {

class Connection;
class Layout;
class TnClientDataSet;

// Page geometry as the paginator needs it. A trace has no page limit: pages
// end only where the report ends them, and every band fits.
class PageModel {
 public:
  virtual ~PageModel() = default;
  virtual bool Unlimited() const = 0;
  virtual double BodyHeight() const = 0;
  virtual double SectionHeight(int section) const = 0;  // HostError naming the section when the layout lacks it
};

class UnlimitedPage : public PageModel {
 public:
  bool Unlimited() const override { return true; }
  double BodyHeight() const override { return 0; }
  double SectionHeight(int) const override { return 0; }
};

using TBitmap = std::string;  // the bytes of a PNG image

class TnpqLabel {
 public:
  const std::string& Caption() const { return caption_; }
  bool Visible() const { return visible_; }
  double Left() const { return left_; }
  void SetCaption(const std::string& caption);
  void SetVisible(bool visible);
  void SetLeft(double left);

 private:
  friend class TnrwReport;
  std::string name_;
  std::string caption_;
  bool visible_ = true;
  double left_ = 0;
  EventSink* sink_ = nullptr;
};

class TnpqShape {
 public:
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

 private:
  friend class TnrwReport;
  std::string name_;
  bool visible_ = true;
  EventSink* sink_ = nullptr;
};

class TnpqImage {
 public:
  void SetImage(const TBitmap& png);
  const TBitmap& Image() const { return png_; }

 private:
  friend class TnrwReport;
  std::string name_;
  TBitmap png_;
  EventSink* sink_ = nullptr;
};

// What the report object knows of the layout's named objects.
struct LayoutObjects {
  struct LabelDefault {
    std::string caption;
    bool visible = true;
    double left = 0;
  };
  std::map<std::string, LabelDefault> labels;
  std::map<std::string, bool> shapes;  // name → visible
  std::vector<std::string> images;
  bool strict = false;  // names must exist (a layout was loaded)
  std::string source;   // the layout file, for messages
};

class TnpqPowerQuery : public TObject {};

class TnrwReport : public TnpqPowerQuery {
 public:
  explicit TnrwReport(EventSink* sink);
  ~TnrwReport() override;

  void SetSink(EventSink* sink);
  EventSink* sink() const { return sink_; }
  void SetPageModel(const PageModel* model) { model_ = model; }
  void SetLayoutObjects(LayoutObjects objects) { objects_ = std::move(objects); }
  void SetConnection(Connection* connection) { connection_ = connection; }
  Connection* connection() const { return connection_; }

  TnpqPowerParam* GetParams() { return &params_; }

  // Printing.
  void RepPrintSection(int section);
  void RepEndOfPage(bool end);
  void SetCSLIsPageEnd(bool end) { RepEndOfPage(end); }
  bool DelphiCanPrintSection(int section) const;
  bool DelphiCanPrintSection(const std::vector<int>& sections) const;
  void CSLShowProgress(int current, int total);
  int PageCount() const { return page_; }

  // Set by the host while Imprimir runs: instances created then are printing instances.
  bool Printing() const { return printing_; }
  void SetPrinting(bool printing) { printing_ = printing; }

  std::function<void(TObject* sender, int section)> OnPrintSection;

  // Layout objects; a name the layout lacks is a HostError.
  TnpqLabel& LabelByName(const std::string& name);
  TnpqShape& ShapeByName(const std::string& name);
  TnpqImage& ImageByName(const std::string& name);

  // Messages shown to the user.
  void MsgConfigurar(const std::string& caption, int kind);
  void MsgMensagem(int kind, const std::string& text);

  // The host's own data set (see TnrwBaseDll::HostDataSet).
  TnClientDataSet* HostDataSet() const { return host_dataset_.get(); }
  void SetHostDataSet(std::unique_ptr<TnClientDataSet> dataset);

  // Data sets the caller hands over to the report, kept for the whole run.
  // The caller writes a data set's handle (a decimal number, from 1) into the
  // report's parameter; the report asks for it by that number and never owns
  // it. An unknown handle gives null.
  int HandOverDataSet(std::unique_ptr<TnClientDataSet> dataset);
  TnClientDataSet* HandedOverDataSet(int handle) const;

 private:
  void Print(int section, EventSink::By by);
  void StartPage();
  double Height(int section) const;

  EventSink* sink_;
  TnpqPowerParam params_;
  const PageModel* model_;
  UnlimitedPage unlimited_;
  Connection* connection_ = nullptr;
  LayoutObjects objects_;
  std::map<std::string, std::unique_ptr<TnpqLabel>> labels_;
  std::map<std::string, std::unique_ptr<TnpqShape>> shapes_;
  std::map<std::string, std::unique_ptr<TnpqImage>> images_;
  std::unique_ptr<TnClientDataSet> host_dataset_;
  std::vector<std::unique_ptr<TnClientDataSet>> handed_over_;
  std::string message_caption_;

  bool printing_ = false;
  int page_ = 0;
  bool page_open_ = false;
  bool in_page_header_ = false;
  int bands_on_page_ = 0;  // the report's bands, the page header's not counted
  double used_ = 0;
};

}  // namespace host
