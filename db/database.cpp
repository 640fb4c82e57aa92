#include "db/database.h"

#include <filesystem>

#include "db/scripts.h"
#include "host/data/connection.h"
#include "host/data/server_login.h"
#include "host/runtime/exceptions.h"

namespace db {

namespace fs = std::filesystem;

const std::string& SchemaScript() {
  static const std::string text(kSchemaSql);
  return text;
}

const std::string& DemoScript() {
  static const std::string text(kDemoSql);
  return text;
}

namespace {
std::unique_ptr<host::Connection> Fresh(const std::string& path) {
  std::error_code ec;
  // A database on a server is made by the server, in its own folders; it
  // refuses to make one over an existing file.
  if (host::ServerOf(path).empty() || fs::exists(path)) {
    fs::remove(path, ec);
    if (ec) throw host::HostError("banco de dados " + path + ": não foi possível substituir: " + ec.message());
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  }
  auto connection = host::Connection::Create(path);
  connection->RunScript(SchemaScript(), "db/schema.sql");
  return connection;
}
}  // namespace

void CreateDatabase(const std::string& path) { Fresh(path); }

void CreateDemoDatabase(const std::string& path) {
  auto connection = Fresh(path);
  connection->RunScript(DemoScript(), "db/demo.sql");
}

}  // namespace db
