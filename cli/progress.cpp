/*
 * Draws a 40-column progress bar on stderr, only when stderr is a terminal, and redraws it only
 * when the whole percent changes. last_percent_ is -1 while no bar is on screen; Form and the
 * destructor erase a drawn bar before a message or at exit.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace cli {

ProgressBar::ProgressBar() : enabled_(isatty(STDERR_FILENO) != 0) {}

ProgressBar::~ProgressBar() {
  if (enabled_ && last_percent_ >= 0) std::fputs("\r\033[K", stderr);
}

void ProgressBar::Progress(int current, int total) {
  if (!enabled_ || total <= 0) return;
  // Example: 27 of 110 gives 24%, so 24 * 40 / 100 = 9 columns are filled.
  int percent = static_cast<int>(100.0 * current / total);
  if (percent > 100) percent = 100;
  if (percent == last_percent_) return;
  last_percent_ = percent;
  const int width = 40;
  int filled = percent * width / 100;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(width - filled), '.');
  std::fprintf(stderr, "\r[%s] %3d%% (%d/%d)", bar.c_str(), percent, current, total);
  std::fflush(stderr);
}

// Resetting last_percent_ makes the next Progress call redraw below the message even at an
// unchanged percent.
void ProgressBar::Form(const std::string&, const std::string& message) {
  if (enabled_ && last_percent_ >= 0) std::fputs("\r\033[K", stderr);
  last_percent_ = -1;
  std::fprintf(stderr, "rpthost: %s\n", message.c_str());
}

}  // namespace cli
