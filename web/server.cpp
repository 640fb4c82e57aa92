/*
 * Serves the browser's page and a JSON API over an HTTP server. Reports come from a catalog of the
 * plug-in folder, read once when the server is built. Definitions and form rules are computed per
 * request from a freshly loaded plug-in. Runs go through the RunStore and their files are served
 * only by run id and format. Every request first passes a check on its Host name and, for POST,
 * its content type. Serve blocks SIGINT and SIGTERM before any thread exists. One thread then
 * waits for them and stops the listener, so Listen returns and destroying the server removes the
 * runs' files.
 */
#include "web/server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/data/connection.h"
#include "host/data/services.h"
#include "host/plugin/form.h"
#include "host/plugin/plugin.h"
#include "host/plugin/run.h"
#include "host/report/base_dll.h"
#include "host/report/param_defs.h"
#include "host/report/report.h"
#include "host/runtime/exceptions.h"
#include "web/assets.h"
#include "web/pickers.h"
#include "web/runs.h"

namespace web {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A report of the plug-in folder, as listed when the server started.
struct CatalogEntry {
  std::string path;
  std::string version;
  std::string description;
};

// Each plug-in of the folder is loaded in turn. One that throws is reported on standard error and
// left out, and the rest are still listed. The version comes from an instance made on a throwaway
// report with a null sink. A plug-in without a report class keeps "" as its version. Entries are
// keyed by the plug-in's name, and emplace keeps the first of two with the same name.
std::map<std::string, CatalogEntry> LoadCatalog(const std::string& folder) {
  std::map<std::string, CatalogEntry> catalog;
  for (const auto& path : host::ListPlugins(folder)) {
    try {
      auto plugin = host::Plugin::Load(path);
      CatalogEntry entry{plugin->path(), "", ""};
      if (const host::TnrwBaseDllClass* cls = plugin->ClassDll()) {
        host::NullSink none;
        host::TnrwReport report(&none);
        std::unique_ptr<host::TnrwBaseDll> instance(cls->Create(&report));
        entry.version = instance->Versao();
      }
      if (auto definitions = host::LoadParamDefinitionsFor(plugin->path(), plugin->name()))
        entry.description = definitions->description();
      catalog.emplace(plugin->name(), std::move(entry));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
  }
  return catalog;
}

void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void SendError(httplib::Response& res, int status, const std::string& message, const std::string& param = "") {
  json body{{"error", message}};
  // "param" appears only when a parameter is named, so the page can mark that field.
  if (!param.empty()) body["param"] = param;
  SendJson(res, status, body);
}

json DefinitionJson(const host::ParamDefinition& def) {
  json p{{"name", def.name},         {"caption", def.caption},     {"kind", host::ParamKindName(def.kind)},
         {"required", def.required}, {"default", def.default_text}, {"hidden", def.hidden}};
  // "lookup" and "picker" are sent only for a parameter with a lookup table. "picker" says whether
  // the table has a fixed query, and the page keeps a plain text field when it is false.
  if (!def.lookup.empty()) {
    p["lookup"] = def.lookup;
    p["picker"] = HasPicker(def.lookup);
  }
  if (!def.choices.empty()) {
    p["choices"] = json::array();
    for (const auto& c : def.choices) p["choices"].push_back({{"value", c.value}, {"label", c.label}});
  }
  return p;
}

// The texts of a request body's object: {"pModelo": "1", …}; nothing when it
// is not an object of texts.
std::optional<std::vector<std::pair<std::string, std::string>>> TextsOf(const json& object) {
  // One non-string value rejects the whole object. An empty object gives an empty list rather than
  // nothing.
  if (!object.is_object()) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& [name, text] : object.items()) {
    if (!text.is_string()) return std::nullopt;
    texts.emplace_back(name, text.get<std::string>());
  }
  return texts;
}

std::optional<json> ParseBody(const httplib::Request& req) {
  // The parse is done without exceptions: invalid JSON comes back discarded, and a valid
  // non-object is rejected too, both as nothing.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const char* StateName(const RunStatus& status) {
  switch (status.state) {
    case RunStatus::State::Running: return "running";
    case RunStatus::State::Done: return "done";
    // Falls through: a failed run is named by the host's result status.
    case RunStatus::State::Failed: break;
  }
  switch (status.result.status) {
    case host::RunResult::Status::Refused: return "refused";
    case host::RunResult::Status::ReportError: return "report-error";
    default: return "failed";
  }
}

struct DownloadKind {
  const char* extension;
  Download format;
  const char* content_type;
};
const DownloadKind kDownloads[] = {
    {"pdf", Download::Pdf, "application/pdf"},
    {"html", Download::Html, "text/html; charset=utf-8"},
    {"txt", Download::Text, "text/plain; charset=utf-8"},
};

// Requests that name another host, or post anything but JSON, come from
// another site's page (a rebound name, a cross-site form) and are turned away.
bool FromThisServer(const httplib::Request& req, const std::string& address) {
  std::string host = req.get_header_value("Host");
  size_t colon = host.rfind(':');
  // Only a port after the last colon is stripped. "localhost:8080" becomes "localhost", while in
  // "[::1]" the last colon has a "]" after it, so the name is left whole.
  if (colon != std::string::npos && host.find(']', colon) == std::string::npos) host.resize(colon);
  bool local_name = host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == address;
  if (!local_name && address != "0.0.0.0") return false;
  // A POST's Content-Type must begin with "application/json", so a plain form posted from another
  // page is refused.
  if (req.method == "POST" && req.get_header_value("Content-Type").rfind("application/json", 0) != 0) return false;
  return true;
}

class Server {
 public:
  // The members are built in declaration order, so database_ is set before runs_ receives it.
  explicit Server(const ServeOptions& options)
      : options_(options),
        database_(options.database.empty() ? host::DefaultDemoDatabase() : options.database),
        catalog_(LoadCatalog(options.plugin_folder)),
        runs_(database_, options.plugin_folder) {
    Route();
  }

