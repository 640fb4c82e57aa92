#include "db/database.h"

#include "host/runtime/exceptions.h"

namespace db {

void CreateScaledDatabase(const std::string& path, int, unsigned) {
  throw host::HostError("banco de dados " + path + ": a geração em escala ainda não está disponível");
}

}  // namespace db
