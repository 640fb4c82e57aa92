/*
 * Keeps the reports the browser started, each running on its own thread and writing into its own
 * folder under one temporary root. Start prunes old runs, refuses once kMaxRunning are unfinished,
 * and launches a thread. The thread runs the report with a progress sink and records the result
 * under the run's own mutex. Status and File read that record under the store mutex first, then
 * the run's. Current and total are atomics, so polling never waits on the run's lock. The
 * destructor joins every thread before deleting the root.
 */
#include "web/runs.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "host/report/events.h"
#include "host/runtime/exceptions.h"

namespace web {

namespace fs = std::filesystem;

struct RunStore::Run {
  std::string report;
  std::string dir;
  // Written by the run's thread through ProgressSink and read by Status without taking the run's
  // mutex.
  std::atomic<int> current{0}, total{0};
  mutable std::mutex mutex;  // guards what follows
  bool finished = false;
  host::RunResult result;
  std::chrono::steady_clock::time_point ended;
  std::thread thread;
};

namespace {

// Progress as the report tells it, read by the browser's polling.
class ProgressSink : public host::NullSink {
 public:
  ProgressSink(std::atomic<int>& current, std::atomic<int>& total) : current_(current), total_(total) {}
  void Progress(int current, int total) override {
    total_ = total;
    current_ = current;
  }

 private:
  std::atomic<int>& current_;
  std::atomic<int>& total_;
};

// Eight draws from the random device, each written as eight hex digits, low byte first, give a
// 64-character lowercase hex id. That matches the server's [0-9a-f]+ routes.
std::string NewId() {
  std::random_device random;
  static const char digits[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 8; ++i) {
    unsigned word = random();
    for (int j = 0; j < 4; ++j, word >>= 8) {
      id += digits[(word >> 4) & 0xf];
      id += digits[word & 0xf];
    }
  }
  return id;
}

}  // namespace

const char* FileNameOf(Download format) {
  switch (format) {
    case Download::Pdf: return "report.pdf";
    case Download::Html: return "report.html";
    case Download::Text: return "report.txt";
  }
  // Reached only for a value outside the three enumerators.
  return "report.txt";
}

RunStore::RunStore(std::string database, std::string plugin_folder)
    : database_(std::move(database)), plugin_folder_(std::move(plugin_folder)) {
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern string
  // becomes the root's real path.
  std::string pattern = (fs::temp_directory_path() / "rpthost-serve-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw host::HostError("não foi possível criar a pasta temporária " + pattern);
  root_ = pattern;
}

RunStore::~RunStore() {
  std::map<std::string, std::shared_ptr<Run>> runs;
  {
    std::lock_guard lock(mutex_);
    // The map is swapped out under the lock and the threads are joined after the lock is released.
    // A run's thread itself takes only its run's mutex.
    runs.swap(runs_);
  }
  for (auto& [id, run] : runs) {
    if (run->thread.joinable()) run->thread.join();
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::optional<std::string> RunStore::Start(const std::string& report,
                                           const std::vector<std::pair<std::string, std::string>>& params) {
  std::lock_guard lock(mutex_);
  // Pruning first frees slots in runs_ and removes old folders before finished runs are counted
  // out.
  Prune();
  int running = 0;
  for (const auto& [id, run] : runs_) {
    std::lock_guard run_lock(run->mutex);
    // A run counts as running until its thread sets finished. With kMaxRunning at 4, a fifth
    // concurrent start gets nothing back.
    running += run->finished ? 0 : 1;
  }
  if (running >= kMaxRunning) return std::nullopt;

  std::string id = NewId();
  auto run = std::make_shared<Run>();
  run->report = report;
  run->dir = (fs::path(root_) / id).string();
  fs::create_directory(run->dir);

  host::RunRequest request;
  request.report = report;
  request.database = database_;
  request.plugin_folder = plugin_folder_;
  request.params = params;
  request.format = host::RunFormat::Html;
  request.output = (fs::path(run->dir) / FileNameOf(Download::Html)).string();
  request.also = {{host::RunFormat::Pdf, (fs::path(run->dir) / FileNameOf(Download::Pdf)).string()},
                  {host::RunFormat::Text, (fs::path(run->dir) / FileNameOf(Download::Text)).string()}};
  // The lambda holds its own shared_ptr to the run, so the Run outlives its removal from runs_.
  // The request is copied and made mutable so the sink, which lives on this thread's stack for the
  // whole RunReport call, can be attached.
  run->thread = std::thread([run, request]() mutable {
    ProgressSink progress(run->current, run->total);
    request.observer = &progress;
    host::RunResult result = host::RunReport(request);
    // A run that did not finish as Done loses its folder before finished is set, so File never
    // finds a partial file.
    if (result.status != host::RunResult::Status::Done) {
      std::error_code ec;
      fs::remove_all(run->dir, ec);
    }
    std::lock_guard run_lock(run->mutex);
    run->result = std::move(result);
    run->finished = true;
    run->ended = std::chrono::steady_clock::now();
  });
  runs_.emplace(id, std::move(run));
  return id;
}

std::optional<RunStatus> RunStore::Status(const std::string& id) const {
  std::lock_guard lock(mutex_);
  auto found = runs_.find(id);
  if (found == runs_.end()) return std::nullopt;
  const Run& run = *found->second;
  RunStatus status;
  status.report = run.report;
  // The progress numbers are read with no run lock. The result is copied only once finished is set
  // under the lock.
  status.current = run.current;
  status.total = run.total;
  std::lock_guard run_lock(run.mutex);
  if (run.finished) {
    status.result = run.result;
    status.state = run.result.status == host::RunResult::Status::Done ? RunStatus::State::Done
                                                                     : RunStatus::State::Failed;
  }
  return status;
}

std::optional<std::string> RunStore::File(const std::string& id, Download format) const {
  std::lock_guard lock(mutex_);
  auto found = runs_.find(id);
  if (found == runs_.end()) return std::nullopt;
  const Run& run = *found->second;
  std::lock_guard run_lock(run.mutex);
  // A running or failed run gives nothing. A Done run gives nothing too for a format whose file is
  // absent from its folder.
  if (!run.finished || run.result.status != host::RunResult::Status::Done) return std::nullopt;
  fs::path path = fs::path(run.dir) / FileNameOf(format);
  if (!fs::exists(path)) return std::nullopt;
  return path.string();
}

void RunStore::Prune() {
  auto now = std::chrono::steady_clock::now();
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> finished;
  for (const auto& [id, run] : runs_) {
    std::lock_guard run_lock(run->mutex);
    if (run->finished) finished.emplace_back(run->ended, id);
  }
  // Pairs sort by end time first, so runs are removed oldest first.
  std::sort(finished.begin(), finished.end());
  size_t kept = finished.size();
  for (const auto& [ended, id] : finished) {
    // A run is kept only while fewer than kMaxKept are counted and it ended less than kKeptFor
    // ago. For example, 22 recent finished runs give kept 22, 21, 20 at the first three, which are
    // removed, then 19 < 20 keeps the rest, leaving 19.
    if (kept < kMaxKept && now - ended < kKeptFor) continue;
    auto run = runs_.at(id);
    // The thread has set finished under the run's lock, so this join waits at most for the lambda
    // to return.
    run->thread.join();
    std::error_code ec;
    fs::remove_all(run->dir, ec);
    runs_.erase(id);
    --kept;
  }
}

}  // namespace web
