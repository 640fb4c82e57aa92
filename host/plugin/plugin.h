// A report plug-in: a shared library exporting Imprimir and ClassDll.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/report/base_dll.h"

namespace host {

class Plugin {
 public:
  // Loads the library and resolves both exports; HostError naming the file when it cannot.
  static std::unique_ptr<Plugin> Load(const std::string& path);
  ~Plugin();

  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }  // the file name without ".so"
  const TnrwBaseDllClass* ClassDll() const { return class_dll_(); }
  void Imprimir(TObject* report) const { imprimir_(report); }

 private:
  Plugin() = default;
  std::string path_, name_;
  void* handle_ = nullptr;
  void (*imprimir_)(TObject*) = nullptr;
  const TnrwBaseDllClass* (*class_dll_)() = nullptr;
};

// The folder rpthost looks for plug-ins in: $RPTHOST_PLUGINS, else the folder
// of the host library itself (the build puts both side by side).
std::string DefaultPluginFolder();
// The path of a report given by name ("RptInstallmentsDue") or by path.
std::string ResolvePlugin(const std::string& report, const std::string& folder);
// The deliverables in a folder: every Rpt*.so, sorted.
std::vector<std::string> ListPlugins(const std::string& folder);

}  // namespace host
