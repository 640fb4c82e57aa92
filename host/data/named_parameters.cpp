// ":name" parameters of a statement, turned into the "?" marks Firebird takes.
#include <strings.h>

#include <cctype>

#include "host/data/connection.h"

namespace host {

// Scans the text once and copies quoted text and comments unchanged, so a colon or question mark
// inside them is never taken for a parameter. Each ":name" becomes "?", and each mark appends to
// slots the index in names of the value it binds. For "a=:X and b=:x and c=?", names is {"X","?"}
// and slots is {0,0,1}.
ParsedStatement ParseNamedParameters(const std::string& sql) {
  ParsedStatement out;
  out.sql.reserve(sql.size());
  size_t i = 0, n = sql.size();
  auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  while (i < n) {
    char c = sql[i];
    if (c == '\'' || c == '"') {  // quoted text or identifier, quotes doubled inside
      size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // When the closing quote is missing, j reaches n, and the min keeps the copy within the
      // text.
      out.sql.append(sql, i, std::min(j + 1, n) - i);
      i = j + 1;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      size_t j = sql.find('\n', i);
      if (j == std::string::npos) j = n;
      out.sql.append(sql, i, j - i);
      i = j;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      size_t j = sql.find("*/", i + 2);
      j = (j == std::string::npos) ? n : j + 2;
      out.sql.append(sql, i, j - i);
      i = j;
    } else if (c == ':' && i + 1 < n && (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
               (i == 0 || !ident(sql[i - 1]))) {
      // Only a colon followed by a letter or underscore, and not preceded by an identifier
      // character (as in "a:b"), starts a name; any other colon is copied as plain text.
      size_t j = i + 1;
      while (j < n && ident(sql[j])) ++j;
      std::string name = sql.substr(i + 1, j - i - 1);
      size_t index = out.names.size();
      for (size_t k = 0; k < out.names.size(); ++k)
        if (out.names[k] != "?" && strcasecmp(out.names[k].c_str(), name.c_str()) == 0) index = k;
      if (index == out.names.size()) out.names.push_back(name);
      out.slots.push_back(index);
      out.sql += '?';
      i = j;
    } else if (c == '?') {  // a positional parameter: always a value of its own
      out.slots.push_back(out.names.size());
      out.names.push_back("?");
      out.sql += c;
      ++i;
    } else {
      out.sql += c;
      ++i;
    }
  }
  return out;
}

}  // namespace host
