// The parameter form, as the host runs it before a report.
//
// CheckParams holds what a user typed against the report's definitions: an
// unknown name, a text not of its parameter's kind or a required parameter
// left empty refuses the run; defaults fill what the user left out. A report
// without definitions takes every name as typed. Checking names only keeps
// every text as typed and refuses just unknown names: the report tests use it
// to reach the plug-ins' own handling of texts the form would not let through.
//
// RunForm then lets the report's own rules see the form as a person filling it
// in would: AntesConfigurar, the texts put into the form, DoParamEnter,
// DoParamChange and DoParamExit for each filled parameter in definition order,
// then DepoisConfigurar. A text the rules disabled, cleared, changed or hid is
// not passed on silently: each becomes a form event (the command line shows it
// on standard error). A parameter the rules made required and left empty
// refuses the run.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

class EventSink;
class ParamDefinitions;
class TnpqPowerParam;
class TnrwBaseDll;

// The run was refused before it started: a usage error of the parameters.
// param names the parameter at fault when there is one (not for an unknown name).
class FormRefusal : public std::runtime_error {
 public:
  explicit FormRefusal(const std::string& message, std::string param = "")
      : std::runtime_error(message), param_(std::move(param)) {}
  const std::string& param() const { return param_; }

 private:
  std::string param_;
};

struct FormText {
  std::string name;
  std::string text;
  bool typed = false;  // the user gave it (not a default)
};

// The form's texts in definition order (then any the definitions lack, when
// there are none), or FormRefusal naming the parameter and what is wrong.
enum class ParamChecks { Full, NamesOnly };
std::vector<FormText> CheckParams(const ParamDefinitions* definitions,
                                  const std::vector<std::pair<std::string, std::string>>& given,
                                  ParamChecks checks = ParamChecks::Full);

// Runs the form's life cycle on a configuration instance of the report class
// and leaves the final texts in params. Checking names only, the rules run and
// their notices are given, but the texts stay as typed and nothing is refused.
void RunForm(TnrwBaseDll& form, TnpqPowerParam& params, const ParamDefinitions* definitions,
             const std::vector<FormText>& texts, EventSink& sink, ParamChecks checks = ParamChecks::Full);

// One field of the form as its rules left it.
struct FormField {
  std::string name;
  std::string text;
  bool enabled = true;
  bool required = false;
  bool shown = true;
};

// The form as a person sees it while filling it in, for a form that lives
// outside the report (the browser's): AntesConfigurar, the texts (definition
// order, defaults for those not given), the enter, change and exit rules of
// every other filled parameter as RunForm runs them, then those of the changed
// one, even when it was emptied: emptying a field is a change too. changed ""
// shows the form as it opens. Nothing is checked or refused, since the person
// is still typing: CheckParams does that when the report is run.
std::vector<FormField> ApplyFormRules(TnrwBaseDll& form, TnpqPowerParam& params, const ParamDefinitions& definitions,
                                      const std::vector<std::pair<std::string, std::string>>& texts,
                                      const std::string& changed);

}  // namespace host
