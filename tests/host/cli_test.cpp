// rpthost as a user runs it: exit codes, messages and outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// code is the exit status, or -1 when the shell did not exit normally; err comes from a temporary
// file.
struct Outcome {
  int code;
  std::string out, err;
};

// args is pasted unquoted into a shell line, so quotes inside it, as in "pDataFinal= ", are read
// by the shell and reach the program as one argument.
Outcome Rpthost(const std::string& args) {
  std::string err_path = TempPath(".err");
  // popen pipes only standard output, so standard error goes to a file read back after pclose.
  std::string cmd = std::string(PLUGIN_DIR) + "/rpthost " + args + " 2>" + err_path;
  Outcome o{};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.out.append(buf.data(), n);
  int status = pclose(p);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_path);
  o.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(err_path.c_str());
  return o;
}

// The cases fix the exit codes: 0 done, 1 a message from the report itself, 2 a usage or form
// mistake, 3 a missing database or plug-in or failing SQL.
TEST(Rpthost, ExitCodesAndMessages) {
  ScratchDatabase db;
  // Ends with a space so each case appends its own parameters; the trace format needs no output
  // file.
  std::string run = "--plugins " TEST_PLUGIN_DIR " run RptTestReport --format trace --db " + db.path() + " ";
  struct Case {
    const char* name;
    std::string args;
    int code;
    // Text standard error must contain; empty checks only the exit code.
    std::string err;
  };
  const Case cases[] = {
      {"done", run + "-p pModo=linhas -p pQtd=3", 0, ""},
      {"required by the form's rules", run + "-p pModo=linhas", 2, "pQtd: obrigatório"},
      {"report message", run + "-p pModo=erro", 1, "Falha de teste. Verifique!\n"},
      {"parameter message", run + "-p pModo=enparam", 1, "pDataFinal: Data final inválida, verifique!\n"},
      {"no report", "run", 2, ""},
      {"no subcommand", "", 2, ""},
      {"parameter without =", run + "-p pModo", 2, "--param"},
      {"unknown format", run + "--format doc", 2, ""},
      {"missing database", "--plugins " TEST_PLUGIN_DIR " run RptTestReport --format trace --db /nao/ha/banco.fdb", 3, "/nao/ha/banco.fdb"},
      {"missing plug-in", "--plugins " TEST_PLUGIN_DIR " run RptNaoExiste --format trace --db " + db.path(), 3, "RptNaoExiste.so"},
      {"bad SQL", run + "-p pModo=sqlruim", 3, "TABELA_QUE_NAO_EXISTE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Rpthost(c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    // Code 1 needs the whole of standard error to equal the report's message, newline included;
    // other codes only need the text somewhere inside it.
    if (c.code == 1) {
      EXPECT_EQ(o.err, c.err);
    } else if (!c.err.empty()) {
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
  }
}

TEST(Rpthost, HandsOverValuesBeforeTheRunAndListsVersions) {
  ScratchDatabase db;
  Outcome o = Rpthost("--plugins " TEST_PLUGIN_DIR " run RptTestReport --format trace --db " + db.path() + " -p pModo=cabe --value pTitulo=Olá");
  ASSERT_EQ(o.code, 0) << o.err;
  // rfind with position 0 tests that the trace starts with this event, so the value reached the
  // plug-in before the run began.
  EXPECT_EQ(o.out.rfind(R"({"event":"value","key":"pTitulo","text":"Olá"})", 0), 0u) << o.out;
  EXPECT_NE(o.out.find(R"({"event":"end"})"), std::string::npos);

  Outcome list = Rpthost("--plugins " TEST_PLUGIN_DIR " list");
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("RptTestReport"), std::string::npos);
  // list prints each plug-in's version in brackets.
  EXPECT_NE(list.out.find("[versao: 9.8.7.6]"), std::string::npos);
}

TEST(Rpthost, DocumentIsWrittenOnlyWhenTheRunSucceeds) {
  ScratchDatabase db;
  std::string out = TempPath(".txt");
  Outcome ok = Rpthost("--plugins " TEST_PLUGIN_DIR " run RptTestReport --format txt --db " + db.path() + " -p pModo=linhas -p pQtd=3 -o " + out);
  ASSERT_EQ(ok.code, 0) << ok.err;
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("linha 3"), std::string::npos) << text;
  // Removed so the failed run below is judged by whether it creates the file at all.
  std::remove(out.c_str());
  Outcome failed = Rpthost("--plugins " TEST_PLUGIN_DIR " run RptTestReport --format txt --db " + db.path() + " -p pModo=erro -o " + out);
  EXPECT_EQ(failed.code, 1);
  // A run that ends with code 1 leaves no file at its output path.
  EXPECT_FALSE(std::ifstream(out).good());
}

