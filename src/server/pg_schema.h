#pragma once

#include <span>

namespace bv::server {

// The schema migrations of the PostgreSQL store, the same steps as the SQLite store's
// (schema_migrations()) in PostgreSQL's dialect: migration i takes the schema from version
// i to i + 1, and both stores at version N hold the same tables.
std::span<const char* const> pg_schema_migrations();

}  // namespace bv::server
