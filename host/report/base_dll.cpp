/*
 * The base versions of the virtual operations do nothing, return empty section lists, or return a
 * placeholder version, so a report class overrides only what it needs. The Rep helpers forward to
 * Report. ShortClassName turns a type's mangled name into the short class name a class reference
 * carries.
 */
#include "host/report/base_dll.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "host/data/dataset.h"

namespace host {

TnrwBaseDll::TnrwBaseDll(TnrwReport* report) : Report(report) {}

TnrwBaseDll::~TnrwBaseDll() {
  if (Report) Report->OnPrintSection = nullptr;
}

std::string TnrwBaseDll::Versao() { return "[versao: 0.0.0.0]"; }
std::vector<int> TnrwBaseDll::CriarListaSectionsParaZebrar() { return {}; }
std::vector<int> TnrwBaseDll::CriarListaSectionsTrocaCor() { return {}; }
void TnrwBaseDll::RepInterno(TnDMReport*) {}
void TnrwBaseDll::ImprimirInterno() {}
void TnrwBaseDll::DoParamChange(TObject*, TnpqParamItem*) {}
void TnrwBaseDll::DoParamEnter(TObject*, TnpqParamItem*) {}
void TnrwBaseDll::DoParamExit(TObject*, TnpqParamItem*) {}
void TnrwBaseDll::DoZebradoBeforeSection(TObject*, int) {}
void TnrwBaseDll::DepoisConfigurar(TObject*) {}
void TnrwBaseDll::AntesConfigurar(TObject*) {}

void TnrwBaseDll::AfterConstruction() {
  if (Report && Report->Printing()) DepoisConfigurar(nullptr);
}

TnClientDataSet* TnrwBaseDll::HostDataSet() const { return Report ? Report->HostDataSet() : nullptr; }

// Needs a non-null Report, unlike HostDataSet, which answers null without one; a parameter the
// report lacks reads as an empty string.
std::string TnrwBaseDll::RepParam(const std::string& name) const {
  TnpqPowerParam* params = Report->GetParams();
  return params->HasParam(name) ? params->Param(name)->GetAsString() : std::string();
}

void TnrwBaseDll::RepPrintSection(int section) { Report->RepPrintSection(section); }
void TnrwBaseDll::RepEndOfPage(bool end) { Report->RepEndOfPage(end); }
void TnrwBaseDll::RepShowProgress(int current, int total) { Report->CSLShowProgress(current, total); }

namespace detail {
const char* ShortClassName(const char* mangled) {
  // Names live as long as the process: class references hand them out as C strings.
  static std::mutex mutex;
  static std::set<std::string> names;
  int status = 0;
  // A name that cannot be demangled is kept as given; the demangler's buffer comes from malloc,
  // hence free.
  char* s = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && s) ? s : mangled;
  std::free(s);
  size_t colon = name.rfind("::");
  // Drops the namespaces: host::TRptInstallmentsDue becomes TRptInstallmentsDue.
  if (colon != std::string::npos) name = name.substr(colon + 2);
  std::lock_guard<std::mutex> lock(mutex);
  // The set keeps one copy per name and its nodes never move, so the pointer stays valid and equal
  // names share it.
  return names.insert(name).first->c_str();
}
}  // namespace detail

}  // namespace host