// The form of a real deliverable: what a user may type, and what its rules do.
TEST(Rpthost, RefusesParametersTheFormWouldNotTake) {
  // No --plugins, so RptInstallmentsDue comes from the program's default plug-in folder.
  const std::string run = "run RptInstallmentsDue --format trace --db " + DemoDatabase() + " ";
  // Valid values for both required parameters, so each case fails only on the one thing it
  // changes.
  const std::string ok = "-p pCodigoEscrit=1 -p pDataFinal=31/12/2026 ";
  struct Case {
    const char* name;
    std::string args;
    std::string err;  // the whole of standard error
  };
  // The first two unknown names lie one letter from a real one and get a suggestion; the third
  // resembles none and gets only the hint.
  const Case cases[] = {
      {"unknown name, the closest suggested", ok + "-p pDataFinall=31/12/2026",
       "rpthost: parâmetro desconhecido 'pDataFinall'; quis dizer 'pDataFinal'? (rpthost params mostra os parâmetros do relatório)\n"},
      {"misspelt name", ok + "-p pPesoaPagamento=3",
       "rpthost: parâmetro desconhecido 'pPesoaPagamento'; quis dizer 'pPessoaPagamento'? (rpthost params mostra os parâmetros do relatório)\n"},
      {"nothing like any name", ok + "-p pXyzzyQuux=1",
       "rpthost: parâmetro desconhecido 'pXyzzyQuux' (rpthost params mostra os parâmetros do relatório)\n"},
      {"malformed date", "-p pCodigoEscrit=1 -p pDataFinal=31/13/2026",
       "rpthost: pDataFinal (Vencimento final): '31/13/2026' não é uma data (dd/mm/aaaa)\n"},
      {"malformed integer", "-p pCodigoEscrit=um -p pDataFinal=31/12/2026",
       "rpthost: pCodigoEscrit (Empresa): 'um' não é um número inteiro\n"},
      {"malformed codes", ok + "-p \"pCodImovel=1;x\"",
       "rpthost: pCodImovel (Imóveis): '1;x' não é uma lista de códigos (ex.: 1;3;10..20)\n"},
      {"a choice it does not offer", ok + "-p pModelo=3",
       "rpthost: pModelo (Modelo): '3' não é uma das opções (1 Analítico, 2 Sintético)\n"},
      {"yes/no", ok + "-p pExibirObs=S", "rpthost: pExibirObs (Exibir observação da entrada): 'S' não é 0 (não) nem 1 (sim)\n"},
      {"required missing", "-p pDataFinal=31/12/2026", "rpthost: pCodigoEscrit (Empresa): obrigatório\n"},
      {"required left blank", "-p pCodigoEscrit=1 -p \"pDataFinal= \"", "rpthost: pDataFinal (Vencimento final): obrigatório\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Rpthost(run + c.args);
    // Each refusal is code 2 with one exact line on standard error, and nothing on standard
    // output.
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "") << "a refused run starts nothing";
  }
}

TEST(Rpthost, DefaultsFillTheFormAndTextsReachThePlugInAsTyped) {
  // pModelo defaults to the analytic model: its column heads (8) print under the page header.
  Outcome o = Rpthost("run RptInstallmentsDue --format trace --db " + DemoDatabase() + " -p pCodigoEscrit=1 -p \"pDataFinal= 31/12/2026 \"");
  // The date padded with spaces must still be taken for the run to succeed.
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find(R"({"event":"section","number":8,)"), std::string::npos);
  EXPECT_NE(o.out.find(R"({"event":"section","number":10,)"), std::string::npos);
  // No form event: with the default model no rule turned anything off.
  EXPECT_EQ(o.out.find(R"("event":"form")"), std::string::npos);
}

