/*
 * Keeps the process-wide server login and turns database names and open failures into messages for
 * the user. SetServerLogin replaces the login that CurrentServerLogin returns, and
 * ReadPasswordFile supplies its password from the first line of a file. ServerOf decides whether a
 * database name points at a server. OpenFailureMessage uses that to add a hint about a refused
 * login or an unreachable server before the engine's own text.
 */
#include "host/data/server_login.h"

#include <ibase.h>

#include <fstream>

#include "host/runtime/exceptions.h"

namespace host {

namespace {
ServerLogin& Login() {
  // A function-local static, so the login is built on first use, whatever order other files are
  // initialised in.
  static ServerLogin login;
  return login;
}
}  // namespace

void SetServerLogin(ServerLogin login) { Login() = std::move(login); }

const ServerLogin& CurrentServerLogin() { return Login(); }

std::string ReadPasswordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostError("arquivo de senha " + path + ": não foi possível ler");
  std::string password;
  std::getline(in, password);
  // Drops a trailing carriage return, so a file saved with CRLF line ends gives the same password
  // as one saved with LF.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) throw HostError("arquivo de senha " + path + ": a primeira linha está vazia");
  return password;
}

std::string ServerOf(const std::string& database) {
  // "host:/path" or "host/port:/path": a colon, and before it a name with at
  // most one slash (the port or service), never a folder of a local path.
  size_t colon = database.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  std::string server = database.substr(0, colon);
  size_t slash = server.find('/');
  // "srv/3050:/db" keeps "srv/3050". "/data/x:y" (a leading slash) and "a/b/c:/d" (two slashes)
  // count as local paths and give "".
  if (slash == 0 || (slash != std::string::npos && server.find('/', slash + 1) != std::string::npos)) return "";
  return server;
}

std::string OpenFailureMessage(const std::string& database, std::intptr_t error_code,
                               const std::string& engine_text) {
  std::string message = "banco de dados " + database + ": não foi possível abrir: ";
  std::string server = ServerOf(database);
  if (!server.empty()) {
    // Any other code adds no hint, and a database with no server gets none at all, which leaves
    // only the engine's text.
    switch (error_code) {
      case isc_login:
        message += "o servidor " + server + " recusou o usuário ou a senha: ";
        break;
      case isc_network_error:
      case isc_net_connect_err:
      case isc_net_connect_listen_err:
      case isc_net_read_err:
      case isc_net_write_err:
        message += "o servidor " + server + " não respondeu: ";
        break;
      default:
        break;
    }
  }
  return message + engine_text;
}

}  // namespace host
