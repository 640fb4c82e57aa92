// Passes a run's events to another sink on a thread of its own.
//
// Writing a trace line for every published value costs a good part of a long
// run; on a second core it costs the run almost nothing. The run's thread
// copies each event into a batch, and a worker replays the batches, in order,
// into the target sink.
//
// - Events reach the target in the order they were sent, on the worker.
// - A batch is handed over once it holds enough bytes, and at Finish(); a
//   consumer reading the target's output as it grows sees it in bursts, so a
//   trace streamed to standard output does not use this.
// - Finish() waits until the target has had every event, then rethrows the
//   first exception the target threw (a failed write, say); events after such
//   a failure are dropped. The destructor finishes without rethrowing.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/report/events.h"

namespace host {

class BackgroundSink : public EventSink {
 public:
  explicit BackgroundSink(EventSink* target);
  ~BackgroundSink() override;
  BackgroundSink(const BackgroundSink&) = delete;
  BackgroundSink& operator=(const BackgroundSink&) = delete;

  void Finish();

  void Sql(const std::string& text, const std::vector<Variant>& params) override;
  void Value(const std::string& key, const std::string& text) override;
  void Page(int number) override;
  void Section(int number, int page, By by) override;
  void Progress(int current, int total) override;
  void Label(const std::string& name, const LabelChange& change) override;
  void Shape(const std::string& name, bool visible) override;
  void Image(const std::string& name, const std::string& png) override;
  void Message(const std::string& text) override;
  void Form(const std::string& param, const std::string& message) override;
  void Error(const std::string& message, const std::string& param) override;
  void End() override;

 private:
  // The frequent events are packed as bytes; the rare ones as calls.
  struct Batch {
    std::string bytes;
    std::vector<std::function<void(EventSink&)>> calls;
  };
  void Call(std::function<void(EventSink&)> call);
  void Packed();  // after each event: hands the batch over once it is full
  void HandOver();
  void Replay(const Batch& batch);
  void Work();

  EventSink* target_;
  Batch filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> queue_;
  std::vector<Batch> spare_;
  bool finishing_ = false, replaying_ = false;
  std::exception_ptr failure_;
  std::string key_, text_;  // the worker's, reused
  std::thread worker_;      // last: starts once the rest is built
};

}  // namespace host
