// The pickers of the browser's form: the codes a code parameter may take,
// read from the table its definition names (`lookup`).
//
// Each table has one fixed query, written here: nothing a user sends reaches
// the SQL, and a table without a query has no picker (the field stays a plain
// text field).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace web {

struct PickerEntry {
  long long code = 0;
  std::string name;
};

// Whether the table has a picker; the tables that have one.
bool HasPicker(const std::string& table);
std::vector<std::string> PickerTables();

// The table's codes with their names, in code order, read on a connection of
// their own (read-only); nothing when the table has no picker. HostError when
// the database cannot be read.
std::optional<std::vector<PickerEntry>> ReadPicker(const std::string& database, const std::string& table);

}  // namespace web
