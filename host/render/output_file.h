// Files a run writes so that nothing is lost and nothing is half-written.
//
// An OutputFile stands for the file a user named with -o (or standard output).
// Its bytes go first to a temporary without a name in the destination's folder
// (so a crash, even SIGKILL, leaves nothing behind) and become the destination
// only in Commit():
//  - a regular file (or a path not there yet) is replaced in one rename, keeping
//    the mode and, where allowed, the owner of the file it replaces; a symbolic
//    link is followed, so the file it points at is replaced and the link stays;
//  - anything else the path names (a FIFO, a device) is written through, as is
//    standard output, after the whole document has been made;
//  - every write, flush, sync and close is checked: a failure is a HostError
//    naming the destination, and the destination keeps what it had.
// A file the user cannot write, or that nobody may write, is refused before
// the run starts.
//
// Writers open path() ("/proc/self/fd/N") with their own streams; what they
// write lands in the temporary.
#pragma once

#include <string>

namespace host {

class OutputFile {
 public:
  // destination "" is standard output.
  explicit OutputFile(const std::string& destination);
  ~OutputFile();  // discards what was written unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& path() const { return temp_path_; }
  // The name messages give: the -o path, or "a saída padrão".
  const std::string& shown_name() const { return shown_; }

  void Commit();

 private:
  void CopyTo(int out_fd) const;
  void Replace();

  std::string destination_;  // as the user named it
  std::string target_;       // a regular file to replace (the link followed), or ""
  std::string shown_;
  int fd_ = -1;
  std::string temp_path_;
  bool has_old_ = false;
  unsigned old_mode_ = 0;
  unsigned old_uid_ = 0, old_gid_ = 0;
};

}  // namespace host
