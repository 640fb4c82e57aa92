// The events of a run that show on paper, kept in memory for the documents
// made once the run has ended: published values, pages, sections, and the
// label, shape and picture changes, in the order they happened.
//
// A document needs the page count before its first page ("Página 1 de
// {pages}"), so it is drawn from the finished log, never while the run goes.
// Records are packed one after the other in a single buffer (a kind byte, then
// numbers and length-prefixed texts), and replaying reads it front to back.
// Reports publish every value of a row on every row, most of them unchanged
// (the sale of its tenth installment, the owner, the status): a value is kept
// only when its text changes, with its key as a number, so the log of a
// listing of 50 thousand installments holds about 2 MB instead of 33. Each
// distinct picture is kept once.
//
// Statements, progress, messages, form notes and errors do not show on paper
// and are not kept; End() marks the log complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/report/events.h"

namespace host {

class EventLog : public EventSink {
 public:
  void Sql(const std::string&, const std::vector<Variant>&) override {}
  void Value(const std::string& key, const std::string& text) override;
  void Page(int number) override;
  void Section(int number, int page, By by) override;
  void Progress(int, int) override {}
  void Label(const std::string& name, const LabelChange& change) override;
  void Shape(const std::string& name, bool visible) override;
  void Image(const std::string& name, const std::string& png) override;
  void Message(const std::string&) override {}
  void Error(const std::string&, const std::string&) override {}
  void End() override;

  // Pages the log opens: one per page event, and one for sections printed
  // before any page event.
  int pages() const { return pages_; }
  // Every distinct picture, in the order first seen.
  const std::vector<std::string>& pictures() const { return pictures_; }

  // What a reader of the log is handed, in order. Texts point into the log.
  class Visitor {
   public:
    virtual ~Visitor() = default;
    virtual void OnValue(std::string_view key, std::string_view text) = 0;
    virtual void OnPage(int number) = 0;
    virtual void OnSection(int number) = 0;
    virtual void OnLabel(std::string_view name, const std::string_view* caption, const bool* visible,
                         const double* left) = 0;
    virtual void OnShape(std::string_view name, bool visible) = 0;
    // picture: an index into pictures().
    virtual void OnImage(std::string_view name, size_t picture) = 0;
  };
  void Replay(Visitor& visitor) const;

 private:
  void PutKind(char kind) { data_.push_back(kind); }
  void PutVarint(uint64_t value);
  void PutText(std::string_view text);
  void PutInt(int32_t value);

  struct Key {
    std::string name;
    std::string text;  // the last text published under it
  };
  std::string data_;
  std::unordered_map<std::string, uint32_t> key_ids_;
  std::vector<Key> keys_;
  std::vector<std::string> pictures_;
  int pages_ = 0;
  bool page_open_ = false;
  bool ended_ = false;
};

}  // namespace host
