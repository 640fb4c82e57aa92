#include "host/render/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/runtime/exceptions.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string Cause(int error) { return std::strerror(error); }

// A file without a name in folder: O_TMPFILE where the file system has it,
// otherwise a named file unlinked at once (which can never get a name again).
int UnnamedIn(const std::string& folder, bool need_linkable) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0 || need_linkable) return fd;
  std::string pattern = (fs::path(folder) / "rpthost-XXXXXX").string();
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

// The name a temporary takes for the instant between getting a name and
// replacing the destination; a run killed in that instant leaves it, and the
// next run into the same folder removes it.
const char kPendingMark[] = ".rpthost-pendente-";

std::string PendingName(const fs::path& target) {
  std::string name = ".";
  name += target.filename().string();
  name += kPendingMark;
  name += std::to_string(getpid());
  return (target.parent_path() / name).string();
}

void RemoveAbandoned(const fs::path& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    size_t mark = name.rfind(kPendingMark);
    if (name[0] != '.' || mark == std::string::npos) continue;
    std::string pid = name.substr(mark + sizeof kPendingMark - 1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
    ::unlink((folder / name).c_str());
  }
  ::closedir(dir);
}

// Blocks the signals that stop a run while the destination changes hands.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

void WriteAll(int fd, const char* data, size_t size, const std::string& shown) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw HostError("não foi possível gravar " + shown + ": " + Cause(n < 0 ? errno : ENOSPC));
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

OutputFile::OutputFile(const std::string& destination)
    : destination_(destination), shown_(destination.empty() ? "a saída padrão" : destination) {
  std::string folder_for_temp;
  if (!destination.empty()) {
    struct stat st {};
    std::error_code ec;
    fs::path target = fs::path(destination);
    if (::lstat(destination.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      // Follow the link to the file it names, even a dangling one, so that
      // the link itself stays.
      target = fs::weakly_canonical(fs::absolute(destination), ec);
      if (ec) throw HostError("não foi possível criar " + shown_ + ": " + ec.message());
    }
    if (::stat(target.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) throw HostError("não foi possível criar " + shown_ + ": é uma pasta");
      // A file nobody may write is meant to stay, even for a user the system
      // would let through.
      if (::access(target.c_str(), W_OK) != 0 || (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0))
        throw HostError("não foi possível gravar " + shown_ + ": arquivo protegido contra gravação");
      if (S_ISREG(st.st_mode)) {
        has_old_ = true;
        old_mode_ = st.st_mode & 07777;
        old_uid_ = st.st_uid;
        old_gid_ = st.st_gid;
        target_ = target.string();
      }
    } else {
      target_ = target.string();
    }
    if (!target_.empty()) {
      fs::path parent = fs::path(target_).parent_path();
      folder_for_temp = parent.empty() ? "." : parent.string();
      RemoveAbandoned(parent);
      fd_ = UnnamedIn(folder_for_temp, true);
      if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // The folder's file system cannot hold a file without a name: make the
        // document in the temporary folder and copy it beside at the end.
        fd_ = UnnamedIn(fs::temp_directory_path(ec).string(), false);
      }
      if (fd_ < 0) throw HostError("não foi possível criar " + shown_ + ": " + Cause(errno));
    }
  }
  if (fd_ < 0) {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    fd_ = UnnamedIn(ec ? "/tmp" : folder.string(), false);
    if (fd_ < 0) throw HostError("não foi possível criar " + shown_ + ": " + Cause(errno));
  }
  temp_path_ = ProcPath(fd_);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::CopyTo(int out_fd) const {
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw HostError("não foi possível gravar " + shown_ + ": " + Cause(errno));
    if (n == 0) break;
    WriteAll(out_fd, buffer, static_cast<size_t>(n), shown_);
    at += n;
  }
}

void OutputFile::Replace() {
  auto fail = [&](int error) { throw HostError("não foi possível gravar " + shown_ + ": " + Cause(error)); };
  if (::fsync(fd_) != 0) fail(errno);
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd_, has_old_ ? old_mode_ : (0666 & ~mask)) != 0) fail(errno);
  // Another user's file keeps its owner where the system allows it; a file of
  // one's own keeps its group.
  if (has_old_ && ::fchown(fd_, old_uid_, old_gid_) != 0) (void)!::fchown(fd_, static_cast<uid_t>(-1), old_gid_);

  const std::string pending = PendingName(target_);
  SignalsHeld held;
  ::unlink(pending.c_str());
  if (::linkat(AT_FDCWD, temp_path_.c_str(), AT_FDCWD, pending.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    // The temporary lives elsewhere (a file system without unnamed files):
    // copy it beside the destination first.
    int out = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) fail(errno);
    try {
      CopyTo(out);
      if (::fchmod(out, has_old_ ? old_mode_ : (0666 & ~mask)) != 0 || ::fsync(out) != 0) fail(errno);
    } catch (...) {
      ::close(out);
      ::unlink(pending.c_str());
      throw;
    }
    if (::close(out) != 0) {
      int error = errno;
      ::unlink(pending.c_str());
      fail(error);
    }
  }
  if (::rename(pending.c_str(), target_.c_str()) != 0) {
    int error = errno;
    ::unlink(pending.c_str());
    fail(error);
  }
}

void OutputFile::Commit() {
  if (!target_.empty()) {
    Replace();
  } else if (destination_.empty()) {
    CopyTo(STDOUT_FILENO);
  } else {
    // A FIFO or a device: written through, once the document is whole.
    int out = ::open(destination_.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) throw HostError("não foi possível gravar " + shown_ + ": " + Cause(errno));
    try {
      CopyTo(out);
    } catch (...) {
      ::close(out);
      throw;
    }
    if (::close(out) != 0) throw HostError("não foi possível gravar " + shown_ + ": " + Cause(errno));
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace host
