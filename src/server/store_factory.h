#pragma once
// The store the settings name: SQLite in the data folder (the default), an SQLite file, or a
// PostgreSQL database; and where the sessions live with it.
#include <memory>
#include <string>

#include "server/service_settings.h"
#include "server/session_store.h"
#include "server/store.h"

namespace bv::server {

struct OpenedStore {
  std::unique_ptr<Store> store;
  std::string where;  // for the log: the file, or the address without its password
  bool postgres = false;
};

// True for a "postgresql://" or "postgres://" address.
bool is_postgres_url(std::string_view url);

// Opens and migrates the store of `settings.store_url` (empty: the SQLite file in
// `settings.data_dir`). Throws StoreError when it cannot.
OpenedStore open_store(const ServiceSettings& settings);

// The sessions of `settings.sessions`: "memory" in this process, "store" in `store` (shared by
// every process on it); empty: in the store on PostgreSQL, in memory on SQLite.
std::unique_ptr<SessionStore> open_sessions(const ServiceSettings& settings, const OpenedStore& store);

}  // namespace bv::server
