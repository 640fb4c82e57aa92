// Checks that keep a command from destroying the files it works with.
//
// A run's -o may not name its own database, layout, parameter definitions or
// plug-in: the output would replace them. A database is made only where no
// file is, unless the user asks for the old one to be replaced.
#pragma once

#include <string>

#include "host/plugin/run.h"

namespace cli {

// "" when the output is safe to write; otherwise the message of the refusal.
std::string OutputConflict(const host::RunRequest& request);

// "" when a database may be made at path; otherwise the message of the refusal.
std::string DatabaseConflict(const std::string& path, bool force);

}  // namespace cli
