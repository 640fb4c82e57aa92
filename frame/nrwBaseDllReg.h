// The registration unit compiled into every plug-in.
//
// Loading the library is the whole registration: the report unit names its
// class once with REGISTER_REPORT_CLASS, which sets FClassDll while the
// library starts. The host then reaches the library through two exports:
// ClassDll hands it the report class, Imprimir runs one report.
#pragma once

#include <cstdint>
#include <string>

#include "host/report/base_dll.h"

namespace frame {

// The library's report class; null until start-up has run, then never changed.
extern const host::TnrwBaseDllClass* FClassDll;

struct Registration {
  explicit Registration(const host::TnrwBaseDllClass* cls) {
    if (!FClassDll) FClassDll = cls;
  }
};

// "Erro: Endereço: 0012AB00 nao é de relatório." — the reference as upper-case
// hexadecimal, zero-padded to 8 digits (a longer 64-bit address is written whole).
std::string NotAReportMessage(uintptr_t reference);

}  // namespace frame

extern "C" {
void Imprimir(host::TObject* report);
const host::TnrwBaseDllClass* ClassDll();
}

#define REGISTER_REPORT_CLASS(T) \
  static const ::frame::Registration report_class_registration_{::host::ClassOf<T>()}
