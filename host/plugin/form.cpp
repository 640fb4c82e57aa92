/*
 * Checks the parameter texts a user typed against the report's definitions, then drives the
 * report's own form callbacks on a configuration instance. CheckParams yields the FormText list
 * that RunForm consumes. RunForm reports texts the rules set aside and refuses empty required
 * fields. ApplyFormRules runs the same callbacks for a form outside the report and returns each
 * field as the rules left it, without refusing anything. Both drivers call AntesConfigurar, put
 * every text into params, and only then fire the enter, change and exit callbacks, so each field's
 * rules see the whole form.
 */
#include "host/plugin/form.h"

#include <strings.h>

#include "host/report/base_dll.h"
#include "host/report/events.h"
#include "host/report/param_defs.h"
#include "host/report/params.h"
#include "host/runtime/convert.h"

namespace host {

namespace {

// Falls back to the raw name when there are no definitions or the name is undefined, so a message
// always has a caption.
std::string LabelOf(const ParamDefinitions* definitions, const std::string& name) {
  const ParamDefinition* def = definitions ? definitions->Find(name) : nullptr;
  return def ? def->Label() : name;
}

// The "did you mean" clause is added only when Closest returns non-empty text.
std::string UnknownName(const ParamDefinitions& definitions, const std::string& name) {
  std::string closest = definitions.Closest(name);
  return "parâmetro desconhecido '" + name + "'" + (closest.empty() ? "" : "; quis dizer '" + closest + "'?") +
         " (rpthost params mostra os parâmetros do relatório)";
}

// What the form does when a person enters, changes and leaves one field.
void EnterChangeExit(TnrwBaseDll& form, TnpqPowerParam& params, const std::string& name) {
  // Enter, change and exit fire in that order on the same editor and item, as a person tabbing
  // through one field would cause.
  TnpqParamItem* item = params.Param(name);
  TObject* editor = params.EdFindFieldControl(name);
  form.DoParamEnter(editor, item);
  form.DoParamChange(editor, item);
  form.DoParamExit(editor, item);
}

}  // namespace

std::vector<FormText> CheckParams(const ParamDefinitions* definitions,
                                  const std::vector<std::pair<std::string, std::string>>& given, ParamChecks checks) {
  std::vector<FormText> texts;
  // Without definitions nothing can be checked, so every text is kept in the given order,
  // duplicates included. Every name is checked before any text is kept, so a refusal never leaves
  // a partial list.
  if (!definitions || checks == ParamChecks::NamesOnly) {
    for (const auto& [name, text] : given) {
      if (definitions && !definitions->Find(name)) throw FormRefusal(UnknownName(*definitions, name));
    }
    for (const auto& [name, text] : given) texts.push_back({name, text, true});
    return texts;
  }
  // Each given text is validated before defaults are merged, so the refusal reported is the first
  // bad text in the order given.
  for (const auto& [name, text] : given) {
    const ParamDefinition* def = definitions->Find(name);
    if (!def) throw FormRefusal(UnknownName(*definitions, name));
    if (auto why = def->Check(text)) throw FormRefusal(def->Label() + ": " + *why, def->name);
  }
  for (const ParamDefinition& def : definitions->params()) {
    FormText entry{def.name, def.default_text, false};
    for (const auto& [name, text] : given) {
      // Names match ignoring ASCII case, and the entry takes the definition's spelling. Given
      // ("Data","1") then ("DATA","2"), the entry ends as {def.name, "2", true}.
      if (strcasecmp(name.c_str(), def.name.c_str()) == 0) entry = {def.name, text, true};  // the last one typed wins
    }
    // This runs after the merge, so an untyped default that trims to empty also refuses.
    if (def.required && Trim(entry.text).empty()) throw FormRefusal(def.Label() + ": obrigatório", def.name);
    texts.push_back(std::move(entry));
  }
  return texts;
}

void RunForm(TnrwBaseDll& form, TnpqPowerParam& params, const ParamDefinitions* definitions,
             const std::vector<FormText>& texts, EventSink& sink, ParamChecks checks) {
  form.AntesConfigurar(nullptr);
  // Empty texts are still written, clearing the field, but no callbacks fire for them in the next
  // loop.
  for (const FormText& entry : texts) params.SetParamText(entry.name, entry.text);
  for (const FormText& entry : texts) {
    if (!entry.text.empty()) EnterChangeExit(form, params, entry.name);
  }
  form.DepoisConfigurar(nullptr);

  // Only the first matching notice applies. Hidden and disabled items are cleared whatever they
  // hold; otherwise the item's final text is compared with the text that was set.
  for (const FormText& entry : texts) {
    TnpqParamItem* item = params.Param(entry.name);
    const TnFraControle* editor = params.FindEditor(entry.name);
    const std::string label = LabelOf(definitions, entry.name);
    std::string notice;
    if (!item->ShowInForm()) {
      notice = "não aparece no formulário deste relatório";
      item->SetText("");
    } else if (editor && !editor->Enabled()) {
      notice = "desativado pelas regras do formulário";
      item->SetText("");
    } else if (item->GetAsString() != entry.text) {
      notice = item->GetAsString().empty() ? "limpo pelas regras do formulário"
                                           : "alterado pelas regras do formulário para '" + item->GetAsString() + "'";
    }
    // A default the form set aside is the form's business; only what the user typed is reported.
    if (!notice.empty() && entry.typed && !entry.text.empty())
      sink.Form(entry.name, label + ": " + notice + "; o valor '" + entry.text + "' não é usado");
    // In NamesOnly mode the typed text is written back after the notice, so the plug-in sees it
    // unchanged even when the rules cleared it.
    if (checks == ParamChecks::NamesOnly) item->SetText(entry.text);
  }
  if (checks == ParamChecks::NamesOnly) return;
  // The rules may make any parameter required, one the user never gave too.
  for (const std::string& name : params.EditorNames()) {
    const TnFraControle* editor = params.FindEditor(name);
    // The text is read through the editor's item after the loop above, so texts cleared there
    // count as empty.
    const TnpqParamItem* item = editor->Item();
    if (editor->Required() && editor->Enabled() && item->ShowInForm() && Trim(item->GetAsString()).empty())
      throw FormRefusal(LabelOf(definitions, name) + ": obrigatório", name);
  }
}

std::vector<FormField> ApplyFormRules(TnrwBaseDll& form, TnpqPowerParam& params, const ParamDefinitions& definitions,
                                      const std::vector<std::pair<std::string, std::string>>& texts,
                                      const std::string& changed) {
  // Defaults are merged as in CheckParams but nothing is checked; typed texts under undefined
  // names are dropped.
  std::vector<FormText> form_texts;
  for (const ParamDefinition& def : definitions.params()) {
    FormText entry{def.name, def.default_text, false};
    for (const auto& [name, text] : texts) {
      if (strcasecmp(name.c_str(), def.name.c_str()) == 0) entry = {def.name, text, true};
    }
    form_texts.push_back(std::move(entry));
  }
  const ParamDefinition* changed_def = changed.empty() ? nullptr : definitions.Find(changed);

  form.AntesConfigurar(nullptr);
  for (const FormText& entry : form_texts) params.SetParamText(entry.name, entry.text);
  for (const FormText& entry : form_texts) {
    // The changed field is skipped so its rules run last, after the others have settled.
    if (entry.text.empty() || (changed_def && entry.name == changed_def->name)) continue;
    EnterChangeExit(form, params, entry.name);
  }
  if (changed_def) EnterChangeExit(form, params, changed_def->name);

  std::vector<FormField> fields;
  for (const ParamDefinition& def : definitions.params()) {
    const TnpqParamItem* item = params.Param(def.name);
    const TnFraControle* editor = params.FindEditor(def.name);
    // A field with no editor counts as enabled. It is required when the definition or the editor
    // says so, and shown only when neither the definition nor the rules hide it.
    fields.push_back({def.name, item->GetAsString(), !editor || editor->Enabled(),
                      def.required || (editor && editor->Required()), !def.hidden && item->ShowInForm()});
  }
  return fields;
}

}  // namespace host