  int Listen() {
    int port = options_.port;
    if (port == 0) {
      // With port 0 the library picks a free port, and that port is the one printed.
      port = http_.bind_to_any_port(options_.address);
    } else if (!http_.bind_to_port(options_.address, port)) {
      port = -1;
    }
    if (port < 0) {
      std::fprintf(stderr, "rpthost: não foi possível escutar em %s:%d\n", options_.address.c_str(), options_.port);
      // Exit status 3 when the address or port cannot be bound.
      return 3;
    }
    std::printf("rpthost: http://%s:%d/\n", options_.address.c_str(), port);
    std::fflush(stdout);
    // The signal thread is started only after a successful bind, just before the blocking listen.
    StopOnSignal();
    http_.listen_after_bind();
    return 0;
  }

 private:
  void Route() {
    // Runs before any route, so every endpoint, the static assets included, sits behind
    // FromThisServer.
    http_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      if (FromThisServer(req, options_.address)) return httplib::Server::HandlerResponse::Unhandled;
      SendError(res, 403, "pedido recusado: vem de outro site");
      return httplib::Server::HandlerResponse::Handled;
    });
    // Any exception a handler lets escape becomes a 500 with a JSON error message, "falha do
    // servidor" when it carries none.
    http_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
      std::string message = "falha do servidor";
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        message = e.what();
      } catch (...) {
      }
      SendError(res, 500, message);
    });

    // These handlers are registered only for the three paths the asset table lists, and each looks
    // up its own body by path.
    for (const char* path : {"/", "/app.js", "/style.css"}) {
      http_.Get(path, [](const httplib::Request& req, httplib::Response& res) {
        const Asset* asset = FindAsset(req.path);
        res.set_content(std::string(asset->body), std::string(asset->content_type).c_str());
      });
    }
    http_.Get("/api/reports", [this](const httplib::Request&, httplib::Response& res) { ListReports(res); });
    // The \w+ patterns let only word characters through as report and table names. The run routes
    // take only lowercase hex, the shape NewId produces.
    http_.Get(R"(/api/reports/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      Definitions(req.matches[1], res);
    });
    http_.Post(R"(/api/reports/(\w+)/form)", [this](const httplib::Request& req, httplib::Response& res) {
      Form(req.matches[1], req, res);
    });
    http_.Post(R"(/api/reports/(\w+)/runs)", [this](const httplib::Request& req, httplib::Response& res) {
      StartRun(req.matches[1], req, res);
    });
    http_.Get(R"(/api/pickers/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      Picker(req.matches[1], res);
    });
    http_.Get(R"(/api/runs/([0-9a-f]+))", [this](const httplib::Request& req, httplib::Response& res) {
      RunState(req.matches[1], res);
    });
    http_.Get(R"(/api/runs/([0-9a-f]+)/preview)", [this](const httplib::Request& req, httplib::Response& res) {
      RunFile(req.matches[1], "html", false, res);
    });
    http_.Get(R"(/api/runs/([0-9a-f]+)/download/(pdf|html|txt))",
              [this](const httplib::Request& req, httplib::Response& res) {
                RunFile(req.matches[1], req.matches[2], true, res);
              });
  }

  const CatalogEntry* Find(const std::string& name) const {
    auto found = catalog_.find(name);
    return found == catalog_.end() ? nullptr : &found->second;
  }

  void ListReports(httplib::Response& res) const {
    json reports = json::array();
    for (const auto& [name, entry] : catalog_)
      reports.push_back({{"name", name}, {"version", entry.version}, {"description", entry.description}});
    SendJson(res, 200, {{"reports", reports}});
  }

  void Definitions(const std::string& name, httplib::Response& res) const {
    const CatalogEntry* entry = Find(name);
    if (!entry) return SendError(res, 404, "relatório desconhecido: " + name);
    auto definitions = host::LoadParamDefinitionsFor(entry->path, name);
    json out{{"name", name}, {"version", entry->version}, {"params", json::array()}};
    // "declared" is false for a report without parameter definitions. The page then gets an empty
    // parameter list and no description.
    out["declared"] = definitions.has_value();
    if (definitions) {
      out["description"] = definitions->description();
      for (const auto& def : definitions->params()) out["params"].push_back(DefinitionJson(def));
    }
    SendJson(res, 200, out);
  }

  // The form's rules on a configuration instance of the report class, with
  // the texts the page holds and the parameter the person just changed.
  void Form(const std::string& name, const httplib::Request& req, httplib::Response& res) const {
    const CatalogEntry* entry = Find(name);
    if (!entry) return SendError(res, 404, "relatório desconhecido: " + name);
    auto body = ParseBody(req);
    // A missing "texts" counts as an empty object and a missing "changed" as "". Either one
    // present with the wrong type gives the 400 below.
    auto texts = body ? TextsOf(body->value("texts", json::object())) : std::nullopt;
    if (!texts || !body->value("changed", json("")).is_string())
      return SendError(res, 400, "esperado {\"texts\": {NOME: TEXTO}, \"changed\": NOME}");
    std::string changed = body->value("changed", "");

    // The plug-in is loaded again for each request rather than taken from the catalog, which keeps
    // only its path, version and description.
    auto plugin = host::Plugin::Load(entry->path);
    auto definitions = host::LoadParamDefinitionsFor(plugin->path(), plugin->name());
    if (!definitions) return SendJson(res, 200, {{"fields", json::array()}});
    // Every text the page sends, and the changed name when given, must name a defined parameter,
    // or the 400 names the unknown one.
    for (const auto& [param, text] : *texts) {
      if (!definitions->Find(param)) return SendError(res, 400, "parâmetro desconhecido '" + param + "'", param);
    }
    if (!changed.empty() && !definitions->Find(changed))
      return SendError(res, 400, "parâmetro desconhecido '" + changed + "'", changed);
    const host::TnrwBaseDllClass* cls = plugin->ClassDll();
    if (!cls) return SendError(res, 500, "plug-in " + plugin->path() + ": ClassDll não registrou classe de relatório");

    // The rules may read the database, as they do before a run.
    auto connection = host::Connection::Open(database_);
    host::ScopedConnection scope(connection.get());
    host::NullSink none;
    host::TnrwReport report(&none);
    report.SetConnection(connection.get());
    std::vector<host::FormField> fields;
    try {
      // The configuration instance is created and destroyed within this try, on the report that
      // holds this request's connection.
      std::unique_ptr<host::TnrwBaseDll> form(cls->Create(&report));
      fields = host::ApplyFormRules(*form, *report.GetParams(), *definitions, *texts, changed);
    } catch (const host::EnParam& e) {
      return SendError(res, 422, e.what(), e.ParamName());
    } catch (const host::Exception& e) {
      return SendError(res, 422, e.what());
    }
    json out = json::array();
    for (const auto& field : fields) {
      out.push_back({{"name", field.name},
                     {"text", field.text},
                     {"enabled", field.enabled},
                     {"required", field.required},
                     {"shown", field.shown}});
    }
    SendJson(res, 200, {{"fields", out}});
  }

  void Picker(const std::string& table, httplib::Response& res) const {
    auto entries = ReadPicker(database_, table);
    // An unknown table gets a 404 here. A database that cannot be read throws into the exception
    // handler instead and gets a 500.
    if (!entries) return SendError(res, 404, "sem seletor para " + table);
    json out = json::array();
    for (const auto& entry : *entries) out.push_back({{"code", entry.code}, {"name", entry.name}});
    SendJson(res, 200, {{"table", table}, {"entries", out}});
  }

  void StartRun(const std::string& name, const httplib::Request& req, httplib::Response& res) {
    if (!Find(name)) return SendError(res, 404, "relatório desconhecido: " + name);
    auto body = ParseBody(req);
    auto params = body ? TextsOf(body->value("params", json::object())) : std::nullopt;
    if (!params) return SendError(res, 400, "esperado {\"params\": {NOME: TEXTO}}");
    // The texts go to the run as sent. Only the report name is checked against the catalog here.
    auto id = runs_.Start(name, *params);
    // Start gives nothing only when kMaxRunning runs are unfinished.
    if (!id) return SendError(res, 503, "há relatórios demais em execução; tente de novo em instantes");
    SendJson(res, 202, {{"id", *id}});
  }

  void RunState(const std::string& id, httplib::Response& res) const {
    auto status = runs_.Status(id);
    if (!status) return SendError(res, 404, "execução desconhecida");
    json out{{"report", status->report},
             {"state", StateName(*status)},
             {"current", status->current},
             {"total", status->total}};
    // Message, parameter and page count are sent only once the run has ended, whether done or
    // failed.
    if (status->state != RunStatus::State::Running) {
      out["message"] = status->result.message;
      out["param"] = status->result.param;
      out["pages"] = status->result.pages;
    }
    // Links to the preview and the three downloads appear only for a Done run.
    if (status->state == RunStatus::State::Done) {
      out["preview"] = "/api/runs/" + id + "/preview";
      json downloads = json::object();
      for (const auto& kind : kDownloads) downloads[kind.extension] = "/api/runs/" + id + "/download/" + kind.extension;
      out["downloads"] = downloads;
    }
    SendJson(res, 200, out);
  }

  void RunFile(const std::string& id, const std::string& extension, bool attachment, httplib::Response& res) const {
    const DownloadKind* kind = nullptr;
    for (const auto& k : kDownloads) {
      // An extension outside kDownloads leaves kind null, and the request ends in the 404 below.
      if (extension == k.extension) kind = &k;
    }
    // The status supplies the report name for the download's file name, and File requires the run
    // to be Done.
    auto status = runs_.Status(id);
    auto path = kind && status ? runs_.File(id, kind->format) : std::nullopt;
    if (!path) return SendError(res, 404, "arquivo não disponível");
    res.set_content(ReadFile(*path), kind->content_type);
    // A report's page is shown as a document: no scripts, nothing fetched from elsewhere.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; img-src data:");
    res.set_header("X-Content-Type-Options", "nosniff");
    // The preview is served inline. Downloads are sent as attachments named after the report, for
    // example "Vendas.pdf".
    if (attachment)
      res.set_header("Content-Disposition", "attachment; filename=\"" + status->report + "." + kind->extension + "\"");
  }

  // SIGINT and SIGTERM stop the server, so that the runs' files are removed.
  void StopOnSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // sigwait works here only because Serve blocked both signals before any thread was created.
    // The thread is detached and captures this, and stop() makes listen_after_bind return.
    std::thread([this, signals]() {
      int signal = 0;
      sigwait(&signals, &signal);
      http_.stop();
    }).detach();
  }

  // Destroyed in reverse order: http_ goes first, then runs_, whose destructor joins the runs and
  // removes their files.
  ServeOptions options_;
  std::string database_;
  std::map<std::string, CatalogEntry> catalog_;
  RunStore runs_;
  httplib::Server http_;
};

}  // namespace

int Serve(const ServeOptions& options) {
  // Blocked in every thread, so that only the thread that waits for them sees them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the Server is built, so the HTTP worker threads and run threads inherit the
  // mask, and only sigwait receives the signals.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  Server server(options);
  return server.Listen();
}

}  // namespace web
