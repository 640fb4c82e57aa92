/*
 * Runs one report end to end and folds every outcome into a RunResult. RunReport loads the
 * plug-in, checks the form texts, loads the layout, prepares the output temporaries and opens the
 * database. It then wires the report's events to a trace writer, a spreadsheet export or an
 * in-memory log, with an observer teed in when one is given. The form and Imprimir run inside a
 * connection scope that records failures instead of throwing them, so the sink always receives an
 * End or an Error event. Afterwards the trace is flushed, documents are drawn from the recorded
 * log, and outputs are committed only when nothing failed.
 */
#include "host/plugin/run.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/data/connection.h"
#include "host/data/csv.h"
#include "host/data/services.h"
#include "host/layout/layout.h"
#include "host/plugin/form.h"
#include "host/plugin/plugin.h"
#include "host/plugin/stop_signals.h"
#include "host/render/output_file.h"
#include "host/render/render.h"
#include "host/render/table_export.h"
#include "host/render/trace.h"
#include "host/report/background_sink.h"
#include "host/report/param_defs.h"
#include "host/runtime/exceptions.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Gives pagination the page geometry, read from the referenced layout, which must outlive this
// object. Pages are never unlimited.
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

// Collects the named objects of every numbered section and then of the footer. Labels keep their
// text, visibility and x, shapes keep their visibility, and images keep only their name. Labels
// and shapes are assigned by name, so a later item with a repeated name overwrites an earlier one,
// while images are appended each time.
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

// Deleter that lets the trace file close on any exception path out of RunReport. A null handle is
// left alone.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// Only Pdf and Html map to renderers of their own. Every other run format, including any format
// listed in request.also, draws as text.
OutputFormat OutputFormatOf(RunFormat format) {
  return format == RunFormat::Pdf    ? OutputFormat::Pdf
         : format == RunFormat::Html ? OutputFormat::Html
                                     : OutputFormat::Text;
}

}  // namespace

std::string DefaultDemoDatabase() {
  // The environment value counts only when it is non-empty. Otherwise the demo file sits in the
  // default plug-in folder.
  if (const char* env = std::getenv("RPTHOST_DB"); env && *env) return env;
  return (fs::path(DefaultPluginFolder()) / "demo.fdb").string();
}

