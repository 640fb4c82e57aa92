// rpthost as a user runs it: exit codes, messages and outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

struct Outcome {
  int code;
  std::string out, err;
};

Outcome Rpthost(const std::string& args) {
  std::string err_path = TempPath(".err");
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

TEST(Rpthost, ExitCodesAndMessages) {
  ScratchDatabase db;
  std::string run = "--plugins " TEST_PLUGIN_DIR " run RptTestReport --format trace --db " + db.path() + " ";
  struct Case {
    const char* name;
    std::string args;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {"done", run + "-p pModo=linhas", 0, ""},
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
  EXPECT_EQ(o.out.rfind(R"({"event":"value","key":"pTitulo","text":"Olá"})", 0), 0u) << o.out;
  EXPECT_NE(o.out.find(R"({"event":"end"})"), std::string::npos);

  Outcome list = Rpthost("--plugins " TEST_PLUGIN_DIR " list");
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("RptTestReport"), std::string::npos);
  EXPECT_NE(list.out.find("[versao: 9.8.7.6]"), std::string::npos);
}

TEST(Rpthost, DocumentIsWrittenOnlyWhenTheRunSucceeds) {
  ScratchDatabase db;
  std::string out = TempPath(".txt");
  Outcome ok = Rpthost("--plugins " TEST_PLUGIN_DIR " run RptTestReport --format txt --db " + db.path() + " -p pModo=linhas -o " + out);
  ASSERT_EQ(ok.code, 0) << ok.err;
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("linha 3"), std::string::npos) << text;
  std::remove(out.c_str());
  Outcome failed = Rpthost("--plugins " TEST_PLUGIN_DIR " run RptTestReport --format txt --db " + db.path() + " -p pModo=erro -o " + out);
  EXPECT_EQ(failed.code, 1);
  EXPECT_FALSE(std::ifstream(out).good());
}

}  // namespace
