// What a run produces, as a stream of events: the statements it ran, the
// values it published, pages and sections, progress, changes to layout
// objects and messages. The trace writes them as JSON Lines; the renderers
// replay the trace.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/variant.h"

namespace host {

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Sql(const std::string& text, const std::vector<Variant>& params) = 0;
  virtual void Value(const std::string& key, const std::string& text) = 0;
  virtual void Page(int number) = 0;
  enum class By { Report, Host };
  virtual void Section(int number, int page, By by) = 0;
  virtual void Progress(int current, int total) = 0;
  // A label change carries only what changed.
  struct LabelChange {
    const std::string* caption = nullptr;
    const bool* visible = nullptr;
    const double* left = nullptr;
  };
  virtual void Label(const std::string& name, const LabelChange& change) = 0;
  virtual void Shape(const std::string& name, bool visible) = 0;
  virtual void Image(const std::string& name, const std::string& png) = 0;
  virtual void Message(const std::string& text) = 0;
  // The form changed what the user gave for a parameter (its rules disabled or
  // cleared it) before the run; sinks that do not show the form ignore it.
  virtual void Form(const std::string& param, const std::string& message) { (void)param, (void)message; }
  virtual void Error(const std::string& message, const std::string& param) = 0;
  virtual void End() = 0;
};

// An event sink that keeps nothing.
class NullSink : public EventSink {
 public:
  void Sql(const std::string&, const std::vector<Variant>&) override {}
  void Value(const std::string&, const std::string&) override {}
  void Page(int) override {}
  void Section(int, int, By) override {}
  void Progress(int, int) override {}
  void Label(const std::string&, const LabelChange&) override {}
  void Shape(const std::string&, bool) override {}
  void Image(const std::string&, const std::string&) override {}
  void Message(const std::string&) override {}
  void Error(const std::string&, const std::string&) override {}
  void End() override {}
};

}  // namespace host
