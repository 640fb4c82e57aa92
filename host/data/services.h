// The data services a report calls: queries into data sets, look-ups of one
// value, and the company logo. They run on the connection of the current run,
// which the host sets with ScopedConnection before it calls Imprimir.
#pragma once

#include <memory>
#include <string>

#include "host/data/dataset.h"
#include "host/data/mapper.h"
#include "host/runtime/variant.h"

namespace host {

class Connection;
class TnrwReport;

// Makes connection the current one for the calling thread while it lives.
class ScopedConnection {
 public:
  explicit ScopedConnection(Connection* connection);
  ~ScopedConnection();
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

 private:
  Connection* previous_;
};
Connection* CurrentConnection();  // HostError when no run has set one

using TnClientDataSetPtr = std::unique_ptr<TnClientDataSet>;

// Runs sql with params (unassigned: none; a scalar: one; an array: several,
// bound to the distinct :names in order of first appearance) and returns the
// rows, the cursor on the first. The trailing arguments are accepted for the
// callers' sake; the host needs none of them.
TnClientDataSetPtr ExecutarSQL(const std::string& sql, const Variant& params = Variant(), bool = true, bool = false,
                               int = -1, const std::string& = "", void* = nullptr, bool = true);

// Runs the data set's statement again with new parameter values. The fields
// and mappers stay bound; the index is kept; the cursor goes to the first row.
void RefreshSQL(TnClientDataSet* dataset, const Variant& params, bool = true);
inline void RefreshSQL(const TnClientDataSetPtr& dataset, const Variant& params, bool b = true) {
  RefreshSQL(dataset.get(), params, b);
}

// Frees the data set with its mappers and clears the reference (nothing for null).
void DestruirSQL(TnClientDataSetPtr& dataset);

struct TnDMConexao {
  static TnClientDataSetPtr ExecuteQueryView(const std::string& sql) { return ExecutarSQL(sql); }
};

struct TnDMSQLDataSet {
  // The value of fields in the first row of table matching condition (the first
  // row when condition is empty): a scalar for one field, an array for a
  // comma-separated list, unassigned when no row matches.
  static Variant PegarValorCampo(const std::string& table, const std::string& fields, const std::string& condition);
};

// The company logo (PNG bytes) held in a blob field; empty when null.
std::string CarregarLogoEmpresa(TnrwReport* report, TField& field);
inline std::string CarregarLogoEmpresa(TnrwReport* report, MappedField& field) {
  return CarregarLogoEmpresa(report, field.field());
}

}  // namespace host

namespace host {

// The finally block of a report: destroys the data sets it names, in the order
// given (the reverse of their opening), when the scope ends, on every path.
class DestruirAoSair {
 public:
  template <class... P>
  explicit DestruirAoSair(P&... datasets) : datasets_{&datasets...} {}
  ~DestruirAoSair() {
    for (TnClientDataSetPtr* d : datasets_) DestruirSQL(*d);
  }
  DestruirAoSair(const DestruirAoSair&) = delete;
  DestruirAoSair& operator=(const DestruirAoSair&) = delete;

 private:
  std::vector<TnClientDataSetPtr*> datasets_;
};

}  // namespace host
