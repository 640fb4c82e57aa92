// Rendering throughput and memory: a generated log of installment lines
// (10 and 100 thousand bands, 55 to a page) replayed into PDF and HTML.
// Counters: bands per second, and the process's peak resident memory after the
// run; the peak staying put from 10k to 100k bands shows that pages are written
// as they finish instead of piling up. Last, a real report's data phase and its
// whole run to PDF, for the share of each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "db/database.h"
#include "host/plugin/run.h"
#include "host/render/render.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLayout = fs::path(__FILE__).parent_path().parent_path() / "tests/host/data/installments_due.toml";

fs::path WorkDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("render_bench_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The log of `bands` detail bands, written once per size.
std::string Trace(int bands) {
  static std::map<int, std::string> made;
  auto it = made.find(bands);
  if (it != made.end()) return it->second;
  const std::string path = (WorkDir() / ("trace_" + std::to_string(bands) + ".jsonl")).string();
  std::ofstream out(path);
  out << R"({"event":"value","key":"pNomeEmpresa","text":"Imobiliária Aurora Ltda"})" << '\n'
      << R"({"event":"value","key":"pTituloRelatorio","text":"Parcelas a Receber Até 31/12/2024 - Modelo Analítico"})"
      << '\n';
  constexpr int kPerPage = 55;
  int page = 0;
  for (int i = 0; i < bands; ++i) {
    if (i % kPerPage == 0) {
      ++page;
      out << R"({"event":"page","number":)" << page << "}\n"
          << R"({"event":"section","number":1,"page":)" << page << R"(,"by":"host"})" << '\n'
          << R"({"event":"section","number":8,"page":)" << page << R"(,"by":"report"})" << '\n';
    }
    out << R"({"event":"value","key":"pCodigoVenda","text":")" << (1000 + i / 12) << "\"}\n"
        << R"({"event":"value","key":"pCodigoParcela","text":")" << (i % 12 + 1) << "\"}\n"
        << R"({"event":"value","key":"pDataVencimento","text":")" << (i % 28 + 1) << "/03/2024\"}\n"
        << R"({"event":"value","key":"pValorParcela","text":"R$)" << (i % 9000 + 100) << ",00\"}\n"
        << R"({"event":"value","key":"pSituacao","text":"Em aberto"})" << '\n'
        << R"({"event":"section","number":10,"page":)" << page << R"(,"by":"report"})" << '\n';
  }
  out << R"({"event":"end"})" << '\n';
  made.emplace(bands, path);
  return path;
}

void Render(benchmark::State& state, host::OutputFormat format, const char* ext) {
  const int bands = static_cast<int>(state.range(0));
  const host::Layout layout = host::Layout::Load(kLayout.string());
  const std::string trace = Trace(bands);
  const std::string out = (WorkDir() / (std::string("out.") + ext)).string();
  host::RenderOptions options;
  options.title = "Parcelas a Receber";
  options.zebra_sections = {10};
  for (auto _ : state) {
    host::RenderDocument(layout, trace, format, out, options);
  }
  state.counters["bands_per_second"] =
      benchmark::Counter(static_cast<double>(bands) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["output_mb"] = static_cast<double>(fs::file_size(out)) / (1024.0 * 1024.0);
}

void BM_RenderPdf(benchmark::State& state) { Render(state, host::OutputFormat::Pdf, "pdf"); }
void BM_RenderHtml(benchmark::State& state) { Render(state, host::OutputFormat::Html, "html"); }

BENCHMARK(BM_RenderPdf)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderHtml)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The data phase beside the rendering: the installments receivable report on a
// generated database (about 25 thousand installments, some 55 thousand bands),
// once to a trace only, once through to a PDF, and to the spreadsheets (whose
// peak memory stays that of the data phase: rows are written as they come).
void ReportRun(benchmark::State& state, host::RunFormat format, const char* ext) {
  static const std::string database = [] {
    std::string path = (WorkDir() / "scaled.fdb").string();
    db::CreateScaledDatabase(path, 25, 5);
    return path;
  }();
  host::RunRequest request;
  request.report = "RptInstallmentsDue";
  request.database = database;
  request.params = {{"pCodigoEscrit", "1"}, {"pDataFinal", "31/12/2027"}, {"pModelo", "1"}};
  request.format = format;
  request.output = (WorkDir() / (std::string("report.") + ext)).string();
  int bands = 0;
  for (auto _ : state) {
    host::RunResult result = host::RunReport(request);
    if (result.status != host::RunResult::Status::Done) state.SkipWithError(result.message.c_str());
    bands = 0;
    std::ifstream in(request.output);
    if (format == host::RunFormat::Trace)
      for (std::string line; std::getline(in, line);) bands += line.rfind(R"({"event":"section")", 0) == 0;
  }
  if (bands) state.counters["bands"] = bands;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
void BM_ReportDataPhase(benchmark::State& state) { ReportRun(state, host::RunFormat::Trace, "jsonl"); }
void BM_ReportToPdf(benchmark::State& state) { ReportRun(state, host::RunFormat::Pdf, "pdf"); }
void BM_ReportToXlsx(benchmark::State& state) { ReportRun(state, host::RunFormat::Xlsx, "xlsx"); }
void BM_ReportToCsv(benchmark::State& state) { ReportRun(state, host::RunFormat::Csv, "csv"); }
BENCHMARK(BM_ReportDataPhase)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToXlsx)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToCsv)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(WorkDir());
  return 0;
}
