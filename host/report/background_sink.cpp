/*
 * The run's thread appends each event to filling_. Values, pages, sections and progress go in as a
 * tag byte and fixed fields; everything else goes in as a tag plus an index into the batch's
 * calls. Work, on worker_, pops batches under mutex_ and replays them into target_ with the lock
 * released, then clears each batch and parks it in spare_ for HandOver to reuse. queue_, spare_,
 * finishing_, replaying_ and failure_ are touched only under mutex_, and changed_ wakes both
 * threads whenever any of them moves.
 */
#include "host/report/background_sink.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace host {

namespace {

// A batch is handed over at this size; the run waits when this many are queued.
constexpr size_t kBatchBytes = 256 << 10;
// Counting the batch being filled and the one being replayed, this caps what the run holds back at
// about ten batches.
constexpr size_t kMostQueued = 8;

enum Tag : char { kValue, kPage, kSection, kProgress, kCall };

// Native byte order, no alignment: GetInt reads the bytes back in the same process through memcpy,
// so a field at any offset reads correctly.
void PutInt(std::string& bytes, int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }

void PutText(std::string& bytes, const std::string& text) {
  PutInt(bytes, static_cast<int32_t>(text.size()));
  bytes += text;
}

int32_t GetInt(const char*& p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

void GetText(const char*& p, std::string& text) {
  const size_t size = static_cast<size_t>(GetInt(p));
  text.assign(p, size);
  p += size;
}

}  // namespace

BackgroundSink::BackgroundSink(EventSink* target) : target_(target), worker_([this] { Work(); }) {}

// Pending events still reach the target, because Work returns only once finishing_ is set and the
// queue is empty, so join waits for every queued batch.
BackgroundSink::~BackgroundSink() {
  HandOver();
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
  }
  worker_.join();
}

void BackgroundSink::Finish() {
  HandOver();
  std::unique_lock lock(mutex_);
  // replaying_ covers the batch Work has already popped, which queue_ no longer shows.
  changed_.wait(lock, [&] { return queue_.empty() && !replaying_; });
  // exchange clears failure_, so a second Finish does not rethrow it again.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BackgroundSink::HandOver() {
  // An empty batch is never queued, so Finish or the destructor with nothing pending never waits
  // for queue room.
  if (filling_.bytes.empty()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.size() < kMostQueued; });
  queue_.push_back(std::move(filling_));
  filling_ = Batch();
  if (!spare_.empty()) {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  }
  changed_.notify_all();
}

void BackgroundSink::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return finishing_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Batch batch = std::move(queue_.front());
    queue_.pop_front();
    replaying_ = true;
    // Once a failure is stored, later batches are still popped and recycled, but never replayed.
    const bool failed = failure_ != nullptr;
    // Unlocked so the run's thread can keep queueing while the target works.
    lock.unlock();
    std::exception_ptr failure;
    if (!failed) {
      try {
        Replay(batch);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    batch.bytes.clear();
    batch.calls.clear();
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    spare_.push_back(std::move(batch));
    replaying_ = false;
    changed_.notify_all();
  }
}

void BackgroundSink::Replay(const Batch& batch) {
  const char* p = batch.bytes.data();
  const char* end = p + batch.bytes.size();
  while (p < end) {
    switch (*p++) {
      case kValue:
        GetText(p, key_);
        GetText(p, text_);
        target_->Value(key_, text_);
        break;
      case kPage:
        target_->Page(GetInt(p));
        break;
      case kSection: {
        // Read into locals because the evaluation order of call arguments is unspecified, and each
        // GetInt must take its field in the order it was written.
        int number = GetInt(p);
        int page = GetInt(p);
        target_->Section(number, page, static_cast<By>(GetInt(p)));
        break;
      }
      case kProgress: {
        int current = GetInt(p);
        target_->Progress(current, GetInt(p));
        break;
      }
      case kCall:
        // The index written by Call, so rare events stay in order with the packed ones around
        // them.
        batch.calls[static_cast<size_t>(GetInt(p))](*target_);
        break;
    }
  }
}

void BackgroundSink::Call(std::function<void(EventSink&)> call) {
  filling_.bytes += kCall;
  PutInt(filling_.bytes, static_cast<int32_t>(filling_.calls.size()));
  filling_.calls.push_back(std::move(call));
  Packed();
}

void BackgroundSink::Packed() {
  // Checked after the event is appended, so a batch can pass kBatchBytes by one event, such as a
  // long Value text.
  if (filling_.bytes.size() >= kBatchBytes) HandOver();
}

void BackgroundSink::Value(const std::string& key, const std::string& text) {
  filling_.bytes += kValue;
  PutText(filling_.bytes, key);
  PutText(filling_.bytes, text);
  Packed();
}

void BackgroundSink::Page(int number) {
  filling_.bytes += kPage;
  PutInt(filling_.bytes, number);
  Packed();
}

void BackgroundSink::Section(int number, int page, By by) {
  filling_.bytes += kSection;
  PutInt(filling_.bytes, number);
  PutInt(filling_.bytes, page);
  PutInt(filling_.bytes, static_cast<int32_t>(by));
  Packed();
}

void BackgroundSink::Progress(int current, int total) {
  filling_.bytes += kProgress;
  PutInt(filling_.bytes, current);
  PutInt(filling_.bytes, total);
  Packed();
}

void BackgroundSink::Sql(const std::string& text, const std::vector<Variant>& params) {
  Call([text, params](EventSink& s) { s.Sql(text, params); });
}

void BackgroundSink::Label(const std::string& name, const LabelChange& change) {
  // LabelChange carries pointers to the caller's values, which need not outlive this call, so each
  // present field is copied and the replayed change points into the lambda's own copies.
  std::optional<std::string> caption;
  std::optional<bool> visible;
  std::optional<double> left;
  if (change.caption) caption = *change.caption;
  if (change.visible) visible = *change.visible;
  if (change.left) left = *change.left;
  Call([name, caption, visible, left](EventSink& s) {
    LabelChange kept;
    if (caption) kept.caption = &*caption;
    if (visible) kept.visible = &*visible;
    if (left) kept.left = &*left;
    s.Label(name, kept);
  });
}

void BackgroundSink::Shape(const std::string& name, bool visible) {
  Call([name, visible](EventSink& s) { s.Shape(name, visible); });
}

void BackgroundSink::Image(const std::string& name, const std::string& png) {
  Call([name, png](EventSink& s) { s.Image(name, png); });
}

void BackgroundSink::Message(const std::string& text) {
  Call([text](EventSink& s) { s.Message(text); });
}

void BackgroundSink::Form(const std::string& param, const std::string& message) {
  Call([param, message](EventSink& s) { s.Form(param, message); });
}

void BackgroundSink::Error(const std::string& message, const std::string& param) {
  Call([message, param](EventSink& s) { s.Error(message, param); });
}

void BackgroundSink::End() {
  Call([](EventSink& s) { s.End(); });
}

}  // namespace host
