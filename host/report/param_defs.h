// Parameter definitions: what a report's form asks for (NAME.params.toml beside
// the plug-in; the format is in host/report/PARAMS.md).
//
// The definitions check what a user typed before a run: unknown names, texts
// that are not of the parameter's kind, required parameters left empty. They
// never change a text: the plug-in converts what was typed as it always has.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class ParamKind { Date, Integer, Codes, Text, Choice, YesNo };

// "date", "integer", … as written in the definitions file.
const char* ParamKindName(ParamKind kind);

struct ParamChoice {
  std::string value;
  std::string label;
};

struct ParamDefinition {
  std::string name;
  std::string caption;
  ParamKind kind = ParamKind::Text;
  std::string lookup;  // integer and codes: the table a picker looks codes up in
  bool required = false;
  std::string default_text;
  std::vector<ParamChoice> choices;
  bool hidden = false;

  // "pDataFinal (Data final)": how messages name the parameter.
  std::string Label() const;
  // Why text is not a value of this parameter (in Portuguese), or nothing when
  // it is. An empty text is always of the kind; whether it may be empty is the
  // caller's business (required).
  std::optional<std::string> Check(const std::string& text) const;
};

class ParamDefinitions {
 public:
  // Reads a definitions file; a HostError names the file, the parameter and
  // the key of anything malformed (an unknown key, a kind that does not exist,
  // a default that is not of its kind, a name given twice).
  static ParamDefinitions Load(const std::string& path);

  const std::string& path() const { return path_; }
  const std::string& description() const { return description_; }
  const std::vector<ParamDefinition>& params() const { return params_; }

  // The definition of that name, ignoring case; nullptr when there is none.
  const ParamDefinition* Find(const std::string& name) const;
  // The defined name closest to a misspelt one (by edit distance, ignoring
  // case), or "" when none is close enough to be what the user meant.
  std::string Closest(const std::string& name) const;

 private:
  std::string path_;
  std::string description_;
  std::vector<ParamDefinition> params_;
};

// The definitions beside a plug-in (folder/NAME.params.toml), when it has them.
std::optional<ParamDefinitions> LoadParamDefinitionsFor(const std::string& plugin_path, const std::string& name);

}  // namespace host
