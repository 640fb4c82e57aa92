// What a run tells the user on standard error while it goes: a progress bar,
// drawn only when standard error is a terminal, and the form's notices.
#pragma once

#include "host/report/events.h"

namespace cli {

class ProgressBar : public host::NullSink {
 public:
  ProgressBar();
  ~ProgressBar() override;
  void Progress(int current, int total) override;
  void Form(const std::string& param, const std::string& message) override;

 private:
  bool enabled_;
  int last_percent_ = -1;
};

}  // namespace cli