TEST(Rpthost, TheFormRulesOfAReportRunBeforeIt) {
  const std::string run = "run RptInstallmentsDue --format trace --db " + DemoDatabase() + " -p pCodigoEscrit=1 -p pDataFinal=31/12/2026 ";
  // The observation of the down payment belongs to the analytic model only.
  Outcome analytic = Rpthost(run + "-p pModelo=1 -p pExibirObs=1");
  // The analytic model keeps pExibirObs, so standard error stays empty and no form event is
  // traced.
  ASSERT_EQ(analytic.code, 0) << analytic.err;
  EXPECT_EQ(analytic.err, "");
  EXPECT_EQ(analytic.out.find(R"("event":"form")"), std::string::npos);

  // With the synthetic model the rules turn pExibirObs off: the same notice reaches standard error
  // after "rpthost: " and the trace as a form event, and section 17 is not printed.
  Outcome synthetic = Rpthost(run + "-p pModelo=2 -p pExibirObs=1");
  ASSERT_EQ(synthetic.code, 0) << synthetic.err;
  const std::string notice = "pExibirObs (Exibir observação da entrada): desativado pelas regras do formulário; o valor '1' não é usado";
  EXPECT_EQ(synthetic.err, "rpthost: " + notice + "\n");
  EXPECT_NE(synthetic.out.find(R"({"event":"form","param":"pExibirObs","message":")" + notice + R"("})"), std::string::npos);
  EXPECT_EQ(synthetic.out.find(R"({"event":"section","number":17,)"), std::string::npos);

  // The receipts have no rules of their own: the run goes through the form untouched.
  Outcome receipt = Rpthost("run RptInstallmentReceipt --format trace --db " + DemoDatabase() +
                            " -p pCodigoEscrit=1 -p pCompet=01/07/2025 -p pQtdeCopias=2");
  // A report without rules of its own: no notice, no form event, and the trace reaches its end
  // event.
  ASSERT_EQ(receipt.code, 0) << receipt.err;
  EXPECT_EQ(receipt.err, "");
  EXPECT_EQ(receipt.out.find(R"("event":"form")"), std::string::npos);
  EXPECT_NE(receipt.out.find(R"({"event":"end"})"), std::string::npos);
}

TEST(Rpthost, SaysWhatEachReportAsksFor) {
  Outcome table = Rpthost("params RptInstallmentsDue");
  ASSERT_EQ(table.code, 0) << table.err;
  EXPECT_NE(table.out.find("pModelo"), std::string::npos);
  EXPECT_NE(table.out.find("1 Analítico, 2 Sintético"), std::string::npos);

  Outcome as_json = Rpthost("params RptInstallmentsDue --json");
  ASSERT_EQ(as_json.code, 0) << as_json.err;
  // parse throws on output that is not JSON, which fails the test.
  auto defs = nlohmann::json::parse(as_json.out);
  EXPECT_EQ(defs["report"], "RptInstallmentsDue");
  ASSERT_FALSE(defs["params"].empty());
  // The first parameter in the JSON is pCodigoEscrit, required, with the lookup ESCRITORIO.
  EXPECT_EQ(defs["params"][0]["name"], "pCodigoEscrit");
  EXPECT_EQ(defs["params"][0]["required"], true);
  EXPECT_EQ(defs["params"][0]["lookup"], "ESCRITORIO");

  Outcome list = Rpthost("list");
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_NE(list.out.find("Parcelas a receber de uma empresa"), std::string::npos) << list.out;

  Outcome none = Rpthost("--plugins " TEST_PLUGIN_DIR " params RptTestReport");
  // The test report has no params.toml beside it, so params fails with code 3 naming that file.
  EXPECT_EQ(none.code, 3);
  EXPECT_NE(none.err.find("RptTestReport.params.toml"), std::string::npos) << none.err;
}

}  // namespace
