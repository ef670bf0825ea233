#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bv::server {

// One open SQLite connection; throws StoreError when the file cannot be opened.
class SqliteDb {
 public:
  explicit SqliteDb(const std::filesystem::path& file);

  sqlite3* get() const { return db_.get(); }
  void exec(const char* sql);
  // Runs a statement without parameters or rows (BEGIN, COMMIT) from the statement cache.
  void run(std::string_view sql);
  // Throws StoreError naming `what` and SQLite's message when `code` is an error.
  void check(int code, std::string_view what) const;

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  friend class Statement;
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  struct CacheCloser {
    void operator()(std::map<std::string, Cached, std::less<>>* cache) const;
  };

  std::unique_ptr<sqlite3, Closer> db_;
  // Statements stay prepared for the life of the connection: parsing SQL on every request was
  // a fifth of the service's work. Declared after db_, so they are finalized before it closes.
  std::unique_ptr<std::map<std::string, Cached, std::less<>>, CacheCloser> cache_;
};

// A prepared statement with positional parameters (1-based), stepped row by row. It borrows the
// connection's cached statement for its SQL (reset when it goes), or prepares its own when that
// one is in use by an outer statement.
class Statement {
 public:
  Statement(SqliteDb& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view value);
  Statement& bind_null(int index);
  // True while a row is available; false once the statement is done.
  bool step();
  void run();  // steps a statement that yields no rows

  std::int64_t integer(int column) const;
  std::string text(int column) const;
  bool is_null(int column) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  SqliteDb& db_;
  std::unique_ptr<sqlite3_stmt, Finalizer> owned_;
  SqliteDb::Cached* borrowed_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace bv::server
