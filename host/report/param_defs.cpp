/*
 * Loads a report's parameter definitions from a TOML file and checks typed texts against them.
 * Load walks the root table and each [[param]] table through FileReader, so every malformed entry
 * ends in a HostError naming the file, the parameter and the key. Check validates one text against
 * a definition's kind. Load also runs Check on each default. Find matches a name ignoring case,
 * and Closest uses the edit distance to suggest a defined name for one that matches none.
 */
#include "host/report/param_defs.h"

#include <strings.h>

#include <toml++/toml.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/services/inclusion.h"

namespace host {

namespace {

// Pairs each kind with the word the definitions file uses for it.
struct KindName {
  ParamKind kind;
  const char* name;
};
// Load looks up kinds here by exact, case-sensitive name, and ParamKindName maps them back.
constexpr KindName kKinds[] = {{ParamKind::Date, "date"},     {ParamKind::Integer, "integer"},
                               {ParamKind::Codes, "codes"},   {ParamKind::Text, "text"},
                               {ParamKind::Choice, "choice"}, {ParamKind::YesNo, "yesno"}};

// Levenshtein distance of two names, ignoring ASCII case.
size_t Distance(const std::string& a, const std::string& b) {
  // Keeps a single row of the distance table; row[j] is the distance from the first i characters
  // of a to the first j of b. It starts as the distance from an empty a, which is j insertions.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // diagonal holds the previous row's value at j-1 before this row overwrites it, which the
    // substitution step needs.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      // Deletion, insertion or substitution, whichever is cheapest. For example, "pDatFinal"
      // against "pdatafinal" costs 1, since case is ignored and one 'a' is missing.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Accepts an optional sign followed by digits only, with surrounding space trimmed. A lone sign or
// an empty text is rejected.
bool IsInteger(const std::string& text) {
  std::string t = Trim(text);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  // The length cap of 11 keeps the text within what StrToInt64Def can parse. The INT64_MAX default
  // falls outside the range, so a failed conversion is rejected. "-2147483648" passes, while
  // "2147483648" is one above INT32_MAX and fails.
  return t.size() <= 11 && StrToInt64Def(t, INT64_MAX) >= INT32_MIN && StrToInt64Def(t, INT64_MAX) <= INT32_MAX;
}

// Reads typed keys from TOML tables, turning every wrong or missing key into a HostError that
// names the definitions file.
class FileReader {
 public:
  explicit FileReader(std::string path) : path_(std::move(path)) {}

  // where is empty for the file's root, and the message then names only the file.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw HostError("parâmetros " + path_ + (where.empty() ? "" : ", " + where) + ": " + what);
  }

  // An absent optional key gives "", so a missing caption or lookup and an empty one look the same
  // to callers.
  std::string String(const toml::table& t, const char* key, const std::string& where, bool required = false) const {
    const toml::node* node = t.get(key);
    if (!node) {
      if (required) Fail(where, std::string("falta '") + key + "'");
      return {};
    }
    if (!node->is_string()) Fail(where, std::string("'") + key + "' deve ser um texto");
    return std::string(*node->value<std::string>());
  }

  // An absent key reads as false, which is what required and hidden default to.
  bool Bool(const toml::table& t, const char* key, const std::string& where) const {
    const toml::node* node = t.get(key);
    if (!node) return false;
    if (!node->is_boolean()) Fail(where, std::string("'") + key + "' deve ser true ou false");
    return *node->value<bool>();
  }

  // Rejects any key outside known, so a misspelt key fails the load instead of being silently
  // ignored.
  void OnlyKeys(const toml::table& t, std::initializer_list<const char*> known, const std::string& where) const {
    for (const auto& [key, _] : t) {
      bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return key.str() == k; });
      if (!ok) Fail(where, "chave desconhecida '" + std::string(key.str()) + "'");
    }
  }

 private:
  std::string path_;
};

}  // namespace

// Falls back to "text" for a kind missing from kKinds.
const char* ParamKindName(ParamKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return "text";
}

std::string ParamDefinition::Label() const { return caption.empty() ? name : name + " (" + caption + ")"; }

// Empty or blank text passes every kind, because whether a parameter may be empty is decided by
// its required flag, not here.
std::optional<std::string> ParamDefinition::Check(const std::string& text) const {
  if (Trim(text).empty()) return std::nullopt;
  switch (kind) {
    case ParamKind::Date: {
      TDateTime date;
      if (!TryStrToDate(Trim(text), date)) return "'" + text + "' não é uma data (dd/mm/aaaa)";
      return std::nullopt;
    }
    case ParamKind::Integer:
      if (!IsInteger(text)) return "'" + text + "' não é um número inteiro";
      return std::nullopt;
    // CheckInInclusion is called only to see whether it throws on this text. Any Exception it
    // raises means the list is rejected, and its result is never used.
    case ParamKind::Codes:
      try {
        CheckInInclusion(Variant(0), text, {1});
      } catch (const Exception&) {
        return "'" + text + "' não é uma lista de códigos (ex.: 1;3;10..20)";
      }
      return std::nullopt;
    // Matching is exact and case-sensitive on the trimmed text. On failure, the message lists each
    // choice as "value label".
    case ParamKind::Choice: {
      std::string t = Trim(text);
      for (const auto& choice : choices)
        if (choice.value == t) return std::nullopt;
      std::string known;
      for (const auto& choice : choices) known += (known.empty() ? "" : ", ") + choice.value + " " + choice.label;
      return "'" + text + "' não é uma das opções (" + known + ")";
    }
    case ParamKind::YesNo: {
      std::string t = Trim(text);
      if (t == "0" || t == "1") return std::nullopt;
      return "'" + text + "' não é 0 (não) nem 1 (sim)";
    }
    case ParamKind::Text:
      return std::nullopt;
  }
  return std::nullopt;
}

