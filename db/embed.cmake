# Writes OUTPUT: a C++ file defining kSchemaSql and kDemoSql from the scripts.
file(READ ${SCHEMA} schema)
file(READ ${DEMO} demo)
file(WRITE ${OUTPUT} "#include \"db/scripts.h\"\nnamespace db {\nconst char* const kSchemaSql = R\"sql_script(${schema})sql_script\";\nconst char* const kDemoSql = R\"sql_script(${demo})sql_script\";\n}  // namespace db\n")
