// One run of a report, from parameter texts to an output file.
//
// The run loads the plug-in and its layout, opens the database in one
// read-only snapshot, lets a configuration instance of the report class see
// the form (AntesConfigurar, DepoisConfigurar) and tell its striped sections,
// publishes the host's hand-over values, calls Imprimir and writes the events
// to a trace; for a document it then renders the trace. Nothing is left at the
// output path when the run fails.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/report/events.h"

namespace host {

enum class RunFormat { Trace, Pdf, Html, Text };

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
};

struct RunResult {
  enum class Status { Done, ReportError, HostFailure } status = Status::Done;
  std::string message;  // the report's message or the host's
  std::string param;    // the parameter of an EnParam
  int pages = 0;
  int ExitCode() const { return status == Status::Done ? 0 : status == Status::ReportError ? 1 : 3; }
};

RunResult RunReport(const RunRequest& request);

// The demo database that rpthost uses when no --db is given.
std::string DefaultDemoDatabase();

}  // namespace host
