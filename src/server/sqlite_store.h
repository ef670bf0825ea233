#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sqlite_handle.h"
#include "server/store.h"

namespace bv::server {

// The Store in one SQLite file (WAL journal, full sync), with a pool of connections so
// requests on different threads read in parallel; writers queue on the write lock.
class SqliteStore final : public Store {
 public:
  // Creates the folder and the file when missing and brings the schema up to date.
  // Throws StoreError when the folder is not writable or the data is of a newer schema.
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& data_dir);

  static constexpr const char* file_name = "service.sqlite3";
  const std::filesystem::path& file() const { return file_; }
  int schema_version() const;

  void write(const std::function<void(StoreTx&)>& work) override;
  void read(const std::function<void(StoreTx&)>& work) override;

 private:
  explicit SqliteStore(std::filesystem::path file);
  std::unique_ptr<SqliteDb> connect() const;
  std::unique_ptr<SqliteDb> acquire();
  void release(std::unique_ptr<SqliteDb> db);
  void run(const char* begin, const std::function<void(StoreTx&)>& work);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::mutex write_mutex_;
  std::vector<std::unique_ptr<SqliteDb>> idle_;
};

}  // namespace bv::server
