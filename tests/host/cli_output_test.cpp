// rpthost keeps the user's files: outputs that would replace an input, full
// devices, stopped runs, links, FIFOs and protected files; and it opens
// databases where offices keep them (accented folders, shared by several runs).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Shell puts this path in the shell variable RPTHOST, so the command lines here call "$RPTHOST".
const std::string kRpthost = std::string(PLUGIN_DIR) + "/rpthost";

struct Outcome {
  int code;
  std::string out, err;
};

// Runs a shell command line in which "rpthost" is the built program.
Outcome Shell(const std::string& line) {
  // popen pipes only standard output, so standard error goes to a temporary file that is read back
  // after the command ends.
  std::string err_path = TempPath(".err");
  // The "2>" binds only to the last command of line: for "(run &) ; cat fifo" it captures cat's
  // standard error, and code is cat's status.
  std::string cmd = "RPTHOST=" + kRpthost + "; " + line + " 2>" + err_path;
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

// A file that cannot be opened reads as the empty string, and binary mode keeps the bytes exact
// for comparison.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sorted, so a whole folder compares against a fixed list and any stray file a run left behind
// shows up.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A folder of one test, removed with it.
struct Folder {
  fs::path path = TempPath(".dir");
  Folder() { fs::create_directories(path); }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

class RpthostOutput : public ::testing::Test {
 protected:
  // pModo=linhas with pQtd=3 makes output the tests find by "linha 3"; rest comes last so it can
  // add a format, -o or a shell redirection.
  std::string Run(const std::string& rest) const {
    return "$RPTHOST --plugins " TEST_PLUGIN_DIR " run RptTestReport --db '" + db_.path() + "' -p pModo=linhas -p pQtd=3 " + rest;
  }
  ScratchDatabase db_;
  Folder dir_;
};

// Each case names an input of the run as its output: the run must exit 2, mention "-o " in its
// message and leave that input byte for byte unchanged.
TEST_F(RpthostOutput, AnOutputNamingAnInputOfTheRunIsRefused) {
  const std::string layout = std::string(TEST_PLUGIN_DIR) + "/RptTestReport.toml";
  const fs::path own_layout = dir_.path / "meu.toml";
  // A copied layout given with --layout, so the check covers a layout named on the command line
  // and not only the one beside the plug-in.
  fs::copy_file(layout, own_layout);
  const fs::path link = dir_.path / "atalho.fdb";
  // Output through this link would reach the database, so the check must follow links rather than
  // compare path strings.
  fs::create_symlink(db_.path(), link);
  struct Case {
    const char* name;
    std::string args;
    std::string victim;
  };
  const Case cases[] = {
      {"the database", "--format pdf -o '" + db_.path() + "'", db_.path()},
      {"the database through a link", "--format txt -o '" + link.string() + "'", db_.path()},
      {"the layout beside the plug-in", "--format txt -o " + layout, layout},
      {"the layout given", "--format txt --layout '" + own_layout.string() + "' -o '" + own_layout.string() + "'",
       own_layout.string()},
      {"the plug-in", "--format trace -o " + kTestReport, kTestReport},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Read(c.victim);
    Outcome o = Shell(Run(c.args));
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find("-o "), std::string::npos) << o.err;
    EXPECT_EQ(Read(c.victim), before);
  }
}

TEST_F(RpthostOutput, ADatabaseIsReplacedOnlyWithForce) {
  const fs::path existing = dir_.path / "escritorio.fdb";
  Write(existing, "dados do escritório");
  // Both commands that create a database refuse an existing file with code 2, point to --force and
  // keep its bytes.
  for (const std::string command : {"db init", "demo"}) {
    SCOPED_TRACE(command);
    Outcome refused = Shell("$RPTHOST " + command + " '" + existing.string() + "'");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_EQ(Read(existing), "dados do escritório");
  }
  Outcome forced = Shell("$RPTHOST db init --force '" + existing.string() + "'");
  EXPECT_EQ(forced.code, 0) << forced.err;
  EXPECT_NE(Read(existing), "dados do escritório");
}

// Every write to /dev/full fails with ENOSPC, so each format must exit 3 and pass on the system's
// message.
TEST_F(RpthostOutput, AFullDeviceIsAFailure) {
  const std::string cases[] = {
      Run("--format txt > /dev/full"),
      Run("--format html > /dev/full"),
      Run("--format trace > /dev/full"),
  };
  for (const auto& line : cases) {
    SCOPED_TRACE(line);
    Outcome o = Shell(line);
    EXPECT_EQ(o.code, 3) << o.err;
    EXPECT_NE(o.err.find("No space left on device"), std::string::npos) << o.err;
  }
}

TEST_F(RpthostOutput, LinksAndFifosAreWrittenThroughAndFilesKeepTheirMode) {
  const fs::path target = dir_.path / "relatorio.txt", link = dir_.path / "atalho.txt";
  Write(target, "antigo");
  // Mode 0640, checked after the run, so a file recreated in its place with another mode is
  // caught.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("relatorio.txt", link);
  Outcome o = Shell(Run("--format txt -o '" + link.string() + "'"));
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(Read(target).find("linha 3"), std::string::npos) << Read(target);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const fs::path fifo = dir_.path / "fila";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the run goes into a background
  // subshell while cat reads; through holds cat's output and status.
  Outcome through = Shell("(" + Run("--format txt -o '" + fifo.string() + "'") + " &) ; cat '" + fifo.string() + "'");
  EXPECT_EQ(through.code, 0) << through.err;
  EXPECT_NE(through.out.find("linha 3"), std::string::npos) << through.out;
  struct stat st {};
  // lstat does not follow links, so it reports the kind of the entry at this path itself.
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Exactly these three entries: no temporary or replacement file remains in the folder.
  EXPECT_EQ(Names(dir_.path), (std::vector<std::string>{"atalho.txt", "fila", "relatorio.txt"}));
}

// A read-only file (0444) is refused with code 3 and a message holding its path and a colon,
// keeping its text and mode; a path under a missing folder fails the same way.
TEST_F(RpthostOutput, AnUnwritableOutputIsRefusedByItsName) {
  const fs::path file = dir_.path / "guardado.txt";
  Write(file, "guardado");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Outcome o = Shell(Run("--format txt -o '" + file.string() + "'"));
  EXPECT_EQ(o.code, 3);
  EXPECT_NE(o.err.find(file.string() + ":"), std::string::npos) << o.err;
  EXPECT_EQ(Read(file), "guardado");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const std::string missing = (dir_.path / "nao-ha" / "saida.txt").string();
  Outcome create = Shell(Run("--format txt -o '" + missing + "'"));
  EXPECT_EQ(create.code, 3);
  EXPECT_NE(create.err.find(missing + ":"), std::string::npos) << create.err;
}

TEST_F(RpthostOutput, UsageMistakesAreUsageErrors) {
  Outcome long_key = Shell(Run("--format trace --value " + std::string(200, 'k') + "=1"));
  EXPECT_EQ(long_key.code, 2) << long_key.err;
  EXPECT_NE(long_key.err.find("--value"), std::string::npos) << long_key.err;

  Outcome no_folder = Shell("$RPTHOST --plugins /nao/ha/pasta list");
  EXPECT_EQ(no_folder.code, 2);
  EXPECT_NE(no_folder.err.find("/nao/ha/pasta"), std::string::npos) << no_folder.err;
}

// A run stopped once its query has run: by Ctrl-C, by SIGTERM, or killed.
TEST_F(RpthostOutput, AStoppedRunKeepsTheOldOutputAndLeavesNothing) {
  // 130 and 143 are 128 plus the signal number (2 for SIGINT, 15 for SIGTERM); SIGKILL cannot be
  // caught, so that run has no exit code.
  const struct {
    int signal;
    int code;  // the exit code, or -1 for a run killed outright
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGKILL, -1}};
  // The mark sits beside the test folder, not in it, so the folder listing at the end sees only
  // the output file.
  const fs::path out = dir_.path / "relatorio.pdf", mark = dir_.path.parent_path() / (dir_.path.filename().string() + ".marca");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    Write(out, "antigo");
    std::error_code ec;
    // Removed each round, so a mark left by the previous round cannot end the wait early.
    fs::remove(mark, ec);
    // fork and exec without a shell, so pid is the program itself and the signal reaches it
    // directly.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execl(kRpthost.c_str(), "rpthost", "--plugins", TEST_PLUGIN_DIR, "run", "RptTestReport", "--db",
            db_.path().c_str(), "-p", "pModo=espera", "-p", ("pMarca=" + mark.string()).c_str(), "--format", "pdf",
            "-o", out.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl failed; _exit leaves the child without running the parent's exit
      // handlers.
      _exit(127);
    }
    int status = 0;
    bool exited = false;
    // The mark appears once the query has run; a run that ends first has failed.
    while (!fs::exists(mark)) {
      // WNOHANG reaps a run that has already ended without blocking; otherwise the loop polls
      // every 20 ms.
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      usleep(20000);
    }
    ASSERT_FALSE(exited) << "the run ended before its query had run";
    kill(pid, c.signal);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.code < 0) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), c.code);
    }
    // Whatever the signal, the old output stays and no other file appears beside it.
    EXPECT_EQ(Read(out), "antigo");
    EXPECT_EQ(Names(dir_.path), std::vector<std::string>{"relatorio.pdf"});
  }
  // The mark lies outside the folder that Folder removes, so it is deleted here.
  std::error_code ec;
  fs::remove(mark, ec);
}

TEST(RpthostDatabase, AccentedPathsOpen) {
  Folder dir;
  // A folder name with a space and a ç; every path is single-quoted in the shell lines, and both a
  // fresh and a demo database made here must open for a run.
  const fs::path folder = dir.path / "x ç";
  fs::create_directories(folder);
  const std::string empty = (folder / "banco ção.fdb").string(), demo = (folder / "demonstração.fdb").string();
  Outcome init = Shell("$RPTHOST db init '" + empty + "'");
  EXPECT_EQ(init.code, 0) << init.err;
  Outcome made = Shell("$RPTHOST demo '" + demo + "'");
  ASSERT_EQ(made.code, 0) << made.err;
  for (const std::string& db : {empty, demo}) {
    Outcome run = Shell("$RPTHOST --plugins " TEST_PLUGIN_DIR " run RptTestReport --format trace --db '" + db +
                        "' -p pModo=linhas -p pQtd=3");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("linha 3"), std::string::npos);
  }
}

}  // namespace
