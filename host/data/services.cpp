/*
 * Runs the report data services against a per-thread current connection. ScopedConnection installs
 * a connection and puts the previous one back when destroyed, so scopes nest. Every service
 * reaches the database through CurrentConnection, which raises a HostError when no connection is
 * set. Each query fills a data set's column store, and Open then builds the fields and goes to the
 * first row.
 */
#include "host/data/services.h"

#include "host/data/connection.h"
#include "host/runtime/exceptions.h"

namespace host {

namespace {
thread_local Connection* current_connection = nullptr;
}

// Saves the connection it replaces, so nested scopes restore each other in reverse order.
ScopedConnection::ScopedConnection(Connection* connection) : previous_(current_connection) {
  current_connection = connection;
}
ScopedConnection::~ScopedConnection() { current_connection = previous_; }

Connection* CurrentConnection() {
  if (!current_connection) throw HostError("nenhum banco de dados está aberto para o relatório");
  return current_connection;
}

TnClientDataSetPtr ExecutarSQL(const std::string& sql, const Variant& params, bool, bool, int, const std::string&, void*,
                               bool) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->sql = sql;
  CurrentConnection()->Query(sql, params, ds->store());
  ds->Open();
  return ds;
}

void RefreshSQL(TnClientDataSet* dataset, const Variant& params, bool) {
  if (!dataset) return;
  // The store is emptied first so the new rows replace the old ones; setting the saved index again
  // sorts the new rows and moves to the first row.
  dataset->store().Clear();
  CurrentConnection()->Query(dataset->sql, params, dataset->store());
  std::string index = dataset->IndexFieldNames();
  dataset->SetIndexFieldNames(index);
}

void DestruirSQL(TnClientDataSetPtr& dataset) { dataset.reset(); }

Variant TnDMSQLDataSet::PegarValorCampo(const std::string& table, const std::string& fields,
                                        const std::string& condition) {
  // FIRST 1 limits the result to one row, so IsEmpty below means that no row matched.
  std::string sql = "SELECT FIRST 1 " + fields + " FROM " + table;
  if (!condition.empty()) sql += " WHERE " + condition;
  TnClientDataSet ds;
  CurrentConnection()->Query(sql, Variant(), ds.store());
  ds.Open();
  if (ds.IsEmpty()) return Variant();
  // One column gives its value directly; several give an array in column order.
  if (ds.FieldCount() == 1) return ds.Fields(0).AsVariant();
  std::vector<Variant> values;
  for (int i = 0; i < ds.FieldCount(); ++i) values.push_back(ds.Fields(i).AsVariant());
  return Variant(std::move(values));
}

std::string CarregarLogoEmpresa(TnrwReport*, TField& field) { return field.IsNull() ? std::string() : field.AsString(); }

}  // namespace host
