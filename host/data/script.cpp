// The script runner: the schema, the demo data and test fixtures.
#include <strings.h>

#include <cctype>
#include <cstring>

#include "host/data/connection.h"
#include "host/runtime/exceptions.h"

namespace host {

namespace {

// DDL is committed as it runs, as isql does: later statements use what it made.
bool IsDdl(const std::string& statement) {
  // Only the start of the trimmed statement is compared, ignoring case; "SET GENERATOR" needs both
  // words with exactly one space between them.
  static const char* kWords[] = {"CREATE", "ALTER", "DROP", "RECREATE", "DECLARE", "COMMENT", "GRANT", "REVOKE", "SET GENERATOR"};
  for (const char* w : kWords)
    if (strncasecmp(statement.c_str(), w, strlen(w)) == 0) return true;
  return false;
}

}  // namespace

// Splits the text at the current terminator while keeping quoted text whole and dropping comments,
// then runs each statement. statement_line holds the line of the statement's first non-space
// character, so an error names the line where the statement starts.
void Connection::RunScript(const std::string& text, const std::string& script_name) {
  std::string term = ";";
  std::string current;
  size_t line = 1, statement_line = 1;
  bool in_statement = false;
  // Trims the statement and drops it when it is blank. "SET TERM x" changes the terminator for the
  // statements that follow instead of running, and COMMIT commits the work so far.
  auto finish = [&](std::string statement) {
    size_t a = statement.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return;
    size_t z = statement.find_last_not_of(" \t\r\n");
    statement = statement.substr(a, z - a + 1);
    if (strncasecmp(statement.c_str(), "SET TERM", 8) == 0) {
      std::string t = statement.substr(8);
      size_t s = t.find_first_not_of(" \t\r\n");
      // For "SET TERM ^", the remainder " ^" trims to "^".
      term = t.substr(s, t.find_last_not_of(" \t\r\n") - s + 1);
      return;
    }
    if (strcasecmp(statement.c_str(), "COMMIT") == 0 || strcasecmp(statement.c_str(), "COMMIT WORK") == 0) {
      Commit();
      return;
    }
    try {
      // Statements of a script run as written: ":name" inside a procedure body is a variable.
      ExecuteAsWritten(statement);
      if (IsDdl(statement)) Commit();
    } catch (const HostError& e) {
      // The failure is rethrown with the script's name and the statement's first line, so the
      // message points into the script.
      throw HostError("script " + script_name + ", linha " + std::to_string(statement_line) + ": " + e.what());
    }
  };
  size_t i = 0, n = text.size();
  while (i < n) {
    char c = text[i];
    if (!in_statement && !std::isspace(static_cast<unsigned char>(c))) {
      in_statement = true;
      statement_line = line;
    }
    if (c == '\n') ++line;
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      // Stops at a quote that is not followed by another. A doubled quote is stepped over as two
      // characters so it does not end the text, and newlines inside still advance the line count.
      while (j < n && !(text[j] == c && (j + 1 >= n || text[j + 1] != c))) {
        if (text[j] == c) ++j;  // doubled quote
        if (text[j] == '\n') ++line;
        ++j;
      }
      current.append(text, i, std::min(j + 1, n) - i);
      i = j + 1;
      continue;
    }
    if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      size_t j = text.find('\n', i);
      if (j == std::string::npos) j = n;
      // A comment that comes before any statement text resets in_statement, so the statement's
      // line is taken from its first real character rather than from the comment.
      if (current.find_first_not_of(" \t\r\n") == std::string::npos) in_statement = false;
      i = j;
      continue;
    }
    if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t j = text.find("*/", i + 2);
      j = (j == std::string::npos) ? n : j + 2;
      for (size_t k = i; k < j; ++k)
        if (text[k] == '\n') ++line;
      if (current.find_first_not_of(" \t\r\n") == std::string::npos) in_statement = false;
      i = j;
      continue;
    }
    // The terminator is tested only after quotes and comments are handled, so a ";" inside either
    // of them never splits a statement.
    if (text.compare(i, term.size(), term) == 0) {
      finish(current);
      current.clear();
      in_statement = false;
      i += term.size();
      continue;
    }
    current += c;
    ++i;
  }
  // Text after the last terminator still runs, and the final Commit keeps the effects of a script
  // that has no closing COMMIT.
  finish(current);
  Commit();
}

}  // namespace host
