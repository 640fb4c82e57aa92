/*
 * Loads report shared libraries with dlopen and resolves their Imprimir and ClassDll exports. It
 * also locates plug-in files by name or by folder. A Plugin owns its library handle and closes it
 * when destroyed, so the stored function pointers are usable only while that Plugin lives.
 */
#include "host/plugin/plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "host/runtime/exceptions.h"

namespace host {

namespace fs = std::filesystem;

std::unique_ptr<Plugin> Plugin::Load(const std::string& path) {
  if (!fs::exists(path)) throw HostError("plug-in " + path + ": arquivo não encontrado");
  std::unique_ptr<Plugin> p(new Plugin());
  p->path_ = path;
  p->name_ = fs::path(path).stem().string();
  // RTLD_NOW makes unresolved symbols fail here rather than midway through a report; RTLD_LOCAL
  // keeps one plug-in's symbols from resolving another's.
  p->handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!p->handle_) throw HostError("plug-in " + path + ": não foi possível carregar: " + dlerror());
  p->imprimir_ = reinterpret_cast<void (*)(TObject*)>(dlsym(p->handle_, "Imprimir"));
  p->class_dll_ = reinterpret_cast<const TnrwBaseDllClass* (*)()>(dlsym(p->handle_, "ClassDll"));
  // Throwing here destroys p, whose destructor closes the already opened handle.
  if (!p->imprimir_ || !p->class_dll_)
    throw HostError("plug-in " + path + ": não exporta Imprimir e ClassDll");
  return p;
}

Plugin::~Plugin() {
  if (handle_) dlclose(handle_);
}

std::string DefaultPluginFolder() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("RPTHOST_PLUGINS"); env && *env) return env;
  Dl_info info{};
  // dladdr on this function yields the file of the library containing this code.
  if (dladdr(reinterpret_cast<void*>(&DefaultPluginFolder), &info) && info.dli_fname)
    return fs::absolute(fs::path(info.dli_fname)).parent_path().string();
  return ".";
}

std::string ResolvePlugin(const std::string& report, const std::string& folder) {
  // A name with a slash or ending in .so is taken as a path. Otherwise "RptX" with folder "/p"
  // becomes "/p/RptX.so".
  if (report.find('/') != std::string::npos || report.ends_with(".so")) return report;
  return (fs::path(folder) / (report + ".so")).string();
}

std::vector<std::string> ListPlugins(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // Errors go to ec, so an unreadable or missing folder yields an empty list.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("Rpt") && name.ends_with(".so")) out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace host
