// Who this process is to a Firebird server.
//
// A database named "host:/path" or "host/port:/path" lives on a server, which
// asks for a user and a password: the login set here (rpthost's --user and
// --password-file), or else ISC_USER and ISC_PASSWORD, which the client
// library reads itself. A file path is opened by the embedded engine, which
// takes the user name only. The password stays in memory: it is never put on
// a command line, in a message or in a trace.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct ServerLogin {
  std::string user;      // "" for ISC_USER, or SYSDBA when that is unset
  std::string password;  // "" for ISC_PASSWORD
};

// The login that every connection opened from now on presents.
void SetServerLogin(ServerLogin login);
const ServerLogin& CurrentServerLogin();

// The password on the first line of a file (its line end dropped); HostError
// naming the file when it cannot be read or holds no password.
std::string ReadPasswordFile(const std::string& path);

// "host" or "host/port" of a server database, "" for a file opened embedded.
std::string ServerOf(const std::string& database);

// The message for a database that could not be opened: the database, and for
// a server the refused login or the silent server in the user's words, then
// the engine's own text. error_code is the engine's first error code.
std::string OpenFailureMessage(const std::string& database, std::intptr_t error_code,
                               const std::string& engine_text);

}  // namespace host
