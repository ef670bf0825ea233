#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/pg_connection.h"
#include "server/store.h"

namespace bv::server {

// The Store on PostgreSQL, for several service processes on one database. A pool of
// connections serves reads and writes side by side. A write runs in one transaction at READ
// COMMITTED that takes its user's lock (a transaction-scoped advisory lock) before its first
// step on that user, and a login the lock of its device id first, so the writes of one user take
// turns while other users' go on, no read-modify-write loses an update, and two first logins of
// one device make one account. A read runs in a REPEATABLE
// READ, READ ONLY snapshot and never waits. A commit returns once PostgreSQL has made it
// durable; PostgreSQL shares its syncs between the commits that arrive together.
class PgStore final : public Store {
 public:
  // Connects, takes the schema up to date (under a lock, so processes starting together
  // migrate once) and keeps up to `pool_size` connections. Throws StoreError when the
  // database cannot be reached or is of a newer schema.
  static std::unique_ptr<PgStore> open(const std::string& url, std::size_t pool_size);

  [[nodiscard]] int schema_version();

  void write(const std::function<void(StoreTx&)>& work) override;
  void read(const std::function<void(StoreTx&)>& work) override;
  StoreUse use() const override;

 private:
  PgStore(std::string url, std::size_t pool_size);
  std::unique_ptr<PgConnection> acquire();
  void release(std::unique_ptr<PgConnection> connection);

  std::string url_;
  std::size_t pool_size_;
  mutable std::mutex mutex_;  // guards what follows
  std::condition_variable freed_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  std::size_t open_ = 0;
  std::size_t busy_ = 0;
  std::uint64_t commits_ = 0;
  std::uint64_t writes_ = 0;
};

// A postgresql:// address as it may be shown: the password, when there is one, replaced.
std::string pg_address_for_log(const std::string& url);

}  // namespace bv::server
