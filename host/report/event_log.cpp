/*
 * Each event appends a record to data_ through the Put helpers, and Replay walks the same buffer
 * with a Cursor, reading the fields in the order they were written, so a layout change must touch
 * both sides. key_ids_ numbers the keys into keys_, which also holds each key's last text, and
 * images become indices into pictures_. Once End has run, every writing method returns at once.
 */
#include "host/report/event_log.h"

#include <cstring>

#include "host/runtime/exceptions.h"

namespace host {
namespace {

enum Kind : char { kValue = 'v', kPage = 'p', kSection = 's', kLabel = 'l', kShape = 'h', kImage = 'i' };

// Label fields present, as bits of the byte after the name.
constexpr char kHasCaption = 1, kHasVisible = 2, kIsVisible = 4, kHasLeft = 8;

class Cursor {
 public:
  explicit Cursor(const std::string& data) : at_(data.data()), end_(data.data() + data.size()) {}
  // Reads never check end_; they rely on data_ holding only whole records written by EventLog.
  bool done() const { return at_ == end_; }
  char Byte() { return *at_++; }
  int32_t Int() {
    int32_t v;
    std::memcpy(&v, at_, sizeof v);
    at_ += sizeof v;
    return v;
  }
  double Double() {
    double v;
    std::memcpy(&v, at_, sizeof v);
    at_ += sizeof v;
    return v;
  }
  // Seven bits per byte, low bits first, with the high bit set while more bytes follow: 300 is
  // stored as 0xAC 0x02.
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<unsigned char>(*at_++);
      v |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return v;
    }
  }
  std::string_view Text() {
    const size_t n = static_cast<size_t>(Varint());
    std::string_view text(at_, n);
    at_ += n;
    return text;
  }

 private:
  const char* at_;
  const char* end_;
};

}  // namespace

void EventLog::PutVarint(uint64_t value) {
  while (value >= 0x80) {
    data_.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  data_.push_back(static_cast<char>(value));
}

void EventLog::PutText(std::string_view text) {
  PutVarint(text.size());
  data_.append(text);
}

void EventLog::PutInt(int32_t value) { data_.append(reinterpret_cast<const char*>(&value), sizeof value); }

void EventLog::Value(const std::string& key, const std::string& text) {
  if (ended_) return;
  // A new key takes the next id, keys_.size(), so ids index keys_; a known key keeps its id.
  auto [it, added] = key_ids_.try_emplace(key, static_cast<uint32_t>(keys_.size()));
  if (added) {
    keys_.push_back({key, text});
  } else {
    // Publishing the text a key already holds changes nothing on paper.
    std::string& current = keys_[it->second].text;
    if (current == text) return;
    current = text;
  }
  PutKind(kValue);
  PutVarint(it->second);
  PutText(text);
}

void EventLog::Page(int number) {
  if (ended_) return;
  ++pages_;
  page_open_ = true;
  PutKind(kPage);
  PutInt(number);
}

void EventLog::Section(int number, int, By) {
  if (ended_) return;
  // page_open_ never turns off, so only a section ahead of every page adds a page.
  if (!page_open_) {
    ++pages_;  // a section before any page starts the first one
    page_open_ = true;
  }
  PutKind(kSection);
  PutInt(number);
}

void EventLog::Label(const std::string& name, const LabelChange& change) {
  if (ended_) return;
  PutKind(kLabel);
  PutText(name);
  char fields = 0;
  if (change.caption) fields |= kHasCaption;
  // The visible value rides in the flags byte: a caption with visible false gives fields 1 | 2 =
  // 3.
  if (change.visible) fields |= static_cast<char>(kHasVisible | (*change.visible ? kIsVisible : 0));
  if (change.left) fields |= kHasLeft;
  data_.push_back(fields);
  if (change.caption) PutText(*change.caption);
  if (change.left) data_.append(reinterpret_cast<const char*>(change.left), sizeof(double));
}

void EventLog::Shape(const std::string& name, bool visible) {
  if (ended_) return;
  PutKind(kShape);
  PutText(name);
  data_.push_back(visible ? 1 : 0);
}

void EventLog::Image(const std::string& name, const std::string& png) {
  if (ended_) return;
  size_t index = 0;
  while (index < pictures_.size() && pictures_[index] != png) ++index;  // a report shows a handful
  // A picture already seen reuses its index, so a logo drawn on every page is stored once.
  if (index == pictures_.size()) pictures_.push_back(png);
  PutKind(kImage);
  PutText(name);
  PutInt(static_cast<int32_t>(index));
}

// Later events are ignored, so pages() and pictures() keep their values from the end.
void EventLog::End() { ended_ = true; }

void EventLog::Replay(Visitor& visitor) const {
  Cursor in(data_);
  while (!in.done()) {
    switch (in.Byte()) {
      case kValue: {
        // Texts handed to the visitor are views into data_, valid only until the log is written
        // again.
        const std::string& key = keys_[static_cast<size_t>(in.Varint())].name;
        visitor.OnValue(key, in.Text());
        break;
      }
      case kPage: visitor.OnPage(in.Int()); break;
      case kSection: visitor.OnSection(in.Int()); break;
      case kLabel: {
        std::string_view name = in.Text();
        const char fields = in.Byte();
        std::string_view caption;
        // Fields absent from the record reach the visitor as null pointers.
        bool visible = (fields & kIsVisible) != 0;
        double left = 0;
        if (fields & kHasCaption) caption = in.Text();
        if (fields & kHasLeft) left = in.Double();
        visitor.OnLabel(name, (fields & kHasCaption) ? &caption : nullptr, (fields & kHasVisible) ? &visible : nullptr,
                        (fields & kHasLeft) ? &left : nullptr);
        break;
      }
      case kShape: {
        std::string_view name = in.Text();
        visitor.OnShape(name, in.Byte() != 0);
        break;
      }
      case kImage: {
        std::string_view name = in.Text();
        visitor.OnImage(name, static_cast<size_t>(in.Int()));
        break;
      }
    }
  }
}

}  // namespace host
