#pragma once

#include <span>

namespace bv::server {

// Schema migrations in order; migration i takes the database from user_version i to i + 1.
std::span<const char* const> schema_migrations();

}  // namespace bv::server
