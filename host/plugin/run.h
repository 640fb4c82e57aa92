// One run of a report, from parameter texts to an output file.
//
// The run loads the plug-in, checks the parameter texts against its
// definitions, loads its layout, opens the database in one read-only snapshot,
// runs the form's life cycle on a configuration instance of the report class
// (host/plugin/form.h), which also tells its striped sections,
// publishes the host's hand-over values, calls Imprimir and writes the events
// to a trace; for a document it then renders the trace. The output replaces
// what the path held only when the run succeeds (see render/output_file.h);
// a failed, stopped or killed run leaves the old file as it was.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/plugin/form.h"
#include "host/report/events.h"

namespace host {

enum class RunFormat { Trace, Pdf, Html, Text, Xlsx, Csv };

struct RunRequest {
  std::string report;         // a deliverable's name or a plug-in path
  std::string database;       // file path (embedded) or host:/path
  std::vector<std::pair<std::string, std::string>> params;  // form texts
  std::vector<std::pair<std::string, std::string>> values;  // published before the run
  // Data sets handed over: parameter name → CSV file (host/data/csv.h). The
  // parameter receives the data set's handle (TnrwReport::HandOverDataSet).
  std::vector<std::pair<std::string, std::string>> datasets;
  RunFormat format = RunFormat::Trace;
  std::string output;         // "" writes a trace or text to standard output
  std::string plugin_folder;  // "" for DefaultPluginFolder()
  std::string layout;         // "" for the layout beside the plug-in
  EventSink* observer = nullptr;  // sees every event too (progress bar, tests)
  ParamChecks param_checks = ParamChecks::Full;  // NamesOnly: texts as typed (report tests)
};

struct RunResult {
  // Refused: the form refused the parameters before the run (unknown name,
  // malformed or missing value).
  enum class Status { Done, ReportError, HostFailure, Refused } status = Status::Done;
  std::string message;  // the report's message or the host's
  std::string param;    // the parameter of an EnParam
  int pages = 0;
  int ExitCode() const {
    switch (status) {
      case Status::Done: return 0;
      case Status::ReportError: return 1;
      case Status::Refused: return 2;
      case Status::HostFailure: return 3;
    }
    return 3;
  }
};

RunResult RunReport(const RunRequest& request);

// The demo database that rpthost uses when no --db is given.
std::string DefaultDemoDatabase();

}  // namespace host
