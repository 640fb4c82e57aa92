// A progress bar on standard error, drawn only when it is a terminal.
#pragma once

#include "host/report/events.h"

namespace cli {

class ProgressBar : public host::NullSink {
 public:
  ProgressBar();
  ~ProgressBar() override;
  void Progress(int current, int total) override;

 private:
  bool enabled_;
  int last_percent_ = -1;
};

}  // namespace cli
