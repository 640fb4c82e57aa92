#include "host/plugin/run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/data/connection.h"
#include "host/data/services.h"
#include "host/layout/layout.h"
#include "host/plugin/form.h"
#include "host/plugin/plugin.h"
#include "host/render/render.h"
#include "host/render/trace.h"
#include "host/report/param_defs.h"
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

OutputFormat OutputFormatOf(RunFormat format) {
  return format == RunFormat::Pdf    ? OutputFormat::Pdf
         : format == RunFormat::Html ? OutputFormat::Html
                                     : OutputFormat::Text;
}

}  // namespace

std::string DefaultDemoDatabase() {
  if (const char* env = std::getenv("RPTHOST_DB"); env && *env) return env;
  return (fs::path(DefaultPluginFolder()) / "demo.fdb").string();
}

RunResult RunReport(const RunRequest& request) {
  RunResult result;
  std::string trace_path;
  bool trace_is_temp = false;
  std::vector<std::string> document_temps;
  try {
    std::string folder = request.plugin_folder.empty() ? DefaultPluginFolder() : request.plugin_folder;
    auto plugin = Plugin::Load(ResolvePlugin(request.report, folder));
    // The form's texts are checked before anything else is opened.
    std::optional<ParamDefinitions> definitions = LoadParamDefinitionsFor(plugin->path(), plugin->name());
    const ParamDefinitions* defs = definitions ? &*definitions : nullptr;
    std::vector<FormText> form_texts = CheckParams(defs, request.params, request.param_checks);

    std::string layout_path = request.layout;
    if (layout_path.empty()) layout_path = (fs::path(plugin->path()).parent_path() / (plugin->name() + ".toml")).string();
    std::unique_ptr<Layout> layout;
    if (fs::exists(layout_path))
      layout = std::make_unique<Layout>(Layout::Load(layout_path));
    else if (request.format != RunFormat::Trace || !request.also.empty())
      throw HostError("layout " + layout_path + ": arquivo não encontrado");

    std::string database = request.database.empty() ? DefaultDemoDatabase() : request.database;
    auto connection = Connection::Open(database);

    // Where the events go: the output itself for a trace, a temporary file for a document.
    std::unique_ptr<std::FILE, FileCloser> trace_file;
    std::FILE* trace_out = nullptr;
    if (request.format == RunFormat::Trace && request.output.empty()) {
      if (!request.also.empty()) throw HostError("documentos além do trace pedem o trace num arquivo");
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
      if (request.format != RunFormat::Trace || !request.also.empty()) {
        page_model = std::make_unique<LayoutPage>(*layout);
        report.SetPageModel(page_model.get());
      }
    }
    report.SetConnection(connection.get());

    const TnrwBaseDllClass* cls = plugin->ClassDll();
    if (!cls) throw HostError("plug-in " + plugin->path() + ": ClassDll não registrou classe de relatório");

    RenderOptions options;
    options.title = plugin->name();
    std::string error_message, error_param, refused_param;
    bool failed = false, host_failed = false, refused = false;
    {
      ScopedConnection scope(connection.get());
      try {
        // The form: built around the configuration hooks of an instance of its own.
        std::unique_ptr<TnrwBaseDll> form(cls->Create(&report));
        RunForm(*form, *report.GetParams(), defs, form_texts, *sink, request.param_checks);
        options.zebra_sections = form->CriarListaSectionsParaZebrar();
        options.colour_change_sections = form->CriarListaSectionsTrocaCor();
        form.reset();

        for (const auto& [key, text] : request.values) report.GetParams()->SetValues(key, text);
        report.SetPrinting(true);
        plugin->Imprimir(&report);
        report.SetPrinting(false);
      } catch (const FormRefusal& e) {
        failed = refused = true;
        error_message = e.what();
        refused_param = e.param();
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
      result.status = host_failed ? RunResult::Status::HostFailure
                      : refused   ? RunResult::Status::Refused
                                  : RunResult::Status::ReportError;
      result.message = error_message;
      result.param = refused ? refused_param : error_param;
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

    if (!failed) {
      // Every document is rendered beside its path, and renamed over it only once all are.
      std::vector<std::pair<RunFormat, std::string>> documents = request.also;
      if (request.format != RunFormat::Trace) documents.insert(documents.begin(), {request.format, request.output});
      for (const auto& [format, output] : documents) {
        document_temps.push_back(output.empty() ? TempBeside("", ".out.") : TempBeside(output, ".part."));
        RenderDocument(*layout, trace_path, OutputFormatOf(format), document_temps.back(), options);
      }
      for (size_t i = 0; i < documents.size(); ++i) {
        if (documents[i].second.empty()) {
          std::FILE* f = std::fopen(document_temps[i].c_str(), "rb");
          char buf[65536];
          size_t n;
          while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, n, stdout);
          if (f) std::fclose(f);
          fs::remove(document_temps[i]);
        } else {
          fs::rename(document_temps[i], documents[i].second);
        }
      }
      document_temps.clear();
      if (request.format == RunFormat::Trace && trace_is_temp) {
        fs::rename(trace_path, request.output);
        trace_is_temp = false;
      }
    }
  } catch (const FormRefusal& e) {
    result.status = RunResult::Status::Refused;
    result.message = e.what();
    result.param = e.param();
  } catch (const HostError& e) {
    result.status = RunResult::Status::HostFailure;
    result.message = e.what();
  } catch (const std::exception& e) {
    result.status = RunResult::Status::HostFailure;
    result.message = std::string("falha do anfitrião: ") + e.what();
  }
  std::error_code ec;
  if (trace_is_temp && !trace_path.empty()) fs::remove(trace_path, ec);
  for (const auto& temp : document_temps) fs::remove(temp, ec);
  return result;
}

}  // namespace host
