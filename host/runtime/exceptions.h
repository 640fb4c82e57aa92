// The exceptions that cross the plug-in boundary.
//
// A report raises `Exception` with a Portuguese message for the user (a failed
// validation, say) or `EnParam` to point at one parameter of the form. The
// runtime's strict conversions raise `EConvertError`. Everything the host itself
// fails at (database, plug-in file, layout) is a `HostError` whose message names
// what failed and where. rpthost maps the first three to exit code 1, the last to 3.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class TnpqParamItem;

// The general exception: its message is shown to the user exactly as it stands.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that does not convert to the number or date a strict conversion wants.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The host's parameter exception: the message belongs to one parameter of the form.
class EnParam : public Exception {
 public:
  EnParam(const TnpqParamItem* item, const std::string& message);
  const std::string& ParamName() const { return param_name_; }

 private:
  std::string param_name_;
};

// A failure of the host (database, plug-in, layout, output file).
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host
