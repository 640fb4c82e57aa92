// The report harness: scratch databases made from the project's schema plus a
// fixture, and runs of the real plug-ins through the real host, returning the
// events a user's document is made of.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/plugin/run.h"

namespace testing_support {

// A database file for one test: the schema, then the fixture script; deleted
// when the object goes. The schema is built once per test program and copied.
class ScratchDatabase {
 public:
  explicit ScratchDatabase(const std::string& fixture_sql = "", bool with_demo = false);
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;
  const std::string& path() const { return path_; }
  // Runs more SQL on it (a fixture's variations).
  void Run(const std::string& sql) const;

 private:
  std::string path_;
};

// The demo database, built once per test program.
const std::string& DemoDatabase();

struct ReportRun {
  host::RunResult result;
  std::vector<nlohmann::json> events;
  bool output_written = false;  // the -o file exists after the run

  // The report's sections in print order (the host's page headers left out).
  std::vector<int> Sections() const;
  // Every section with its page, the host's included: "p1:1 p1:8 p1:9 …".
  std::string Pages() const;
  int PageCount() const;
  // The text last published under key.
  std::string Value(const std::string& key) const;
  // The values current when each printing of section n happened, for the keys asked.
  std::vector<std::map<std::string, std::string>> At(int section, const std::vector<std::string>& keys) const;
  std::vector<std::string> Statements() const;
  bool Ended() const;
};

using Params = std::vector<std::pair<std::string, std::string>>;

// The test suite's own plug-in (tests/plugins), by path.
inline const std::string kTestReport = std::string(TEST_PLUGIN_DIR) + "/RptTestReport.so";

// Runs the report and returns its events. The parameter texts reach the
// plug-in as given (no defaults, no value checks), so that tests see its own
// handling of any text; a name its definitions lack is still refused. With a document format the run
// paginates by the layout (and renders to a temporary file, then removed).
// datasets hands CSV files over as data sets (parameter name → file).
ReportRun RunTrace(const std::string& report, const std::string& database, const Params& params,
             const Params& values = {}, host::RunFormat format = host::RunFormat::Trace, const Params& datasets = {});

// Runs and renders to a file of the format; returns the result.
host::RunResult RunDocument(const std::string& report, const std::string& database, const Params& params,
                            host::RunFormat format, const std::string& output);

// Runs the report to a PDF and reads it back as a user would copy it:
// pdftotext -layout, pages separated by form feeds. The files are removed.
struct PdfRun {
  host::RunResult result;
  std::string text;
};
PdfRun RunPdfText(const std::string& report, const std::string& database, const Params& params);

// The whole of a file ("" when it cannot be read), and what a shell command
// prints on standard output (its exit status in *status when asked for).
std::string ReadFile(const std::string& path);
std::string Shell(const std::string& command, int* status = nullptr);

// The rows of a CSV as the spreadsheet export writes it (RFC 4180 with ";"
// separators: quoted fields may hold separators, quotes and line breaks).
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

// Runs the report to a CSV spreadsheet and reads it back (the file is
// removed): the header row first, then a row per exported band as printed,
// its first cell "" for a detail row, "grupo", "total" or "total geral".
struct CsvRun {
  host::RunResult result;
  std::vector<std::vector<std::string>> rows;
  // The first column headed caption; the header's size when none is.
  size_t Column(const std::string& caption) const;
  // The first cell of every row after the header, "." for a detail row,
  // joined by "|": "grupo|.|.|total|total geral".
  std::string Roles() const;
  // The rows after the header whose first cell is role ("" for detail rows).
  std::vector<std::vector<std::string>> RowsOf(const std::string& role) const;
  // The cells under the first column headed caption, in the rows of role.
  std::vector<std::string> Cells(const std::string& role, const std::string& caption) const;
  // The filled cells of every row of role, joined by blanks (a group's head).
  std::vector<std::string> Joined(const std::string& role) const;
  // The rows as lines of ";"-separated cells, for failure messages.
  std::string Text() const;
};
CsvRun RunCsv(const std::string& report, const std::string& database, const Params& params,
              const Params& datasets = {});

std::string TempPath(const std::string& suffix);

// A folder of the running test's own, named after it; removed when the test
// passes, kept to look into when it fails.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
