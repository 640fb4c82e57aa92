// The trace: a run's events as JSON Lines, one object a line, in order.
//   {"event":"sql","text":…,"params":[…]}   {"event":"value","key":…,"text":…}
//   {"event":"page","number":…}              {"event":"section","number":…,"page":…,"by":"report"|"host"}
//   {"event":"progress","current":…,"total":…}
//   {"event":"label","name":…,["caption":…,]["visible":…,]["left":…]}
//   {"event":"shape","name":…,"visible":…}   {"event":"image","name":…,"png":base64}
//   {"event":"message","text":…}             {"event":"form","param":…,"message":…}
//   last: {"event":"error","message":…,"param":…|null} or {"event":"end"}
// Dates in params are written "dd/mm/yyyy" (with " hh:nn:ss" when they have a time).
// Lines are written by hand, not through a JSON library: a run writes one per
// published value, and building a document object for each cost more than
// the run itself. The bytes are what the JSON library writes (compact,
// UTF-8 unescaped, faulty UTF-8 replaced by U+FFFD).
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>

#include "host/report/events.h"

namespace host {

class TraceWriter : public EventSink {
 public:
  // buffer 0 hands each line to out as it is made (a trace read as it grows);
  // otherwise lines are handed over in pieces of about that many bytes, and
  // at the end or error event and Flush().
  explicit TraceWriter(std::FILE* out, size_t buffer = 0) : out_(out), buffer_(buffer) {}
  void Flush();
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
  void Line(std::string& json);  // ends the line in json, handing it over when due
  std::FILE* out_;
  size_t buffer_;
  std::string line_;  // the lines not yet handed over; reused, so a line costs no allocation once warm
  std::unordered_map<std::string, std::string> value_openings_;  // key -> {"event":"value","key":…,"text":
};

// Passes every event to two sinks (the trace and the progress bar, say).
class TeeSink : public EventSink {
 public:
  TeeSink(EventSink* a, EventSink* b) : a_(a), b_(b) {}
  void Sql(const std::string& t, const std::vector<Variant>& p) override { a_->Sql(t, p); b_->Sql(t, p); }
  void Value(const std::string& k, const std::string& t) override { a_->Value(k, t); b_->Value(k, t); }
  void Page(int n) override { a_->Page(n); b_->Page(n); }
  void Section(int n, int p, By by) override { a_->Section(n, p, by); b_->Section(n, p, by); }
  void Progress(int c, int t) override { a_->Progress(c, t); b_->Progress(c, t); }
  void Label(const std::string& n, const LabelChange& c) override { a_->Label(n, c); b_->Label(n, c); }
  void Shape(const std::string& n, bool v) override { a_->Shape(n, v); b_->Shape(n, v); }
  void Image(const std::string& n, const std::string& png) override { a_->Image(n, png); b_->Image(n, png); }
  void Message(const std::string& t) override { a_->Message(t); b_->Message(t); }
  void Form(const std::string& p, const std::string& m) override { a_->Form(p, m); b_->Form(p, m); }
  void Error(const std::string& m, const std::string& p) override { a_->Error(m, p); b_->Error(m, p); }
  void End() override { a_->End(); b_->End(); }

 private:
  EventSink* a_;
  EventSink* b_;
};

// Reads a trace file into sink, up to its end event: what the trace holds of
// each event, as the writer wrote it. A malformed line is a HostError naming
// the file and the line.
void ReadTrace(const std::string& path, EventSink& sink);

std::string Base64Encode(const std::string& bytes);
std::string Base64Decode(const std::string& text);

}  // namespace host
