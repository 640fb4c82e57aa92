// The registration unit's contract, through real plug-in libraries.
#include <gtest/gtest.h>

#include "frame/nrwBaseDllReg.h"
#include "host/data/connection.h"
#include "host/data/services.h"
#include "host/plugin/plugin.h"
#include "host/runtime/exceptions.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Plug-ins are looked up as shared objects under the directory the build passes in
// TEST_PLUGIN_DIR.
std::string PluginPath(const char* name) { return std::string(TEST_PLUGIN_DIR) + "/" + name + ".so"; }

// Returns the message of the host::Exception that f raised, or a fixed text when it raised none,
// so each test compares messages with one EXPECT_EQ; other exception types pass through.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const host::Exception& e) {
    return e.what();
  }
  return "(nenhuma exceção)";
}

// An object that is not a report, used to reach the not-a-report path with a real non-null
// address.
class Other : public host::TObject {};
// Inherits the constructors, so a subclass of TnrwReport can be passed where the plug-in expects a
// report.
class DerivedReport : public host::TnrwReport {
 public:
  using TnrwReport::TnrwReport;
};

TEST(Frame, RejectsWhatIsNotAReportNamingItsAddress) {
  auto plugin = host::Plugin::Load(PluginPath("RptTestReport"));
  // A null pointer is reported as address zero padded to eight digits.
  EXPECT_EQ(MessageOf([&] { plugin->Imprimir(nullptr); }), "Erro: Endereço: 00000000 nao é de relatório.");
  Other other;
  EXPECT_EQ(MessageOf([&] { plugin->Imprimir(&other); }),
            frame::NotAReportMessage(reinterpret_cast<uintptr_t>(&other)));
}

TEST(Frame, AddressIsUpperCaseHexPaddedToEightDigits) {
  EXPECT_EQ(frame::NotAReportMessage(0x12AB00), "Erro: Endereço: 0012AB00 nao é de relatório.");
  EXPECT_EQ(frame::NotAReportMessage(0xDEADBEEF), "Erro: Endereço: DEADBEEF nao é de relatório.");
  // A 64-bit address longer than 8 digits is written whole.
  EXPECT_EQ(frame::NotAReportMessage(0x7F12AB00CD00), "Erro: Endereço: 7F12AB00CD00 nao é de relatório.");
}

TEST(Frame, LibraryWithoutClassFailsAfterTheReportCheck) {
  auto plugin = host::Plugin::Load(PluginPath("RptTestUnregistered"));
  // A library that registers no class gives a null ClassDll.
  EXPECT_EQ(plugin->ClassDll(), nullptr);
  host::NullSink sink;
  host::TnrwReport report(&sink);
  // The report check passes here, so the missing class is what fails.
  EXPECT_EQ(MessageOf([&] { plugin->Imprimir(&report); }), "FClassDll está nil.");
  // The report check comes first.
  EXPECT_EQ(MessageOf([&] { plugin->Imprimir(nullptr); }), "Erro: Endereço: 00000000 nao é de relatório.");
}

TEST(Frame, ClassDllAlwaysHandsTheSameClassAndCreatesNothing) {
  auto plugin = host::Plugin::Load(PluginPath("RptTestReport"));
  const host::TnrwBaseDllClass* first = plugin->ClassDll();
  ASSERT_NE(first, nullptr);
  // Repeated calls return the very same pointer.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(plugin->ClassDll(), first);
  EXPECT_STREQ(first->name, "TRptTestReport");
  // Had ClassDll created instances, the next run would count more than its own.
  ScratchDatabase db;
  ReportRun run = RunTrace(kTestReport, db.path(), {{"pModo", "cabe"}});
  EXPECT_EQ(run.Value("pInstancias"), "1");
}

TEST(Frame, DerivedReportObjectIsAccepted) {
  ScratchDatabase db;
  auto plugin = host::Plugin::Load(PluginPath("RptTestReport"));
  auto connection = host::Connection::Open(db.path());
  host::ScopedConnection scope(connection.get());
  host::NullSink sink;
  DerivedReport report(&sink);
  // The run writes its results back into the report's params, so pNumero can be read after
  // Imprimir returns.
  report.GetParams()->SetParamText("pModo", "linhas");
  report.SetPrinting(true);
  EXPECT_NO_THROW(plugin->Imprimir(&report));
  EXPECT_EQ(report.GetParams()->GetValues("pNumero"), "0003");
}

TEST(Frame, FailingRunFreesItsInstanceAndTheNextStartsFresh) {
  ScratchDatabase db;
  // With pModo "erro" the run fails: exit code 1, the report's message, no sections, a final error
  // event and no output written.
  ReportRun failed = RunTrace(kTestReport, db.path(), {{"pModo", "erro"}});
  EXPECT_EQ(failed.result.ExitCode(), 1);
  EXPECT_EQ(failed.result.message, "Falha de teste. Verifique!");
  EXPECT_TRUE(failed.Sections().empty());
  EXPECT_EQ(failed.events.back()["event"], "error");
  EXPECT_FALSE(failed.output_written);

  // Two Imprimir calls on one report object, the first failing.
  auto plugin = host::Plugin::Load(PluginPath("RptTestReport"));
  auto connection = host::Connection::Open(db.path());
  host::ScopedConnection scope(connection.get());
  host::NullSink sink;
  host::TnrwReport report(&sink);
  report.SetPrinting(true);
  report.GetParams()->SetParamText("pModo", "erro");
  EXPECT_THROW(plugin->Imprimir(&report), host::Exception);
  EXPECT_FALSE(report.OnPrintSection) << "the freed instance's handler must be gone";
  report.GetParams()->SetParamText("pModo", "cabe");
  // The second call on the same object must succeed and count one live instance, so nothing from
  // the failed run survived.
  plugin->Imprimir(&report);
  EXPECT_EQ(report.GetParams()->GetValues("pInstancias"), "1");
}

TEST(Frame, ParameterErrorNamesItsParameter) {
  ScratchDatabase db;
  ReportRun run = RunTrace(kTestReport, db.path(), {{"pModo", "enparam"}});
  EXPECT_EQ(run.result.ExitCode(), 1);
  // The failure carries the parameter name both in the result and in the last event, next to the
  // message.
  EXPECT_EQ(run.result.param, "pDataFinal");
  EXPECT_EQ(run.events.back()["param"], "pDataFinal");
  EXPECT_EQ(run.events.back()["message"], "Data final inválida, verifique!");
}

TEST(Frame, HandlerRunsOnThePrintingInstance) {
  // The column headers (section 3) follow every page header: the handler
  // read the mode that ImprimirInterno set on the same instance.
  ScratchDatabase db;
  ReportRun run = RunTrace(kTestReport, db.path(), {{"pModo", "linhas"}, {"pQtd", "1"}, {"pCabecalho", "3"}});
  // Tokens read page:section; on page 1 section 3 comes right after the page header section 1,
  // before the body sections.
  EXPECT_EQ(run.Pages(), "p1:1 p1:3 p1:4 p1:2 p1:5");
}

}  // namespace
