// rpthost: runs the report plug-ins from the command line.
//
//   rpthost list                       the deliverables and their versions
//   rpthost run REPORT [options]       one report to a trace, PDF, HTML or text
//   rpthost db init PATH               an empty database with the schema
//   rpthost demo [PATH] [--scale N]    the demo database (or a generated one)
//
// Exit codes: 0 done; 1 the report raised (its message on stderr); 2 usage;
// 3 the host failed (database, plug-in, layout, output), with a message that
// names what failed.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/progress.h"
#include "db/database.h"
#include "host/plugin/plugin.h"
#include "host/plugin/run.h"
#include "host/report/report.h"
#include "host/runtime/exceptions.h"

namespace {

namespace fs = std::filesystem;

std::pair<std::string, std::string> SplitAssignment(const std::string& text, const char* option) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    throw CLI::ValidationError(option, "espera NOME=TEXTO, recebeu '" + text + "'");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

int List(const std::string& folder) {
  for (const auto& path : host::ListPlugins(folder)) {
    try {
      auto plugin = host::Plugin::Load(path);
      const host::TnrwBaseDllClass* cls = plugin->ClassDll();
      std::string version = "(sem classe)";
      if (cls) {
        host::NullSink none;
        host::TnrwReport report(&none);
        std::unique_ptr<host::TnrwBaseDll> instance(cls->Create(&report));
        version = instance->Versao();
      }
      std::printf("%-36s %s\n", plugin->name().c_str(), version.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"rpthost: executa os relatórios do módulo de vendas"};
  app.require_subcommand(1);

  std::string plugin_folder;
  app.add_option("--plugins", plugin_folder, "pasta dos plug-ins (padrão: a pasta do rpthost)");

  auto* list = app.add_subcommand("list", "lista os relatórios e suas versões");

  auto* run = app.add_subcommand("run", "executa um relatório");
  std::string report, database, format = "pdf", output, layout;
  std::vector<std::string> params, values, datasets;
  run->add_option("report", report, "o relatório (RptInstallmentsDue) ou o caminho do plug-in")->required();
  run->add_option("--db", database, "banco de dados: caminho do arquivo (embutido) ou host:/caminho");
  run->add_option("-p,--param", params, "parâmetro como digitado no formulário: NOME=TEXTO");
  run->add_option("--value", values, "valor publicado antes da execução: CHAVE=TEXTO");
  run->add_option("--dataset", datasets,
                  "conjunto de dados entregue ao relatório: PARAMETRO=ARQUIVO.csv (o parâmetro recebe o número do conjunto)");
  run->add_option("--format", format, "trace, pdf, html ou txt")
      ->check(CLI::IsMember({"trace", "pdf", "html", "txt"}));
  run->add_option("-o,--output", output, "arquivo de saída (padrão: saída padrão para trace e txt)");
  run->add_option("--layout", layout, "layout a usar no lugar do que acompanha o plug-in");

  auto* db = app.add_subcommand("db", "banco de dados");
  db->require_subcommand(1);
  auto* init = db->add_subcommand("init", "cria um banco vazio com o esquema");
  std::string init_path;
  init->add_option("path", init_path, "arquivo do banco")->required();

  auto* demo = app.add_subcommand("demo", "cria o banco de demonstração");
  std::string demo_path;
  int scale = 0;
  unsigned seed = 1;
  demo->add_option("path", demo_path, "arquivo do banco (padrão: o banco de demonstração do rpthost)");
  demo->add_option("--scale", scale, "gera cerca de N mil parcelas em vez dos dados de demonstração")
      ->check(CLI::NonNegativeNumber);
  demo->add_option("--seed", seed, "semente do gerador");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  std::string folder = plugin_folder.empty() ? host::DefaultPluginFolder() : plugin_folder;
  try {
    if (*list) return List(folder);

    if (*init) {
      db::CreateDatabase(init_path);
      std::fprintf(stderr, "banco criado: %s\n", init_path.c_str());
      return 0;
    }

    if (*demo) {
      std::string path = demo_path.empty() ? host::DefaultDemoDatabase() : demo_path;
      if (scale > 0)
        db::CreateScaledDatabase(path, scale, seed);
      else
        db::CreateDemoDatabase(path);
      std::fprintf(stderr, "banco de demonstração criado: %s\n", path.c_str());
      return 0;
    }

    host::RunRequest request;
    request.report = report;
    request.database = database;
    request.plugin_folder = folder;
    request.output = output;
    request.layout = layout;
    request.format = format == "trace" ? host::RunFormat::Trace
                     : format == "pdf" ? host::RunFormat::Pdf
                     : format == "html" ? host::RunFormat::Html
                                        : host::RunFormat::Text;
    if (request.format == host::RunFormat::Pdf && output.empty()) {
      std::fprintf(stderr, "rpthost: um PDF precisa de -o ARQUIVO\n");
      return 2;
    }
    for (const auto& p : params) request.params.push_back(SplitAssignment(p, "--param"));
    for (const auto& v : values) request.values.push_back(SplitAssignment(v, "--value"));
    for (const auto& d : datasets) request.datasets.push_back(SplitAssignment(d, "--dataset"));
    cli::ProgressBar bar;
    request.observer = &bar;
    host::RunResult result = host::RunReport(request);
    if (result.status != host::RunResult::Status::Done) {
      if (!result.param.empty())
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
