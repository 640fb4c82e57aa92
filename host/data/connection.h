// A connection to the application's Firebird database.
//
// A plain file path runs the engine embedded in this process (no server);
// "host:/path" (or "host/port:/path") reaches a Firebird server, with the
// login of host/data/server_login.h (or ISC_USER / ISC_PASSWORD). Reports run inside one
// read-only snapshot transaction, so that every query of a run sees the same
// data; scripts and the demo generator write through a read-write one.
//
// Statements take ":name" parameters. Distinct names are bound in order of
// their first appearance, and a repeated name takes the same value; names
// are compared ignoring case.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/variant.h"

namespace host {

class ColumnStore;

// A statement with its ":name" parameters replaced by "?": the names of the
// distinct parameters in order of first appearance, and for each "?" the index
// of its distinct parameter. A "?" is a parameter of its own, named "?".
struct ParsedStatement {
  std::string sql;
  std::vector<std::string> names;
  std::vector<size_t> slots;
};
ParsedStatement ParseNamedParameters(const std::string& sql);

class Connection {
 public:
  enum class Mode { ReadOnlySnapshot, ReadWrite };

  // Opens the database; HostError naming the database when it cannot.
  static std::unique_ptr<Connection> Open(const std::string& database, Mode mode = Mode::ReadOnlySnapshot);
  // Creates an empty database (UTF8, dialect 3) and returns it open for writing.
  static std::unique_ptr<Connection> Create(const std::string& database);

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& database() const { return database_; }

  // Runs a SELECT and appends its rows to store (columns are defined from the
  // statement). params: unassigned or null for none, a scalar for one
  // parameter, an array for several, in order of first appearance.
  void Query(const std::string& sql, const Variant& params, ColumnStore& store);

  // Runs a statement that returns no rows (DDL, DML, EXECUTE PROCEDURE).
  void Execute(const std::string& sql, const Variant& params = Variant());

  // A prepared statement for many executions (the demo generator).
  class Prepared {
   public:
    virtual ~Prepared() = default;
    virtual void Execute(const std::vector<Variant>& values) = 0;
  };
  std::unique_ptr<Prepared> Prepare(const std::string& sql);

  // Ends the write transaction (commit) and starts the next one.
  void Commit();

  // Runs a script: statements ended by ";" (or the terminator set with
  // SET TERM), "--" and "/* */" comments, COMMIT. DDL is committed as it
  // runs, as isql does. Errors name the script and the statement's line.
  void RunScript(const std::string& text, const std::string& script_name);

  // Called with every statement the connection runs (the trace).
  using StatementObserver = std::function<void(const std::string& sql, const std::vector<Variant>& params)>;
  void SetObserver(StatementObserver observer) { observer_ = std::move(observer); }

 private:
  struct Impl;
  // Runs a statement as written, with no parameters (":name" in a procedure body is a variable).
  void ExecuteAsWritten(const std::string& statement);
  Connection(std::string database, std::unique_ptr<Impl> impl);
  std::string database_;
  std::unique_ptr<Impl> impl_;
  StatementObserver observer_;
};

}  // namespace host
