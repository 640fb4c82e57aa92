#include "host/plugin/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <iterator>

namespace host {

namespace {

void Stop(int signal) {
  static const char message[] = "rpthost: execução interrompida\n";
  (void)!::write(STDERR_FILENO, message, sizeof message - 1);
  ::_exit(128 + signal);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal ignored when the program started (nohup, a background job) stays
// ignored: read before anything else can change it.
struct Inherited {
  bool ignored[sizeof kStopSignals / sizeof kStopSignals[0]] = {};
  Inherited() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      struct sigaction old {};
      ::sigaction(kStopSignals[i], nullptr, &old);
      ignored[i] = old.sa_handler == SIG_IGN;
    }
  }
};
const Inherited inherited;

}  // namespace

void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = Stop;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (!inherited.ignored[i]) ::sigaction(kStopSignals[i], &action, nullptr);
  }
}

}  // namespace host
