// The parameter form and the value store.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/plugin/plugin.h"
#include "host/report/param_defs.h"
#include "host/report/params.h"
#include "host/report/report.h"
#include "host/runtime/exceptions.h"
#include "tests/support/harness.h"

namespace {

// Parameter lookup ignores case and returns the same object for every spelling. Surrounding spaces
// are trimmed before conversion, and dates are read as day/month/year. Text that is not a number
// converts to 0. A name never set still yields an object whose text is empty.
TEST(Params, LookupIgnoresCaseAndConvertsLeniently) {
  host::NullSink sink;
  host::TnrwReport report(&sink);
  host::TnpqPowerParam* p = report.GetParams();
  p->SetParamText("pCodigoEscrit", " 12 ");
  p->SetParamText("pDataFinal", "31/12/2026");
  p->SetParamText("pNada", "abc");
  EXPECT_EQ(p->Param("pcodigoescrit"), p->Param("pCodigoEscrit"));
  EXPECT_EQ(p->Param("PCODIGOESCRIT")->GetAsInteger(), 12);
  EXPECT_EQ(p->Param("pDataFinal")->GetAsDate(), host::EncodeDate(2026, 12, 31));
  EXPECT_EQ(p->Param("pNada")->GetAsInteger(), 0);
  EXPECT_EQ(p->Param("pNada")->GetAsDate(), 0);
  EXPECT_EQ(p->Param("pNuncaDado")->GetAsString(), "");
}

// SetValues stores the text byte for byte, including outer spaces and CRLF. An empty string
// overwrites the earlier value, and a key never published reads back as empty.
TEST(Params, ValuesKeepExactlyTheTextUnderShortKeys) {
  host::NullSink sink;
  host::TnrwReport report(&sink);
  host::TnpqPowerParam* p = report.GetParams();
  EXPECT_EQ(p->GetValues("pNuncaPublicado"), "");
  p->SetValues("pTexto", "  R$1.234,50\r\nsegunda linha  ");
  EXPECT_EQ(p->GetValues("pTexto"), "  R$1.234,50\r\nsegunda linha  ");
  p->SetValues("pTexto", "");
  EXPECT_EQ(p->GetValues("pTexto"), "");
  // Keys may be up to 128 characters. At 129, SetValues throws HostError.
  p->SetValues(std::string(128, 'k'), "cabe");
  EXPECT_EQ(p->GetValues(std::string(128, 'k')), "cabe");
  EXPECT_THROW(p->SetValues(std::string(129, 'k'), "não cabe"), host::HostError);
}

// The editor and its parameter share one value: the editor shows the 7 that was set, and Clear
// empties the parameter. Editor lookup ignores case, like Param.
TEST(Params, EditorsSwitchAndClear) {
  host::NullSink sink;
  host::TnrwReport report(&sink);
  host::TnpqPowerParam* p = report.GetParams();
  p->SetParamText("pCodImovel", "7");
  host::TnFraControle* editor = p->EdFindFieldControl("pcodimovel");
  EXPECT_EQ(editor->GetAsInteger(), 7);
  EXPECT_TRUE(editor->Enabled());
  p->EdEnabledField("pCodImovel", false);
  p->EdRequiredField("pCodImovel");
  EXPECT_FALSE(editor->Enabled());
  EXPECT_TRUE(editor->Required());
  editor->Clear();
  EXPECT_EQ(p->Param("pCodImovel")->GetAsString(), "") << "clearing the editor clears the parameter";
}

}  // namespace

// ---- parameter definitions ----