RunResult RunReport(const RunRequest& request) {
  RunResult result;
  try {
    std::string folder = request.plugin_folder.empty() ? DefaultPluginFolder() : request.plugin_folder;
    auto plugin = Plugin::Load(ResolvePlugin(request.report, folder));
    // The form's texts are checked before anything else is opened.
    std::optional<ParamDefinitions> definitions = LoadParamDefinitionsFor(plugin->path(), plugin->name());
    // Null when the plug-in has no definitions. The same pointer later reaches CheckParams, the
    // --dataset check and RunForm.
    const ParamDefinitions* defs = definitions ? &*definitions : nullptr;
    std::vector<FormText> form_texts = CheckParams(defs, request.params, request.param_checks);

    std::string layout_path = request.layout;
    // With no layout given, the layout sits beside the plug-in file under the plug-in's name: a
    // plug-in named sales gives sales.toml in that folder.
    if (layout_path.empty()) layout_path = (fs::path(plugin->path()).parent_path() / (plugin->name() + ".toml")).string();
    std::unique_ptr<Layout> layout;
    // Only a plain trace with no extra documents may run without a layout, because every later use
    // of *layout is on a path that needs one. A missing file is refused for all other runs.
    if (fs::exists(layout_path))
      layout = std::make_unique<Layout>(Layout::Load(layout_path));
    else if (request.format != RunFormat::Trace || !request.also.empty())
      throw HostError("layout " + layout_path + ": arquivo não encontrado");

    // A trace to standard output streams as it goes; every other output is
    // made in a temporary and replaces the old one only when the run succeeds.
    const bool streamed = request.format == RunFormat::Trace && request.output.empty();
    const bool table_format = request.format == RunFormat::Xlsx || request.format == RunFormat::Csv;
    std::unique_ptr<OutputFile> output;
    if (!streamed) output = std::make_unique<OutputFile>(request.output);
    // More documents of the same run (the browser's downloads), made from its events.
    if (!request.also.empty() && table_format)
      throw HostError("documentos além do principal não acompanham uma planilha");
    std::vector<std::unique_ptr<OutputFile>> more_outputs;
    // One temporary per extra document, kept in the order of request.also so the render loop below
    // can pair each with its format by index.
    for (const auto& [format, path] : request.also) more_outputs.push_back(std::make_unique<OutputFile>(path));

    std::string database = request.database.empty() ? DefaultDemoDatabase() : request.database;
    auto connection = Connection::Open(database);
    // Called after Open. As the header explains, the database client takes these signals when it
    // attaches, and this call takes them back so that a stopped run exits before any output is
    // committed.
    StopOnSignals();

    // Where the events go: the trace (to the output or standard output) as
    // they come, straight into the spreadsheet for a table, and into memory
    // for the documents drawn once the run has ended.
    const bool table = table_format;
    const bool traced = request.format == RunFormat::Trace;
    // Events are kept in memory whenever a document will be drawn. Pdf, Html or Text gives true, a
    // spreadsheet gives false, and a trace gives true only when it has extra documents.
    const bool documents = !table && (!traced || !request.also.empty());
    std::unique_ptr<std::FILE, FileCloser> trace_file;
    std::unique_ptr<TableExport> table_export;
    std::unique_ptr<TraceWriter> writer;
    std::unique_ptr<BackgroundSink> background;
    EventLog paper;
    if (table) {
      table_export = std::make_unique<TableExport>(
          *layout, request.format == RunFormat::Xlsx ? TableFormat::Xlsx : TableFormat::Csv, output->path());
    } else if (traced) {
      if (!streamed) {
        // The trace goes into the output's temporary path, not into the final file.
        trace_file.reset(std::fopen(output->path().c_str(), "w"));
        if (!trace_file)
          throw HostError("não foi possível criar " + output->shown_name() + ": " + std::string(std::strerror(errno)));
      }
      // A trace file takes a line per published value: it is made on a thread
      // of its own and written in large pieces. A trace on standard output goes
      // line by line to whoever reads it as the run goes.
      writer = std::make_unique<TraceWriter>(trace_file ? trace_file.get() : stdout, streamed ? 0 : 1 << 20);
      if (!streamed) background = std::make_unique<BackgroundSink>(writer.get());
    }
    // A tee only where two sinks want the events: a run sends one per value.
    NullSink none;
    // The primary sink is chosen in this order: the spreadsheet export, the trace's background
    // thread, then the trace writer itself. A Pdf run has none of them, so the in-memory log
    // becomes its sink below. A trace file with extra documents tees the background sink with the
    // log.
    EventSink* sink = table ? static_cast<EventSink*>(table_export.get())
                      : background ? static_cast<EventSink*>(background.get())
                      : writer     ? static_cast<EventSink*>(writer.get())
                                   : nullptr;
    TeeSink with_paper(sink, &paper);
    if (documents) sink = sink ? static_cast<EventSink*>(&with_paper) : &paper;
    if (!sink) sink = &none;
    TeeSink with_observer(sink, request.observer);
    // The observer wraps everything chosen above, so it gets the same events, SQL statements
    // included.
    if (request.observer) sink = &with_observer;
    connection->SetObserver([sink](const std::string& sql, const std::vector<Variant>& params) { sink->Sql(sql, params); });

    TnrwReport report(sink);
    std::unique_ptr<LayoutPage> page_model;
    if (layout) {
      report.SetLayoutObjects(ObjectsOf(*layout));
      // A page model is set only when documents will be drawn. A plain trace gets the layout's
      // objects but no page model.
      if (request.format != RunFormat::Trace || !request.also.empty()) {
        page_model = std::make_unique<LayoutPage>(*layout);
        report.SetPageModel(page_model.get());
      }
    }
    report.SetConnection(connection.get());
    // A data set handed over fills its parameter with its handle, as the form would.
    for (const auto& [name, file] : request.datasets) {
      // Under full checks with definitions present, a data set for an unknown parameter is
      // refused. Under NamesOnly, or with no definitions, any name is accepted.
      if (defs && request.param_checks == ParamChecks::Full && !defs->Find(name))
        throw FormRefusal("parâmetro desconhecido '" + name + "' em --dataset");
      std::string handle = std::to_string(report.HandOverDataSet(LoadCsvDataSet(file)));
      // The handle replaces the text of a form text whose name matches case-insensitively, or is
      // appended when none matches. For example, a data set named Clientes and a typed text named
      // clientes leave the name clientes holding the handle.
      auto same = [&](const FormText& t) { return strcasecmp(t.name.c_str(), name.c_str()) == 0; };
      auto found = std::find_if(form_texts.begin(), form_texts.end(), same);
      if (found != form_texts.end())
        *found = {found->name, handle, true};
      else
        form_texts.push_back({name, handle, true});
    }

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
      // A host failure outranks a refusal. A refusal also sets failed, so Refused wins over
      // ReportError.
      result.status = host_failed ? RunResult::Status::HostFailure
                      : refused   ? RunResult::Status::Refused
                                  : RunResult::Status::ReportError;
      result.message = error_message;
      // The parameter comes from the refusal or from an EnParam. Other failures leave it empty.
      result.param = refused ? refused_param : error_param;
    } else {
      sink->End();
    }
    // Pages are counted even for a failed run.
    result.pages = report.PageCount();
    const std::string trace_name = streamed ? "o rastro da execução" : output ? output->shown_name() : "";
    // The background thread must drain its queue into the writer before the file is flushed and
    // closed.
    if (background) background->Finish();
    if (trace_file) {
      // Released so that the deleter does not close the file a second time.
      std::FILE* f = trace_file.release();
      bool written = std::fflush(f) == 0 && !std::ferror(f);
      // errno is saved before fclose can overwrite it. A close error is reported only when the
      // flush succeeded, so the first failure's text is the one shown. A throw here becomes a
      // HostFailure in the outer catch, replacing any status set above, and nothing is committed.
      int error = errno;
      if (std::fclose(f) != 0 && written) {
        written = false;
        error = errno;
      }
      if (!written) throw HostError("não foi possível gravar " + trace_name + ": " + std::strerror(error));
    } else if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      throw HostError("não foi possível gravar a saída padrão: " + std::string(std::strerror(errno)));
    }

    // Nothing is drawn or finished after a failure, so the temporaries are never committed.
    if (!failed && table) {
      table_export->Finish();
    } else if (!failed && request.format != RunFormat::Trace) {
      options.output_name = output->shown_name();
      RenderDocument(*layout, paper, OutputFormatOf(request.format), output->path(), options);
    }
    for (size_t i = 0; !failed && i < more_outputs.size(); ++i) {
      options.output_name = more_outputs[i]->shown_name();
      // Every extra document is drawn from the same recorded log with its own format and the
      // shared options; only the shown name changes.
      RenderDocument(*layout, paper, OutputFormatOf(request.also[i].first), more_outputs[i]->path(), options);
    }
    // Every document replaces its file only once all of them are made.
    if (!failed && output) output->Commit();
    // Reached only after every render has succeeded. A throw from any render skips all commits.
    for (auto& more : more_outputs)
      if (!failed) more->Commit();
  } catch (const FormRefusal& e) {
    result.status = RunResult::Status::Refused;
    result.message = e.what();
    result.param = e.param();
  } catch (const HostError& e) {
    result.status = RunResult::Status::HostFailure;
    result.message = e.what();
  } catch (const std::exception& e) {
    result.status = RunResult::Status::HostFailure;
    // Any other standard exception is reported as a host failure, with a prefix marking it as the
    // host's.
    result.message = std::string("falha do anfitrião: ") + e.what();
  }
  return result;
}

}  // namespace host
