// Making databases: empty with the schema, the demo, or a generated one at scale.
// The schema and demo scripts are compiled into the program, so rpthost needs
// no file beside it. An existing file at the path is replaced; a database on a
// server ("host/port:/path") is made by the server and must not exist yet.
#pragma once

#include <string>

namespace db {

const std::string& SchemaScript();
const std::string& DemoScript();

void CreateDatabase(const std::string& path);
void CreateDemoDatabase(const std::string& path);
// About scale thousand installments with everything they hang on, the same
// for the same seed.
void CreateScaledDatabase(const std::string& path, int scale, unsigned seed);

}  // namespace db
