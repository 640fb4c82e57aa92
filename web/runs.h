// The runs the browser started: each in a thread and on a database connection
// of its own, writing its HTML preview, PDF and text into a folder of its own
// under the server's temporary folder.
//
// A run is known by an id nobody can guess; its files are reached only
// through its id and a format, never by a path the browser sends. A run that
// fails keeps no folder. Finished runs are kept for a while for their
// downloads, then removed with their files, oldest first; everything goes
// when the store does.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/plugin/run.h"

namespace web {

enum class Download { Pdf, Html, Text };

struct RunStatus {
  std::string report;
  enum class State { Running, Done, Failed } state = State::Running;
  int current = 0;  // progress, as the report tells it
  int total = 0;
  host::RunResult result;  // when no longer running
};

class RunStore {
 public:
  // Runs read the database given, the plug-ins from folder.
  RunStore(std::string database, std::string plugin_folder);
  ~RunStore();  // waits for the runs still going, then removes every file
  RunStore(const RunStore&) = delete;
  RunStore& operator=(const RunStore&) = delete;

  // Starts a report (a name from the plug-in folder's list) with the form's
  // texts; the run's id, or nothing when too many runs are going already.
  std::optional<std::string> Start(const std::string& report,
                                   const std::vector<std::pair<std::string, std::string>>& params);

  std::optional<RunStatus> Status(const std::string& id) const;

  // The file of a finished run in that format, or nothing.
  std::optional<std::string> File(const std::string& id, Download format) const;

  static constexpr int kMaxRunning = 4;
  static constexpr size_t kMaxKept = 20;
  static constexpr std::chrono::minutes kKeptFor{60};

 private:
  struct Run;
  void Prune();  // under mutex_

  std::string database_;
  std::string plugin_folder_;
  std::string root_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Run>> runs_;
};

// The file name of a format inside a run's folder ("report.pdf").
const char* FileNameOf(Download format);

}  // namespace web
