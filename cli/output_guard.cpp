/*
 * Keeps a command from overwriting files it works with. OutputConflict rebuilds the input paths a
 * run would use, with the same defaults for plug-in folder, database and layout, and compares each
 * to -o by file identity; DatabaseConflict refuses an existing path unless forced. Both return ""
 * to allow and a message to refuse.
 */
#include "cli/output_guard.h"

#include <filesystem>
#include <vector>

#include "host/plugin/plugin.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// Two names of one file (links and relative paths included).
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Empty names never match; the error code keeps a failed comparison, such as with a
  // not-yet-existing output, from throwing and makes it count as different.
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string OutputConflict(const host::RunRequest& request) {
  if (request.output.empty()) return "";
  const std::string folder = request.plugin_folder.empty() ? host::DefaultPluginFolder() : request.plugin_folder;
  const fs::path plugin = host::ResolvePlugin(request.report, folder);
  const fs::path beside = plugin.parent_path() / plugin.stem();
  const std::string database = request.database.empty() ? host::DefaultDemoDatabase() : request.database;
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"o banco de dados", database},
      {"o layout", request.layout.empty() ? beside.string() + ".toml" : request.layout},
      {"as definições de parâmetros", beside.string() + ".params.toml"},
      {"o plug-in", plugin.string()},
  };
  for (const auto& [what, path] : inputs) {
    if (SameFile(request.output, path))
      return "-o " + request.output + " é " + what + " da execução; escolha outro arquivo de saída";
  }
  return "";
}

std::string DatabaseConflict(const std::string& path, bool force) {
  std::error_code ec;
  // symlink_status makes even a dangling link count as existing, so replacing it still needs
  // --force.
  if (force || !fs::exists(fs::symlink_status(path, ec))) return "";
  return "o arquivo " + path + " já existe; use --force para substituí-lo";
}

}  // namespace cli
