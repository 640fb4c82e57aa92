/*
 * Holds a report's parameter items, form editors and published values. Parameters and editors live
 * in maps keyed ignoring case. Each editor points at the parameter item of the same name, and
 * asking for a parameter or an editor creates it empty when absent. A published value is stored
 * before it is forwarded to the sink, so a sink that reads back sees it.
 */
#include "host/report/params.h"

#include <strings.h>

#include "host/report/events.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"

namespace host {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// StrToIntDef and StrToDateDef give 0 when the trimmed text does not convert.
int TnpqParamItem::GetAsInteger() const { return StrToIntDef(Trim(text_), 0); }
TDateTime TnpqParamItem::GetAsDate() const { return StrToDateDef(Trim(text_), 0); }

// With a null item, the parameter name is left empty.
EnParam::EnParam(const TnpqParamItem* item, const std::string& message)
    : Exception(message), param_name_(item ? item->Name() : std::string()) {}

void TnpqPowerParam::SetValues(const std::string& key, const std::string& text) {
  // The length check comes first, so an oversized key is neither stored nor sent. The message
  // shows only its first 40 bytes.
  if (key.size() > kMaxValueKey)
    throw HostError("chave de valor com mais de " + std::to_string(kMaxValueKey) + " bytes: '" + key.substr(0, 40) + "...'");
  values_[key] = text;
  // Values are recorded even with no sink set.
  if (sink_) sink_->Value(key, text);
}

std::string TnpqPowerParam::GetValues(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

TnpqParamItem* TnpqPowerParam::Param(const std::string& name) {
  auto it = items_.find(name);
  // Items are created on demand and held through unique_ptr. Their addresses stay fixed, so the
  // pointers editors keep stay valid for the life of this object.
  if (it == items_.end()) it = items_.emplace(name, std::make_unique<TnpqParamItem>(name)).first;
  return it->second.get();
}

// Unlike Param, this creates nothing, so it tells whether a parameter exists without adding one.
bool TnpqPowerParam::HasParam(const std::string& name) const { return items_.count(name) != 0; }

void TnpqPowerParam::SetParamText(const std::string& name, const std::string& text) { Param(name)->SetText(text); }

void TnpqPowerParam::DeclareLookup(const std::string& name) {
  // Replaces any editor already under this name with a fresh one, whose enabled and required flags
  // return to their defaults.
  editors_[name] = std::make_unique<TnFraCtrlNDLink>(Param(name));
}

TnFraControle* TnpqPowerParam::EdFindFieldControl(const std::string& name) {
  auto it = editors_.find(name);
  // Creates a plain editor on first use. That is why EdEnabledField and EdRequiredField make the
  // name appear in EditorNames.
  if (it == editors_.end()) it = editors_.emplace(name, std::make_unique<TnFraControle>(Param(name))).first;
  return it->second.get();
}

const TnFraControle* TnpqPowerParam::FindEditor(const std::string& name) const {
  auto it = editors_.find(name);
  return it == editors_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TnpqPowerParam::EditorNames() const {
  std::vector<std::string> names;
  for (const auto& [name, _] : editors_) names.push_back(name);
  return names;
}

void TnpqPowerParam::EdEnabledField(const std::string& name, bool enabled) {
  EdFindFieldControl(name)->SetEnabled(enabled);
}

void TnpqPowerParam::EdRequiredField(const std::string& name, bool required) {
  EdFindFieldControl(name)->SetRequired(required);
}

}  // namespace host
