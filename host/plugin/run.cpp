#include "host/plugin/run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/data/connection.h"
#include "host/data/csv.h"
#include "host/data/services.h"
#include "host/layout/layout.h"
#include "host/plugin/plugin.h"
#include "host/render/render.h"
#include "host/render/trace.h"
#include "host/runtime/exceptions.h"

namespace host {

namespace fs = std::filesystem;

namespace {

class LayoutPage : public PageModel {
 public:
  explicit LayoutPage(const Layout& layout) : layout_(layout) {}
  bool Unlimited() const override { return false; }
  double BodyHeight() const override { return layout_.BodyHeight(); }
  // A layout without a page header (a document that draws its own) prints none.
  double SectionHeight(int section) const override {
    return section == 1 && !layout_.HasSection(1) ? 0 : layout_.SectionHeight(section);
  }

 private:
  const Layout& layout_;
};

LayoutObjects ObjectsOf(const Layout& layout) {
  LayoutObjects objects;
  objects.strict = true;
  objects.source = layout.path();
  auto collect = [&](const Band& band) {
    for (const auto& item : band.items) {
      switch (item.kind) {
        case ItemKind::Label: objects.labels[item.name] = {item.text, item.visible, item.x}; break;
        case ItemKind::Shape: objects.shapes[item.name] = item.visible; break;
        case ItemKind::Image: objects.images.push_back(item.name); break;
        default: break;
      }
    }
  };
  for (const auto& [number, band] : layout.Sections()) collect(band);
  collect(layout.Footer());
  return objects;
}

// A temporary file beside the output, renamed over it only when the run succeeds.
std::string TempBeside(const std::string& output, const char* suffix) {
  fs::path base = output.empty() ? fs::temp_directory_path() / "rpthost" : fs::path(output);
  return base.string() + suffix + std::to_string(getpid());
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

std::string DefaultDemoDatabase() {
  if (const char* env = std::getenv("RPTHOST_DB"); env && *env) return env;
  return (fs::path(DefaultPluginFolder()) / "demo.fdb").string();
}

RunResult RunReport(const RunRequest& request) {
  RunResult result;
  std::string trace_path;
  bool trace_is_temp = false;
  std::string document_temp;
  try {
    std::string folder = request.plugin_folder.empty() ? DefaultPluginFolder() : request.plugin_folder;
    auto plugin = Plugin::Load(ResolvePlugin(request.report, folder));

    std::string layout_path = request.layout;
    if (layout_path.empty()) layout_path = (fs::path(plugin->path()).parent_path() / (plugin->name() + ".toml")).string();
    std::unique_ptr<Layout> layout;
    if (fs::exists(layout_path))
      layout = std::make_unique<Layout>(Layout::Load(layout_path));
    else if (request.format != RunFormat::Trace)
      throw HostError("layout " + layout_path + ": arquivo não encontrado");

    std::string database = request.database.empty() ? DefaultDemoDatabase() : request.database;
    auto connection = Connection::Open(database);

    // Where the events go: the output itself for a trace, a temporary file for a document.
    std::unique_ptr<std::FILE, FileCloser> trace_file;
    std::FILE* trace_out = nullptr;
    if (request.format == RunFormat::Trace && request.output.empty()) {
      trace_out = stdout;
    } else {
      trace_path = TempBeside(request.output, ".trace.");
      trace_is_temp = true;
      trace_file.reset(std::fopen(trace_path.c_str(), "w"));
      if (!trace_file) throw HostError("não foi possível criar o arquivo " + trace_path);
      trace_out = trace_file.get();
    }
    TraceWriter writer(trace_out);
    NullSink none;
    TeeSink tee(&writer, request.observer ? request.observer : &none);
    EventSink* sink = &tee;
    connection->SetObserver([sink](const std::string& sql, const std::vector<Variant>& params) { sink->Sql(sql, params); });

    TnrwReport report(sink);
    std::unique_ptr<LayoutPage> page_model;
    if (layout) {
      report.SetLayoutObjects(ObjectsOf(*layout));
      if (request.format != RunFormat::Trace) {
        page_model = std::make_unique<LayoutPage>(*layout);
        report.SetPageModel(page_model.get());
      }
    }
    report.SetConnection(connection.get());
    for (const auto& [name, text] : request.params) report.GetParams()->SetParamText(name, text);
    for (const auto& [name, file] : request.datasets)
      report.GetParams()->SetParamText(name, std::to_string(report.HandOverDataSet(LoadCsvDataSet(file))));

    const TnrwBaseDllClass* cls = plugin->ClassDll();
    if (!cls) throw HostError("plug-in " + plugin->path() + ": ClassDll não registrou classe de relatório");

    RenderOptions options;
    options.title = plugin->name();
    std::string error_message, error_param;
    bool failed = false, host_failed = false;
    {
      ScopedConnection scope(connection.get());
      try {
        // The form: built around the configuration hooks of an instance of its own.
        std::unique_ptr<TnrwBaseDll> form(cls->Create(&report));
        form->AntesConfigurar(nullptr);
        form->DepoisConfigurar(nullptr);
        options.zebra_sections = form->CriarListaSectionsParaZebrar();
        options.colour_change_sections = form->CriarListaSectionsTrocaCor();
        form.reset();

        for (const auto& [key, text] : request.values) report.GetParams()->SetValues(key, text);
        report.SetPrinting(true);
        plugin->Imprimir(&report);
        report.SetPrinting(false);
      } catch (const EnParam& e) {
        failed = true;
        error_message = e.what();
        error_param = e.ParamName();
      } catch (const Exception& e) {
        failed = true;
        error_message = e.what();
      } catch (const HostError& e) {
        failed = host_failed = true;
        error_message = e.what();
      }
    }
    if (failed) {
      sink->Error(error_message, error_param);
      result.status = host_failed ? RunResult::Status::HostFailure : RunResult::Status::ReportError;
      result.message = error_message;
      result.param = error_param;
    } else {
      sink->End();
    }
    result.pages = report.PageCount();
    if (trace_file) {
      if (std::fflush(trace_file.get()) != 0) throw HostError("não foi possível gravar " + trace_path);
      trace_file.reset();
    } else {
      std::fflush(stdout);
    }

    if (request.format == RunFormat::Trace) {
      if (trace_is_temp && !failed) {
        fs::rename(trace_path, request.output);
        trace_is_temp = false;
      }
    } else if (!failed) {
      OutputFormat format = request.format == RunFormat::Pdf    ? OutputFormat::Pdf
                            : request.format == RunFormat::Html ? OutputFormat::Html
                                                                : OutputFormat::Text;
      if (request.output.empty()) {
        document_temp = TempBeside("", ".out.");
      } else {
        document_temp = TempBeside(request.output, ".part.");
      }
      RenderDocument(*layout, trace_path, format, document_temp, options);
      if (request.output.empty()) {
        std::FILE* f = std::fopen(document_temp.c_str(), "rb");
        char buf[65536];
        size_t n;
        while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, n, stdout);
        if (f) std::fclose(f);
        fs::remove(document_temp);
      } else {
        fs::rename(document_temp, request.output);
      }
      document_temp.clear();
    }
  } catch (const HostError& e) {
    result.status = RunResult::Status::HostFailure;
    result.message = e.what();
  } catch (const std::exception& e) {
    result.status = RunResult::Status::HostFailure;
    result.message = std::string("falha do anfitrião: ") + e.what();
  }
  std::error_code ec;
  if (trace_is_temp && !trace_path.empty()) fs::remove(trace_path, ec);
  if (!document_temp.empty()) fs::remove(document_temp, ec);
  return result;
}

}  // namespace host
