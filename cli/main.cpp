// rpthost: runs the report plug-ins from the command line.
//
//   rpthost list                       the deliverables, their versions and what they print
//   rpthost params REPORT [--json]     the parameters a report asks for
//   rpthost run REPORT [options]       one report to a trace, PDF, HTML or text
//                                      (--db host/port:/path --user U --password-file F: on a server)
//   rpthost db init PATH [--force]     an empty database with the schema
//   rpthost demo [PATH] [--scale N]    the demo database (or a generated one);
//                                      an existing PATH needs --force
//   rpthost serve [--db DB] [--port N] the reports in a browser (web/server.h)
//
// Exit codes: 0 done; 1 the report raised (its message on stderr); 2 usage
// (the command line, or parameters the report's form refuses);
// 3 the host failed (database, plug-in, layout, output), with a message that
// names what failed.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/output_guard.h"
#include "cli/progress.h"
#include "db/database.h"
#include "host/data/server_login.h"
#include "host/plugin/plugin.h"
#include "host/plugin/run.h"
#include "host/report/param_defs.h"
#include "host/report/report.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "web/server.h"

namespace {

namespace fs = std::filesystem;

// Splits at the first '=', so the text may hold more '=' signs: "pModelo=a=b" gives ("pModelo",
// "a=b"). A missing '=' or an empty name ("=x") throws CLI::ValidationError, which main turns into
// exit code 2.
std::pair<std::string, std::string> SplitAssignment(const std::string& text, const char* option) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    throw CLI::ValidationError(option, "espera NOME=TEXTO, recebeu '" + text + "'");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

// Prints one line per plug-in in folder: its name, the version its class reports and the
// description from its parameter definitions. Each plug-in is handled in its own try, so one that
// fails to load or report puts its error on stderr and the listing goes on; the command still
// returns 0.
int List(const std::string& folder) {
  for (const auto& path : host::ListPlugins(folder)) {
    try {
      auto plugin = host::Plugin::Load(path);
      const host::TnrwBaseDllClass* cls = plugin->ClassDll();
      std::string version = "(sem classe)";
      // A plug-in without a class keeps the "(sem classe)" caption; otherwise a short-lived
      // instance is created on a report built over a NullSink, only to ask its Versao, and the
      // unique_ptr deletes it at the end of this block.
      if (cls) {
        host::NullSink none;
        host::TnrwReport report(&none);
        std::unique_ptr<host::TnrwBaseDll> instance(cls->Create(&report));
        version = instance->Versao();
      }
      auto definitions = host::LoadParamDefinitionsFor(plugin->path(), plugin->name());
      // A plug-in without a definitions file shows an empty description instead of failing the
      // listing.
      std::string description = definitions ? definitions->description() : "";
      std::printf("%-36s %-22s %s\n", plugin->name().c_str(), version.c_str(), description.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
  }
  return 0;
}

// Pads UTF-8 text to a width in characters (printf counts bytes).
std::string Pad(const std::string& text, size_t width) {
  // Utf8Length counts characters, so "parâmetro" (9 characters, 10 bytes) padded to 28 gets 19
  // spaces. Text already as wide or wider comes back unchanged, so a long caption pushes later
  // columns right instead of being cut.
  size_t chars = host::Utf8Length(text);
  return chars >= width ? text : text + std::string(width - chars, ' ');
}

// The kind as a person filling in the form calls it.
const char* KindCaption(host::ParamKind kind) {
  // The return after the switch covers a kind value outside the listed cases, which would
  // otherwise fall out of the switch with no value.
  switch (kind) {
    case host::ParamKind::Date: return "data";
    case host::ParamKind::Integer: return "inteiro";
    case host::ParamKind::Codes: return "códigos";
    case host::ParamKind::Text: return "texto";
    case host::ParamKind::Choice: return "opção";
    case host::ParamKind::YesNo: return "sim/não";
  }
  return "texto";
}

// Builds the "valores" column: choices joined as "value label" with ", ". A YesNo kind then
// replaces that text with its fixed pair, and a lookup replaces whatever came before, so a lookup
// wins over both; a plain parameter gives "".
std::string Values(const host::ParamDefinition& def) {
  std::string text;
  for (const auto& choice : def.choices) text += (text.empty() ? "" : ", ") + choice.value + " " + choice.label;
  if (def.kind == host::ParamKind::YesNo) text = "0 não, 1 sim";
  if (!def.lookup.empty()) text = "códigos de " + def.lookup;
  return text;
}

// Resolves a report name or path to a plug-in file and takes its stem as the report name.
// Definitions missing beside the plug-in count as a host failure (exit 3), not as usage.
int Params(const std::string& report, const std::string& folder, bool as_json) {
  std::string path = host::ResolvePlugin(report, folder);
  std::string name = fs::path(path).stem().string();
  auto definitions = host::LoadParamDefinitionsFor(path, name);
  if (!definitions) {
    std::fprintf(stderr, "rpthost: %s não declara seus parâmetros (falta %s.params.toml ao lado do plug-in)\n",
                 name.c_str(), name.c_str());
    return 3;
  }
  // The JSON lists every parameter, hidden ones included with their flag, and adds lookup and
  // choices only when present.
  if (as_json) {
    nlohmann::json out{{"report", name}, {"description", definitions->description()}, {"params", nlohmann::json::array()}};
    for (const auto& def : definitions->params()) {
      nlohmann::json p{{"name", def.name},        {"caption", def.caption}, {"kind", host::ParamKindName(def.kind)},
                       {"required", def.required}, {"default", def.default_text}, {"hidden", def.hidden}};
      if (!def.lookup.empty()) p["lookup"] = def.lookup;
      if (!def.choices.empty()) {
        p["choices"] = nlohmann::json::array();
        for (const auto& c : def.choices) p["choices"].push_back({{"value", c.value}, {"label", c.label}});
      }
      out["params"].push_back(std::move(p));
    }
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
  }
  std::printf("%s: %s\n\n", name.c_str(), definitions->description().c_str());
  // The header uses the same widths as the rows below so the columns line up; the last column is
  // left unpadded.
  std::printf("%s%s%s%s%s%s\n", Pad("parâmetro", 28).c_str(), Pad("descrição", 34).c_str(), Pad("tipo", 9).c_str(),
              Pad("obrig.", 7).c_str(), Pad("padrão", 12).c_str(), "valores");
  for (const auto& def : definitions->params()) {
    // Hidden parameters are left out of the table, though the JSON form keeps them.
    if (def.hidden) continue;
    std::printf("%s%s%s%s%s%s\n", Pad(def.name, 28).c_str(), Pad(def.caption, 34).c_str(),
                Pad(KindCaption(def.kind), 9).c_str(), Pad(def.required ? "sim" : "", 7).c_str(),
                Pad(def.default_text, 12).c_str(), Values(def).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"rpthost: executa os relatórios do módulo de vendas"};
  // Exactly one subcommand must be given; any other count fails parsing, which becomes exit 2
  // below.
  app.require_subcommand(1);

  std::string plugin_folder;
  app.add_option("--plugins", plugin_folder, "pasta dos plug-ins (padrão: a pasta do rpthost)");

  auto* list = app.add_subcommand("list", "lista os relatórios e suas versões");

  auto* params_cmd = app.add_subcommand("params", "mostra os parâmetros de um relatório");
  std::string params_report;
  bool params_json = false;
  params_cmd->add_option("report", params_report, "o relatório (RptInstallmentsDue)")->required();
  params_cmd->add_flag("--json", params_json, "em JSON, para programas");

  auto* run = app.add_subcommand("run", "executa um relatório");
  std::string report, database, format = "pdf", output, layout;
  std::vector<std::string> params, values, datasets;
  run->add_option("report", report, "o relatório (RptInstallmentsDue) ou o caminho do plug-in")->required();
  run->add_option("--db", database, "banco de dados: caminho do arquivo (embutido) ou host:/caminho");
  std::string server_user, password_file;
  run->add_option("--user", server_user, "usuário do servidor Firebird (padrão: ISC_USER)");
  run->add_option("--password-file", password_file, "arquivo cuja primeira linha é a senha (padrão: ISC_PASSWORD)")
      ->check(CLI::ExistingFile);
  run->add_option("-p,--param", params, "parâmetro como digitado no formulário: NOME=TEXTO");
  run->add_option("--value", values, "valor publicado antes da execução: CHAVE=TEXTO");
  run->add_option("--dataset", datasets,
                  "conjunto de dados entregue ao relatório: PARAMETRO=ARQUIVO.csv (o parâmetro recebe o número do conjunto)");
  run->add_option("--format", format, "trace, pdf, html, txt, xlsx ou csv")
      ->check(CLI::IsMember({"trace", "pdf", "html", "txt", "xlsx", "csv"}));
  run->add_option("-o,--output", output, "arquivo de saída (padrão: saída padrão para trace e txt)");
  run->add_option("--layout", layout, "layout a usar no lugar do que acompanha o plug-in");

  auto* db = app.add_subcommand("db", "banco de dados");
  db->require_subcommand(1);
  auto* init = db->add_subcommand("init", "cria um banco vazio com o esquema");
  std::string init_path;
  init->add_option("path", init_path, "arquivo do banco")->required();
  // init and demo both bind this flag; only one subcommand runs per call, so they never disagree.
  bool force = false;
  init->add_flag("--force", force, "substitui um arquivo que já exista");

  auto* demo = app.add_subcommand("demo", "cria o banco de demonstração");
  std::string demo_path;
  int scale = 0;
  unsigned seed = 1;
  demo->add_option("path", demo_path, "arquivo do banco (padrão: o banco de demonstração do rpthost)");
  demo->add_option("--scale", scale, "gera cerca de N mil parcelas em vez dos dados de demonstração")
      ->check(CLI::NonNegativeNumber);
  demo->add_option("--seed", seed, "semente do gerador");
  demo->add_flag("--force", force, "substitui um arquivo que já exista");

  auto* serve = app.add_subcommand("serve", "serve os relatórios a um navegador");
  web::ServeOptions serve_options;
  serve->add_option("--db", serve_options.database, "banco de dados: caminho do arquivo (embutido) ou host:/caminho");
  serve->add_option("--port", serve_options.port, "porta (0: qualquer porta livre)")->check(CLI::Range(0, 65535));
  serve->add_option("--bind", serve_options.address, "endereço em que escutar (padrão: 127.0.0.1, só esta máquina)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help or the parse error; a help request returns 0, and every other parse
    // error is mapped to 2, the usage code.
    return app.exit(e) == 0 ? 0 : 2;
  }

  // The error_code keeps is_directory from throwing on an unreadable path; a failed check reads as
  // "not a directory" and exits 2.
  std::error_code missing;
  if (!plugin_folder.empty() && !fs::is_directory(plugin_folder, missing)) {
    std::fprintf(stderr, "rpthost: --plugins: a pasta %s não existe\n", plugin_folder.c_str());
    return 2;
  }
  // The folder is resolved once here and passed to every subcommand that uses plug-ins.
  std::string folder = plugin_folder.empty() ? host::DefaultPluginFolder() : plugin_folder;
  try {
    // Subcommands are tested in turn; code below the demo block runs only when none of list,
    // params, serve, init or demo was given, which leaves run.
    if (*list) return List(folder);
    if (*params_cmd) return Params(params_report, folder, params_json);
    if (*serve) {
      serve_options.plugin_folder = folder;
      return web::Serve(serve_options);
    }

    if (*init) {
      // For init an existing file is replaced only with --force, unlike demo's default database
      // below.
      if (std::string refusal = cli::DatabaseConflict(init_path, force); !refusal.empty()) {
        std::fprintf(stderr, "rpthost: %s\n", refusal.c_str());
        return 2;
      }
      db::CreateDatabase(init_path);
      std::fprintf(stderr, "banco criado: %s\n", init_path.c_str());
      return 0;
    }

    if (*demo) {
      std::string path = demo_path.empty() ? host::DefaultDemoDatabase() : demo_path;
      // The default demo database is rpthost's own, remade at will; a file the
      // user names may hold their data.
      if (std::string refusal = cli::DatabaseConflict(path, force || demo_path.empty()); !refusal.empty()) {
        std::fprintf(stderr, "rpthost: %s\n", refusal.c_str());
        return 2;
      }
      // A scale of 0, the default and the only value under 1 that NonNegativeNumber lets through,
      // gives the fixed demo data; any positive N generates data seeded by --seed (1 unless
      // given).
      if (scale > 0)
        db::CreateScaledDatabase(path, scale, seed);
      else
        db::CreateDemoDatabase(path);
      std::fprintf(stderr, "banco de demonstração criado: %s\n", path.c_str());
      return 0;
    }

    // A login is set only when a user or a password file was given; with only --user, an empty
    // password text is passed.
    if (!server_user.empty() || !password_file.empty())
      host::SetServerLogin({server_user, password_file.empty() ? "" : host::ReadPasswordFile(password_file)});
    host::RunRequest request;
    request.report = report;
    request.database = database;
    request.plugin_folder = folder;
    request.output = output;
    request.layout = layout;
    // format was already checked against the six names, so the last branch is "txt".
    request.format = format == "trace" ? host::RunFormat::Trace
                     : format == "pdf"  ? host::RunFormat::Pdf
                     : format == "html" ? host::RunFormat::Html
                     : format == "xlsx" ? host::RunFormat::Xlsx
                     : format == "csv"  ? host::RunFormat::Csv
                                        : host::RunFormat::Text;
    // PDF and XLSX are refused without a named file; the other formats are not refused here.
    if ((request.format == host::RunFormat::Pdf || request.format == host::RunFormat::Xlsx) && output.empty()) {
      std::fprintf(stderr, "rpthost: --format %s precisa de -o ARQUIVO\n", format.c_str());
      return 2;
    }
    for (const auto& p : params) request.params.push_back(SplitAssignment(p, "--param"));
    for (const auto& v : values) {
      request.values.push_back(SplitAssignment(v, "--value"));
      // The key length is checked in bytes after splitting; a key over kMaxValueKey throws
      // ValidationError and exits 2 before the run starts.
      if (request.values.back().first.size() > host::TnpqPowerParam::kMaxValueKey)
        throw CLI::ValidationError("--value", "a chave tem mais de " +
                                                  std::to_string(host::TnpqPowerParam::kMaxValueKey) + " bytes");
    }
    // Runs before any report work, so a -o naming the run's database, layout, definitions or
    // plug-in is refused with exit 2 before a byte is written.
    if (std::string refusal = cli::OutputConflict(request); !refusal.empty()) {
      std::fprintf(stderr, "rpthost: %s\n", refusal.c_str());
      return 2;
    }
    for (const auto& d : datasets) request.datasets.push_back(SplitAssignment(d, "--dataset"));
    cli::ProgressBar bar;
    request.observer = &bar;
    // The bar observes the whole run and lives until main returns, when its destructor clears its
    // line.
    host::RunResult result = host::RunReport(request);
    // A refused run prints with the rpthost prefix; an error tied to a parameter is prefixed by
    // that parameter's name; others print the message alone. The exit code comes from the result
    // either way.
    if (result.status != host::RunResult::Status::Done) {
      if (result.status == host::RunResult::Status::Refused)
        std::fprintf(stderr, "rpthost: %s\n", result.message.c_str());
      else if (!result.param.empty())
        std::fprintf(stderr, "%s: %s\n", result.param.c_str(), result.message.c_str());
      else
        std::fprintf(stderr, "%s\n", result.message.c_str());
    }
    return result.ExitCode();
  } catch (const CLI::ValidationError& e) {
    std::fprintf(stderr, "rpthost: %s\n", e.what());
    return 2;
  } catch (const host::HostError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rpthost: %s\n", e.what());
    return 3;
  }
}
