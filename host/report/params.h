// The parameter form and the value store of a report.
//
// Parameters are the texts a user typed in the form, looked up by name
// ignoring case. Values are the texts a report publishes under short keys for
// its layout; a value stays until it is published again. Editor controls model
// the form's editors: value, enabled, required; DoParamChange rules read and
// switch them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/report/object.h"
#include "host/runtime/datetime.h"

namespace host {

class EventSink;

struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class TnpqParamItem : public TObject {
 public:
  explicit TnpqParamItem(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const std::string& GetAsString() const { return text_; }
  int GetAsInteger() const;       // 0 for empty or invalid text
  TDateTime GetAsDate() const;    // 0 for empty or invalid text
  void SetText(std::string text) { text_ = std::move(text); }
  bool ShowInForm() const { return show_in_form_; }
  void SetShowInForm(bool show) { show_in_form_ = show; }

 private:
  std::string name_;
  std::string text_;
  bool show_in_form_ = true;
};

class TnFraControle : public TObject {
 public:
  explicit TnFraControle(TnpqParamItem* item) : item_(item) {}
  TnpqParamItem* Item() const { return item_; }
  std::string GetAsString() const { return item_->GetAsString(); }
  int GetAsInteger() const { return item_->GetAsInteger(); }
  void SetAsString(const std::string& text) { item_->SetText(text); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }
  void Clear() { item_->SetText(""); }

 private:
  TnpqParamItem* item_;
  bool enabled_ = true;
  bool required_ = false;
};

// A linked-lookup editor: the picker asks OnMontarFiltro for its filter text.
class TnFraCtrlNDLink : public TnFraControle {
 public:
  using TnFraControle::TnFraControle;
  std::function<void(TObject* sender, std::string& filter)> OnMontarFiltro;
};

class TnpqPowerParam : public TObject {
 public:
  explicit TnpqPowerParam(EventSink* sink) : sink_(sink) {}

  // Publishes text under key (at most kMaxValueKey bytes; HostError when longer).
  static constexpr size_t kMaxValueKey = 128;
  void SetValues(const std::string& key, const std::string& text);
  // The text last published under key; "" when never published.
  std::string GetValues(const std::string& key) const;

  // The parameter item of that name (created empty when the form lacks it).
  TnpqParamItem* Param(const std::string& name);
  bool HasParam(const std::string& name) const;
  void SetParamText(const std::string& name, const std::string& text);
  // Declares that a parameter's editor is a linked-lookup picker.
  void DeclareLookup(const std::string& name);

  TnFraControle* EdFindFieldControl(const std::string& name);
  // The editor of that name when the form rules have touched it; nullptr otherwise.
  const TnFraControle* FindEditor(const std::string& name) const;
  // The names of the editors the form rules have touched.
  std::vector<std::string> EditorNames() const;
  void EdEnabledField(const std::string& name, bool enabled = true);
  void EdRequiredField(const std::string& name, bool required = true);

  void SetSink(EventSink* sink) { sink_ = sink; }

 private:
  EventSink* sink_;
  std::map<std::string, std::unique_ptr<TnpqParamItem>, CaseInsensitiveLess> items_;
  std::map<std::string, std::unique_ptr<TnFraControle>, CaseInsensitiveLess> editors_;
  std::unordered_map<std::string, std::string> values_;  // looked up on every published value
};

}  // namespace host
