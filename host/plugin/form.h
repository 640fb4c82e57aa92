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
class FormRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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

}  // namespace host
