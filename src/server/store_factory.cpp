/*
 * Picks the storage backend from the store URL, then the place of the sessions to suit it. The
 * store is opened first, and sessions kept in it hold a reference to it, so it must outlive them.
 */
#include "server/store_factory.h"

#include "server/pg_store.h"
#include "server/session_table.h"
#include "server/sqlite_store.h"
#include "server/store_sessions.h"

namespace bv::server {

bool is_postgres_url(std::string_view url) { return url.starts_with("postgresql://") || url.starts_with("postgres://"); }

OpenedStore open_store(const ServiceSettings& s) {
  OpenedStore out;
  if (is_postgres_url(s.store_url)) {
    out.store = PgStore::open(s.store_url, static_cast<std::size_t>(s.store_pool_size));
    out.where = pg_address_for_log(s.store_url);
    out.postgres = true;
    return out;
  }
  auto sqlite = s.store_url.empty() ? SqliteStore::open(s.data_dir) : SqliteStore::open_file(s.store_url);
  // Read before the move below, which leaves `sqlite` null.
  out.where = sqlite->file().string();
  out.store = std::move(sqlite);
  return out;
}

std::unique_ptr<SessionStore> open_sessions(const ServiceSettings& s, const OpenedStore& store) {
  const SessionLimits limits{s.session_idle_s, s.max_sessions};
  // Non-empty text other than "store" selects memory.
  const bool in_store = s.sessions.empty() ? store.postgres : s.sessions == "store";
  if (in_store) return std::make_unique<StoreSessions>(*store.store, limits);
  return std::make_unique<SessionTable>(limits);
}

}  // namespace bv::server