namespace {

std::string WriteDefinitions(const std::string& text) {
  std::string path = testing_support::TempPath(".params.toml");
  // The temporary ofstream is flushed and closed at the end of this statement, so the file is
  // complete before anyone loads it.
  std::ofstream(path) << text;
  return path;
}

TEST(ParamDefinitions, MalformedFilesNameFileParameterAndKey) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Shared prefix for most cases: one parameter with a name but nothing else yet.
  const std::string one = "[[param]]\nname = \"pModelo\"\n";
  // The duplicate check ignores case: PMODELO collides with pModelo, and the message names the
  // later spelling. A parameter without a name is identified by its 1-based position.
  const Case cases[] = {
      {"unknown key", one + "kind = \"text\"\ncaptoin = \"Modelo\"\n", "parâmetro pModelo: chave desconhecida 'captoin'"},
      {"unknown kind", one + "kind = \"lista\"\n", "parâmetro pModelo: tipo 'lista' desconhecido"},
      {"kind missing", one, "parâmetro pModelo: falta 'kind'"},
      {"name missing", "[[param]]\nkind = \"text\"\n", "parâmetro 1: falta 'name'"},
      {"default not of its kind", one + "kind = \"date\"\ndefault = \"32/01/2026\"\n", "parâmetro pModelo: padrão inválido"},
      {"choice without choices", one + "kind = \"choice\"\n", "precisa de 'choices'"},
      {"name given twice", one + "kind = \"text\"\n" + "[[param]]\nname = \"PMODELO\"\nkind = \"text\"\n", "parâmetro PMODELO: nome repetido"},
      {"not TOML", "[[param]\n", "linha 1"},
      {"unknown top-level key", "descricao = \"x\"\n", "chave desconhecida 'descricao'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteDefinitions(c.text);
    try {
      host::ParamDefinitions::Load(path);
      ADD_FAILURE() << "loaded";
    } catch (const host::HostError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    std::remove(path.c_str());
  }
}

TEST(ParamDefinitions, ValuesOfEachKind) {
  host::ParamDefinition def;
  struct Case {
    host::ParamKind kind;
    const char* text;
    bool ok;
  };
  // Dates follow the real calendar (2025 has no 29 February) and accept single digits and outer
  // spaces, but not ISO order. 99999999999 is too large for a 32-bit int and is rejected. Code
  // lists take `;` separators and complete `a..b` ranges only. YesNo takes "1" but not "sim". A
  // choice must be one of the keys in `choices`.
  const Case cases[] = {
      {host::ParamKind::Date, "31/12/2026", true},  {host::ParamKind::Date, " 1/2/2026 ", true},
      {host::ParamKind::Date, "29/02/2025", false}, {host::ParamKind::Date, "2026-12-31", false},
      {host::ParamKind::Integer, "-12", true},      {host::ParamKind::Integer, "12a", false},
      {host::ParamKind::Integer, "99999999999", false},
      {host::ParamKind::Codes, "1;3;10..20", true}, {host::ParamKind::Codes, ";", true},
      {host::ParamKind::Codes, "1..", false},       {host::ParamKind::Codes, "1 OR 1=1", false},
      {host::ParamKind::YesNo, "1", true},          {host::ParamKind::YesNo, "sim", false},
      {host::ParamKind::Choice, "2", true},         {host::ParamKind::Choice, "3", false},
      {host::ParamKind::Text, "qualquer ' texto", true},
      {host::ParamKind::Date, "", true},  // empty is the business of "required"
  };
  // Set once before the loop; only the Choice cases read it.
  def.choices = {{"1", "Analítico"}, {"2", "Sintético"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(host::ParamKindName(c.kind)) + " '" + c.text + "'");
    def.kind = c.kind;
    // Check returns an error when it rejects the text and nothing when it accepts it, so an empty
    // optional means the case should pass.
    EXPECT_EQ(!def.Check(c.text).has_value(), c.ok);
  }
}

TEST(ParamDefinitions, TheClosestNameIsWhatTheUserMeant) {
  std::string path = WriteDefinitions(
      "[[param]]\nname = \"pDataInicial\"\nkind = \"date\"\n[[param]]\nname = \"pDataFinal\"\nkind = \"date\"\n"
      "[[param]]\nname = \"pCodigoEscrit\"\nkind = \"integer\"\n");
  auto defs = host::ParamDefinitions::Load(path);
  // The definitions stay usable after their file is removed.
  std::remove(path.c_str());
  EXPECT_EQ(defs.Find("PDATAFINAL")->name, "pDataFinal");
  EXPECT_EQ(defs.Find("pDataFinall"), nullptr);
  // Closest tolerates a doubled letter, swapped letters and a shortened word. It returns an empty
  // string when no name is near enough, as with pModelo.
  EXPECT_EQ(defs.Closest("pDataFinall"), "pDataFinal");
  EXPECT_EQ(defs.Closest("pDatainicail"), "pDataInicial");
  EXPECT_EQ(defs.Closest("pCodEscrit"), "pCodigoEscrit");
  EXPECT_EQ(defs.Closest("pModelo"), "");
}

// Every deliverable declares its form, and the declaration loads.
TEST(ParamDefinitions, EveryDeliverableDeclaresItsParameters) {
  int reports = 0;
  for (const auto& path : host::ListPlugins(PLUGIN_DIR)) {
    SCOPED_TRACE(path);
    ++reports;
    std::string name = std::filesystem::path(path).stem().string();
    // The definitions file is looked up from the plug-in's path and its file stem. An empty
    // optional means the file is missing.
    auto defs = host::LoadParamDefinitionsFor(path, name);
    ASSERT_TRUE(defs.has_value()) << name << ".params.toml is missing";
    EXPECT_FALSE(defs->description().empty());
    EXPECT_FALSE(defs->params().empty());
    for (const auto& def : defs->params()) EXPECT_FALSE(def.caption.empty()) << def.name;
  }
  // Requiring at least four plug-ins keeps an empty or wrong plug-in directory from passing with
  // no checks.
  EXPECT_GE(reports, 4);
}

}  // namespace
