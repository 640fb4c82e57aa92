/*
 * Support for the host tests: temporary paths unique per process and call, per-test folders kept
 * when a test fails, and databases built once per test program and copied for scratch use. Runners
 * build a host::RunRequest, call host::RunReport and return parsed results. ReportRun answers
 * questions from the trace events copied during a run, in their order. CsvRun answers them from
 * rows whose first row holds the captions and whose first column holds each row's role. ParseCsv
 * reads the semicolon-separated, CRLF-ended text that the CSV runs produce.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "db/database.h"
#include "host/data/connection.h"
#include "host/render/trace.h"

namespace testing_support {

namespace fs = std::filesystem;
using nlohmann::json;

std::string TempPath(const std::string& suffix) {
  static std::atomic<int> counter{0};
  fs::path dir = fs::temp_directory_path() / "rpthost-tests";
  fs::create_directories(dir);
  // The process id separates test programs running at once, and the atomic counter separates calls
  // within one; pid 4123 asking for ".csv" the third time gets "4123-2.csv".
  return (dir / (std::to_string(getpid()) + "-" + std::to_string(counter++) + suffix)).string();
}

// The name takes the current test's name from gtest, so a TestFolder can only be built while a
// test is running.
TestFolder::TestFolder(const std::string& prefix)
    : path_(fs::temp_directory_path() / (prefix + "_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  fs::create_directories(path_);
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  // The folder is kept when the current test has failed so its files can be inspected; removal
  // errors are ignored.
  if (!::testing::Test::HasFailure()) fs::remove_all(path_, ignored);
}

namespace {
// Databases made once per test program, removed when it exits.
struct MadeOnce {
  std::string path;
  ~MadeOnce() {
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
  }
};

const std::string& TemplateDatabase() {
  static std::once_flag once;
  static MadeOnce made;
  // call_once builds the schema-only database a single time even when several threads ask for it
  // at once.
  std::call_once(once, [] {
    made.path = TempPath("-schema.fdb");
    db::CreateDatabase(made.path);
  });
  return made.path;
}
}  // namespace

const std::string& DemoDatabase() {
  static std::once_flag once;
  static MadeOnce made;
  // The demo database is built the same way, once per program, and is shared read-only by the
  // tests that name it.
  std::call_once(once, [] {
    made.path = TempPath("-demo.fdb");
    db::CreateDemoDatabase(made.path);
  });
  return made.path;
}

ScratchDatabase::ScratchDatabase(const std::string& fixture_sql, bool with_demo) {
  path_ = TempPath(".fdb");
  // Each scratch database is a fresh copy of the template or the demo database, so fixture SQL
  // written to it reaches no other test.
  fs::copy_file(with_demo ? DemoDatabase() : TemplateDatabase(), path_);
  if (!fixture_sql.empty()) Run(fixture_sql);
}

ScratchDatabase::~ScratchDatabase() {
  std::error_code ec;
  fs::remove(path_, ec);
}

void ScratchDatabase::Run(const std::string& sql) const {
  // Each Run opens its own read-write connection to the scratch copy.
  auto connection = host::Connection::Open(path_, host::Connection::Mode::ReadWrite);
  connection->RunScript(sql, "fixture");
}

// Only sections the report printed count here; Pages below also lists those the host printed.
std::vector<int> ReportRun::Sections() const {
  std::vector<int> out;
  for (const auto& e : events)
    if (e["event"] == "section" && e["by"] == "report") out.push_back(e["number"].get<int>());
  return out;
}

// Gives "page:section" pairs in order, for example "p1:1 p1:3 p2:2".
std::string ReportRun::Pages() const {
  std::string out;
  for (const auto& e : events) {
    if (e["event"] != "section") continue;
    if (!out.empty()) out += ' ';
    out += "p" + std::to_string(e["page"].get<int>()) + ":" + std::to_string(e["number"].get<int>());
  }
  return out;
}

// Takes the number of the last page event; it is 0 when no page was started.
int ReportRun::PageCount() const {
  int pages = 0;
  for (const auto& e : events)
    if (e["event"] == "page") pages = e["number"].get<int>();
  return pages;
}

// Keeps the last text set for the key; it is empty when the key was never set.
std::string ReportRun::Value(const std::string& key) const {
  std::string text;
  for (const auto& e : events)
    if (e["event"] == "value" && e["key"] == key) text = e["text"].get<std::string>();
  return text;
}

// Replays the value events and snapshots the requested keys at each print of `section`. Keys not
// yet set read as "", so a row printed before pTexto was given shows it empty.
std::vector<std::map<std::string, std::string>> ReportRun::At(int section, const std::vector<std::string>& keys) const {
  std::map<std::string, std::string> current;
  std::vector<std::map<std::string, std::string>> out;
  for (const auto& e : events) {
    if (e["event"] == "value") current[e["key"].get<std::string>()] = e["text"].get<std::string>();
    if (e["event"] == "section" && e["number"] == section) {
      std::map<std::string, std::string> row;
      for (const auto& k : keys) row[k] = current.count(k) ? current[k] : "";
      out.push_back(row);
    }
  }
  return out;
}

std::vector<std::string> ReportRun::Statements() const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e["event"] == "sql") out.push_back(e["text"].get<std::string>());
  return out;
}

// The run counts as ended only when the last event is the end event.
bool ReportRun::Ended() const { return !events.empty() && events.back()["event"] == "end"; }

ReportRun RunTrace(const std::string& report, const std::string& database, const Params& params, const Params& values,
             host::RunFormat format, const Params& datasets) {
  ReportRun run;
  host::RunRequest request;
  request.report = report;
  request.database = database;
  request.params = params;
  request.values = values;
  request.datasets = datasets;
  request.format = format;
  // The extension depends on the format; the file is removed below, after its existence is noted.
  request.output = TempPath(format == host::RunFormat::Trace ? ".jsonl" : ".out");
  request.plugin_folder = PLUGIN_DIR;
  // NamesOnly is passed to RunReport with every request in this file.
  request.param_checks = host::ParamChecks::NamesOnly;
  // The events are read from a copy the observer writes, so a failed run
  // (which leaves no output file) still shows what it did before failing.
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  {
    host::TraceWriter copy(memory);
    request.observer = &copy;
    run.result = host::RunReport(request);
  }
  std::fclose(memory);
  std::string text(buffer, size);
  std::free(buffer);
  size_t start = 0;
  // Each line is one JSON event. Empty lines are skipped, and a last line without a newline is
  // still parsed.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) run.events.push_back(json::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  // Whether the output exists is recorded before it is removed, so tests can check that a failed
  // run left no file.
  run.output_written = fs::exists(request.output);
  std::error_code ec;
  fs::remove(request.output, ec);
  return run;
}

host::RunResult RunDocument(const std::string& report, const std::string& database, const Params& params,
                            host::RunFormat format, const std::string& output) {
  host::RunRequest request;
  request.report = report;
  request.database = database;
  request.params = params;
  request.format = format;
  request.output = output;
  request.plugin_folder = PLUGIN_DIR;
  request.param_checks = host::ParamChecks::NamesOnly;
  return host::RunReport(request);
}

PdfRun RunPdfText(const std::string& report, const std::string& database, const Params& params) {
  PdfRun run;
  const std::string pdf = TempPath(".pdf"), txt = TempPath(".txt");
  run.result = RunDocument(report, database, params, host::RunFormat::Pdf, pdf);
  if (run.result.status == host::RunResult::Status::Done &&
      std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()) == 0) {
    std::ifstream in(txt);
    run.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ec;
  fs::remove(pdf, ec);
  fs::remove(txt, ec);
  return run;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only stdout is captured. `status` gets -1 when popen fails or the command did not exit normally,
// and the command's exit code otherwise.
std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int code = pclose(pipe);
  if (status) *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  return out;
}

// Quotes open and close quoted text, and a doubled quote inside it adds one quote. Semicolons end
// fields and CRLF ends rows, while a lone newline stays in the field. For example, `a;"b""c"`
// followed by CRLF gives {"a", "b\"c"}, and the empty row opened by the final CRLF is dropped.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      rows.back().push_back(field), field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.back().push_back(field), field.clear();
      rows.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

size_t CsvRun::Column(const std::string& caption) const {
  // With no rows, Column returns 0. A caption missing from the header gives the header's size,
  // which the callers treat as out of range.
  if (rows.empty()) return 0;
  return static_cast<size_t>(std::find(rows[0].begin(), rows[0].end(), caption) - rows[0].begin());
}

std::string CsvRun::Roles() const {
  std::string out;
  for (size_t r = 1; r < rows.size(); ++r) {
    // Detail rows, whose role cell is empty, show as "." between the roles, for example
    // "grupo|.|.|total".
    const std::string& role = rows[r].empty() || rows[r][0].empty() ? "." : rows[r][0];
    out += (out.empty() ? "" : "|") + role;
  }
  return out;
}

std::vector<std::vector<std::string>> CsvRun::RowsOf(const std::string& role) const {
  std::vector<std::vector<std::string>> out;
  for (size_t r = 1; r < rows.size(); ++r)
    if (!rows[r].empty() && rows[r][0] == role) out.push_back(rows[r]);
  return out;
}

std::vector<std::string> CsvRun::Cells(const std::string& role, const std::string& caption) const {
  std::vector<std::string> out;
  const size_t column = Column(caption);
  // A row too short for the column shows "<caption?>", so a missing head is visible in the test's
  // failure message.
  for (const auto& row : RowsOf(role)) out.push_back(column < row.size() ? row[column] : "<" + caption + "?>");
  return out;
}

std::vector<std::string> CsvRun::Joined(const std::string& role) const {
  std::vector<std::string> out;
  for (const auto& row : RowsOf(role)) {
    std::string text;
    // The role column and empty cells are skipped, and the rest are joined with single spaces.
    for (size_t c = 1; c < row.size(); ++c)
      if (!row[c].empty()) text += (text.empty() ? "" : " ") + row[c];
    out.push_back(text);
  }
  return out;
}

std::string CsvRun::Text() const {
  std::string out;
  for (const auto& row : rows) {
    // Rows are rejoined with semicolons and newlines without quoting, for comparing readable text.
    for (size_t c = 0; c < row.size(); ++c) out += (c ? ";" : "") + row[c];
    out += "\n";
  }
  return out;
}

CsvRun RunCsv(const std::string& report, const std::string& database, const Params& params, const Params& datasets) {
  CsvRun run;
  const std::string path = TempPath(".csv");
  host::RunRequest request;
  request.report = report;
  request.database = database;
  request.params = params;
  request.datasets = datasets;
  request.format = host::RunFormat::Csv;
  request.output = path;
  request.plugin_folder = PLUGIN_DIR;
  request.param_checks = host::ParamChecks::NamesOnly;
  run.result = host::RunReport(request);
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string bom = "\xEF\xBB\xBF";
  // Rows stay empty when the file does not start with the BOM, including when no file was written
  // and `text` is empty.
  if (text.rfind(bom, 0) == 0) run.rows = ParseCsv(text.substr(bom.size()));
  std::error_code ec;
  fs::remove(path, ec);
  return run;
}

}  // namespace testing_support