ParamDefinitions ParamDefinitions::Load(const std::string& path) {
  FileReader reader(path);
  toml::table root;
  try {
    // Fail never returns, so root is always a parsed table past this block.
    root = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    const auto& where = e.source().begin;
    // The error names the line where the parse error begins.
    reader.Fail("linha " + std::to_string(where.line), std::string(e.description()));
  }
  reader.OnlyKeys(root, {"description", "param"}, "");

  ParamDefinitions defs;
  defs.path_ = path;
  defs.description_ = reader.String(root, "description", "");
  const toml::node* list = root.get("param");
  // A file with no [[param]] is valid and defines no parameters.
  if (!list) return defs;
  if (!list->is_array_of_tables()) reader.Fail("", "'param' deve ser uma lista de tabelas [[param]]");

  std::set<std::string> seen;
  size_t index = 0;
  for (const toml::node& node : *list->as_array()) {
    ++index;
    // is_array_of_tables was checked above, so every element is a table.
    const toml::table& t = *node.as_table();
    std::string where = "parâmetro " + std::to_string(index);
    ParamDefinition def;
    def.name = reader.String(t, "name", where, true);
    where = "parâmetro " + def.name;
    reader.OnlyKeys(t, {"name", "caption", "kind", "lookup", "required", "default", "choices", "hidden"}, where);
    std::string lowered = def.name;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
    // Names are compared lowercased, as Find compares them, so "pData" and "PDATA" count as the
    // same name given twice.
    if (!seen.insert(lowered).second) reader.Fail(where, "nome repetido");
    def.caption = reader.String(t, "caption", where);
    std::string kind = reader.String(t, "kind", where, true);
    auto found = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return kind == k.name; });
    if (found == std::end(kKinds))
      reader.Fail(where, "tipo '" + kind + "' desconhecido (date, integer, codes, text, choice, yesno)");
    def.kind = found->kind;
    def.lookup = reader.String(t, "lookup", where);
    def.required = reader.Bool(t, "required", where);
    def.hidden = reader.Bool(t, "hidden", where);
    def.default_text = reader.String(t, "default", where);
    // Choices are read before the kind checks below, because checking the default of a choice
    // parameter needs them.
    if (const toml::node* choices = t.get("choices")) {
      if (!choices->is_array()) reader.Fail(where, "'choices' deve ser uma lista");
      for (const toml::node& c : *choices->as_array()) {
        if (!c.is_table()) reader.Fail(where, "cada opção é { value = …, label = … }");
        const toml::table& ct = *c.as_table();
        reader.OnlyKeys(ct, {"value", "label"}, where + ", opção");
        def.choices.push_back({reader.String(ct, "value", where + ", opção", true), reader.String(ct, "label", where + ", opção")});
      }
    }
    if (def.kind == ParamKind::Choice && def.choices.empty()) reader.Fail(where, "um parâmetro 'choice' precisa de 'choices'");
    if (def.kind != ParamKind::Choice && !def.choices.empty()) reader.Fail(where, "'choices' só vale para o tipo 'choice'");
    // The default is checked against its own kind. An empty default always passes.
    if (auto why = def.Check(def.default_text)) reader.Fail(where, "padrão inválido: " + *why);
    defs.params_.push_back(std::move(def));
  }
  return defs;
}

// Returns the first definition whose name matches ignoring case. Load rejects duplicate names, so
// there is at most one.
const ParamDefinition* ParamDefinitions::Find(const std::string& name) const {
  for (const auto& def : params_)
    if (strcasecmp(def.name.c_str(), name.c_str()) == 0) return &def;
  return nullptr;
}

std::string ParamDefinitions::Closest(const std::string& name) const {
  std::string best;
  size_t best_distance = SIZE_MAX;
  for (const auto& def : params_) {
    size_t d = Distance(name, def.name);
    // Only a strictly smaller distance replaces the best, so on a tie the earlier definition wins.
    // With no definitions, best_distance stays SIZE_MAX and the result is "". With the threshold
    // below, a 10-character name may be up to 3 edits away, and a 4-character name up to 2.
    if (d < best_distance) best_distance = d, best = def.name;
  }
  // A third of the name may be wrong and still be a misspelling of it.
  return best_distance <= std::max<size_t>(2, name.size() / 3) ? best : std::string();
}

// Looks for NAME.params.toml in the plug-in's folder. A missing file gives nullopt, while a
// malformed one still throws from Load.
std::optional<ParamDefinitions> LoadParamDefinitionsFor(const std::string& plugin_path, const std::string& name) {
  std::filesystem::path path = std::filesystem::path(plugin_path).parent_path() / (name + ".params.toml");
  if (!std::filesystem::exists(path)) return std::nullopt;
  return ParamDefinitions::Load(path.string());
}

}  // namespace host
