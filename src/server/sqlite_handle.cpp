/*
 * Wraps an SQLite connection and its prepared statements, turning error codes into StoreError and
 * freeing handles by ownership. A Statement finds its SQL text in the connection's cache or
 * prepares it there, is bound and stepped, has its columns read, and hands the cached statement
 * back when destroyed. The connection is opened without SQLite's own mutex and the cache has no
 * lock, so one thread at a time may use a SqliteDb with its Statements. A Statement must not
 * outlive its SqliteDb.
 */
#include "server/sqlite_handle.h"

#include <sqlite3.h>

#include "server/store.h"

namespace bv::server {

void SqliteDb::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteDb::CacheCloser::operator()(std::map<std::string, Cached, std::less<>>* cache) const {
  for (auto& [sql, cached] : *cache) sqlite3_finalize(cached.stmt);
  delete cache;
}

SqliteDb::SqliteDb(const std::filesystem::path& file) : cache_(new std::map<std::string, Cached, std::less<>>()) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
  db_.reset(raw);  // a failed open still returns a handle that must be closed
  if (code != SQLITE_OK) {
    // SQLite leaves the handle null when it cannot allocate one; the message then comes from the
    // code alone.
    throw StoreError("cannot open storage " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)));
  }
  sqlite3_extended_result_codes(raw, 1);
}

void SqliteDb::exec(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
  // Copied before the free, because the exception is thrown after it.
  const std::string text = message ? message : "";
  sqlite3_free(message);
  if (code != SQLITE_OK) throw StoreError(std::string("storage: ") + text);
}

void SqliteDb::run(std::string_view sql) { Statement(*this, sql).run(); }

void SqliteDb::check(int code, std::string_view what) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  // sqlite3_errmsg describes the connection's latest call, so a code has to be checked before
  // another call is made.
  throw StoreError("storage: " + std::string(what) + ": " + sqlite3_errmsg(db_.get()));
}

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

Statement::Statement(SqliteDb& db, std::string_view sql) : db_(db) {
  auto& cache = *db.cache_;
  auto it = cache.find(sql);
  if (it == cache.end()) {
    sqlite3_stmt* raw = nullptr;
    // A failed prepare throws here, before anything enters the cache.
    db.check(sqlite3_prepare_v3(db.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr),
             "prepare");
    it = cache.emplace(std::string(sql), SqliteDb::Cached{raw, false}).first;
  }
  if (!it->second.in_use) {
    // Map nodes stay put, so this pointer holds while other SQL is added to the cache.
    borrowed_ = &it->second;
    borrowed_->in_use = true;
    stmt_ = borrowed_->stmt;
    return;
  }
  // The same SQL is already being stepped further out, and sharing it would reset that loop's rows
  // and bindings. This private copy is finalized by owned_.
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v2(db.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  owned_.reset(raw);
  db.check(code, "prepare");
  stmt_ = raw;
}

Statement::~Statement() {
  if (borrowed_ == nullptr) return;
  // An unfinished SELECT would keep its read open until reset. Resetting leaves the bindings in
  // place, so they are cleared separately, or the next borrower would inherit them.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  borrowed_->in_use = false;
}

Statement& Statement::bind(int index, std::int64_t value) {
  db_.check(sqlite3_bind_int64(stmt_, index, value), "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may be gone before
  // step().
  db_.check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT),
            "bind");
  return *this;
}

Statement& Statement::bind_null(int index) {
  db_.check(sqlite3_bind_null(stmt_, index), "bind");
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(stmt_);
  db_.check(code, "step");
  return code == SQLITE_ROW;
}

void Statement::run() {
  while (step()) {
  }
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const {
  // Fetched before the byte count, since this call may convert the value and change its length.
  // NULL reads as an empty string; is_null() tells the two apart.
  const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return chars ? std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace bv::server
