/*
 * Implements the two exports: Imprimir checks that the host passed a report and that a class was
 * registered, then builds one instance of that class for the report and runs it; ClassDll returns
 * the registered class.
 */
#include "frame/nrwBaseDllReg.h"

#include <cstdio>
#include <memory>

#include "host/runtime/exceptions.h"

namespace frame {

const host::TnrwBaseDllClass* FClassDll = nullptr;

std::string NotAReportMessage(uintptr_t reference) {
  char hex[2 * sizeof(uintptr_t) + 1];
  // Room for every hex digit of the widest address plus the terminator; %08 pads shorter values to
  // eight digits.
  std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(reference));
  return std::string("Erro: Endereço: ") + hex + " nao é de relatório.";
}

}  // namespace frame

extern "C" void Imprimir(host::TObject* report) {
  auto* host_report = dynamic_cast<host::TnrwReport*>(report);
  if (!host_report) throw host::Exception(frame::NotAReportMessage(reinterpret_cast<uintptr_t>(report)));
  if (!frame::FClassDll) throw host::Exception("FClassDll está nil.");
  // One instance per call, freed on every path; an exception reaches the host unchanged.
  std::unique_ptr<host::TnrwBaseDll> instance(frame::FClassDll->Create(host_report));
  instance->ImprimirInterno();
}

extern "C" const host::TnrwBaseDllClass* ClassDll() { return frame::FClassDll; }
