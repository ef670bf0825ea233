#pragma once

#include <filesystem>
#include <memory>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "server/sqlite_handle.h"
#include "server/store.h"
#include "server/write_queue.h"

namespace bv::server {

// The Store in one SQLite file (WAL journal). Reads run on a pool of connections of their own,
// each in its snapshot, so they never wait for a write. Writes commit in groups on one
// connection: the writes that arrive while a batch commits go together into the next
// transaction, each in a savepoint of its own, so a write that fails undoes only itself. A
// batch is synced to disk (the WAL file, as a full-sync commit would) after SQLite's write
// lock is let go, so the next batch commits meanwhile; no write is answered before its sync.
// A read may see a batch in the moment between its commit and its sync. A sync that fails
// stops every later write: the disk's state is not known any more.
class SqliteStore final : public Store {
 public:
  // Creates the folder and the file when missing and brings the schema up to date.
  // Throws StoreError when the folder is not writable or the data is of a newer schema.
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& data_dir);
  // The same for a database file named in full (its folder is made when missing).
  static std::unique_ptr<SqliteStore> open_file(const std::filesystem::path& file);

  static constexpr const char* file_name = "service.sqlite3";
  const std::filesystem::path& file() const { return file_; }
  int schema_version() const;
  ~SqliteStore() override;

  void write(const std::function<void(StoreTx&)>& work) override;
  void read(const std::function<void(StoreTx&)>& work) override;
  StoreUse use() const override;

 private:
  explicit SqliteStore(std::filesystem::path file);
  std::unique_ptr<SqliteDb> connect() const;
  std::unique_ptr<SqliteDb> acquire();
  void release(std::unique_ptr<SqliteDb> db);
  std::uint64_t commit(const std::vector<WriteQueue::Entry*>& batch);
  void sync(std::uint64_t mark);
  int wal_descriptor();  // under sync_mutex_

  std::filesystem::path file_;
  mutable std::mutex mutex_;  // guards idle_ and reading_
  std::vector<std::unique_ptr<SqliteDb>> idle_;
  std::size_t reading_ = 0;
  std::unique_ptr<SqliteDb> writer_;  // only the batch being committed uses it
  bool wal_ = false;                  // in WAL mode: a batch is synced after its commit
  std::mutex sync_mutex_;  // guards what follows
  std::condition_variable synced_now_;
  int wal_fd_ = -1;
  std::string failed_;          // why writes stopped; empty while they go on
  std::uint64_t committed_ = 0;  // batches committed so far
  std::uint64_t synced_ = 0;     // of those, the ones a finished sync covers
  bool syncing_ = false;
  WriteQueue writes_;
};

}  // namespace bv::server
