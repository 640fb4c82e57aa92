// TnrwBaseDll: the base class of every report class, and the class reference
// a plug-in hands to the host.
//
// A report class overrides the virtual operations below (in slot order) and
// is instantiated through its class reference, the virtual constructor.
// After construction the base calls DepoisConfigurar on an instance created
// for printing, so the instance that runs ImprimirInterno is the one whose
// column-header handler the host calls; the base destructor removes that
// handler from the report object, so no freed instance is ever called.
#pragma once

#include <string>
#include <vector>

#include "host/report/object.h"
#include "host/report/params.h"
#include "host/report/report.h"

namespace host {

class TnClientDataSet;
class TnrwBaseDll;
class TnDMReport;

// A class reference: the report class's name and its virtual constructor.
struct TnrwBaseDllClass {
  const char* name;
  TnrwBaseDll* (*Create)(TnrwReport* report);
};

class TnrwBaseDll : public TObject {
 public:
  explicit TnrwBaseDll(TnrwReport* report);
  ~TnrwBaseDll() override;

  // ---- virtual operations, in slot order ----
  virtual std::string Versao();
  virtual std::vector<int> CriarListaSectionsParaZebrar();
  virtual std::vector<int> CriarListaSectionsTrocaCor();
  virtual void RepInterno(TnDMReport* module);
  virtual void ImprimirInterno();
  virtual void DoParamChange(TObject* sender, TnpqParamItem* param);
  virtual void DoParamEnter(TObject* sender, TnpqParamItem* param);
  virtual void DoParamExit(TObject* sender, TnpqParamItem* param);
  virtual void DoZebradoBeforeSection(TObject* sender, int section);
  virtual void DepoisConfigurar(TObject* parent);
  virtual void AntesConfigurar(TObject* parent);
  // Runs once the most derived constructor has finished (see the header comment).
  virtual void AfterConstruction();

  // ---- what the base offers ----
  TnrwReport* Report;
  TnClientDataSet* HostDataSet() const;
  std::string RepParam(const std::string& name) const;
  void RepPrintSection(int section);
  void RepEndOfPage(bool end);
  void RepShowProgress(int current, int total);
};

namespace detail {
const char* ShortClassName(const char* mangled);
}

// The class reference of report class T: ClassOf<TRptInstallmentsDue>().
template <class T>
const TnrwBaseDllClass* ClassOf() {
  static const TnrwBaseDllClass reference{detail::ShortClassName(typeid(T).name()), [](TnrwReport* report) -> TnrwBaseDll* {
                                            T* instance = new T(report);
                                            try {
                                              instance->AfterConstruction();
                                            } catch (...) {
                                              delete instance;
                                              throw;
                                            }
                                            return instance;
                                          }};
  return &reference;
}

}  // namespace host
