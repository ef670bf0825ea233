/*
 * Keeps typed values in one SQLite table, a row per key, with a flag that tells integers from
 * strings. The constructor opens and checks the file through open_checked, moves a damaged one
 * aside and tries once more; other failures throw. Getters go through read and setters through
 * write, with a statement prepared for each call. atomically groups such calls on the same
 * connection into one transaction.
 */
#include "engine/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "engine/log.h"

namespace bv::engine {

namespace {

// Owns a prepared statement for one scope, so that it is finalized on every way out. Parameters
// count from 1 but result columns from 0, as SQLite has it.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("preference store : ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not outlive it.
  void bind(int i, std::string_view text) { sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT); }
  void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  int step() { return sqlite3_step(stmt_); }
  sqlite3_stmt* get() { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

void Prefs::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }

Prefs::Prefs(const std::string& path, Log& log, std::chrono::milliseconds busy_wait) : log_(log), busy_wait_(busy_wait) {
  if (open_checked(path) == Opened::ok) return;
  // Not a store we can use: keep the file for inspection and start afresh.
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  moved_aside_ = path + ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(path, moved_aside_, ec);
  // WAL mode keeps these companion files beside the database. They move with it, so that the fresh
  // store does not meet an old log; a missing one only sets ec, which is not read.
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(path + suffix, moved_aside_ + suffix, ec);
  log_.error("Preferences : " + path + " is not a valid store; moved aside to " + moved_aside_);
  // If the rename failed, the same damaged file is met again here and the constructor throws.
  if (open_checked(path) != Opened::ok) throw std::runtime_error("preference store : cannot create " + path);
}

Prefs::~Prefs() = default;

namespace {

// Only these mean the file itself is broken; busy, locked, read-only, full or missing
// folders say nothing about what the file holds.
bool is_damage(int code) {
  // Extended codes hold the primary code in the low byte: 267, a kind of SQLITE_CORRUPT, gives 11.
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string wait_text(std::chrono::milliseconds wait) {
  // Tenths are cut, not rounded: 2000 ms gives "2.0 s" and 1550 ms gives "1.5 s".
  return std::to_string(wait.count() / 1000) + "." + std::to_string(wait.count() % 1000 / 100) + " s";
}

}  // namespace

Prefs::Opened Prefs::open_checked(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands back a connection even when opening fails, so it is owned before rc is
  // tested; it must be closed and holds the error text.
  db_.reset(raw);
  const auto refused = [&](int code) -> Opened {
    // The message belongs to the connection, so it is copied before the reset closes it.
    const std::string reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
    db_.reset();
    if (is_damage(code)) return Opened::damaged;
    const int primary = code & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
      throw std::runtime_error("preference store : " + path + " is in use by another program (" + reason +
                               ") after waiting " + wait_text(busy_wait_) + "; nothing was changed");
    }
    throw std::runtime_error("preference store : cannot open " + path + " (" + reason + "); nothing was changed");
  };
  if (rc != SQLITE_OK) return refused(rc);
  sqlite3_extended_result_codes(db_.get(), 1);
  // Set before the statements below, which may have to wait for a lock.
  sqlite3_busy_timeout(db_.get(), static_cast<int>(busy_wait_.count()));
  // The write lock is taken at once and kept for the run (exclusive locking mode): reading passes
  // another writer's lock in WAL mode, so a store held elsewhere was found only by a later write,
  // which stalled the frame thread for the whole wait and was then dropped. Commits are not synced
  // one by one: a sync on a busy disk held the frame thread for several frames.
  for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                          "BEGIN IMMEDIATE",
                          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, is_int INTEGER NOT NULL, "
                          "number INTEGER, text TEXT)",
                          "COMMIT"}) {
    rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    // Closing the connection in refused also drops a transaction left open by a failure after
    // BEGIN.
    if (rc != SQLITE_OK) return refused(rc);
  }
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return refused(rc);
  rc = sqlite3_step(check);
  const auto* result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  // The text belongs to the statement, so it is compared before the finalize. That in turn comes
  // before any reset of db_, because sqlite3_close refuses a connection with unfinalized
  // statements.
  const bool whole = result != nullptr && std::string_view(result) == "ok";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return refused(rc);
  if (!whole) {
    // The check ran and found damage.
    db_.reset();
    return Opened::damaged;
  }
  return Opened::ok;
}

void Prefs::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // SQLite allocated the message, so it is copied and freed before the throw.
    std::string message = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("preference store : " + message);
  }
}

std::optional<Prefs::Value> Prefs::read(std::string_view key) const {
  Statement st(db_.get(), "SELECT is_int, number, text FROM prefs WHERE key = ?1");
  st.bind(1, key);
  if (st.step() != SQLITE_ROW) return std::nullopt;
  Value v{sqlite3_column_int(st.get(), 0) != 0, sqlite3_column_int64(st.get(), 1), {}};
  if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2))) {
    // Taking the length from SQLite keeps text that has zero bytes inside it.
    v.text.assign(t, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 2)));
  }
  return v;
}

void Prefs::write(std::string_view key, const Value& value) {
  // An existing row has all its value columns replaced, so a key can change from integer to string
  // and back.
  Statement st(db_.get(), "INSERT INTO prefs (key, is_int, number, text) VALUES (?1, ?2, ?3, ?4) "
                          "ON CONFLICT(key) DO UPDATE SET is_int = excluded.is_int, number = excluded.number, text = excluded.text");
  st.bind(1, key);
  st.bind(2, static_cast<std::int64_t>(value.is_int ? 1 : 0));
  st.bind(3, value.number);
  st.bind(4, value.text);
  if (st.step() != SQLITE_DONE) log_.error(std::string("Preferences : write failed : ") + sqlite3_errmsg(db_.get()));
}

bool Prefs::has_key(std::string_view key) const { return read(key).has_value(); }

std::int32_t Prefs::get_int(std::string_view key, std::int32_t fallback) const {
  const auto v = read(key);
  // There is no conversion: a key holding the string "7" gives the fallback here.
  return v && v->is_int ? static_cast<std::int32_t>(v->number) : fallback;
}

std::string Prefs::get_string(std::string_view key, std::string_view fallback) const {
  const auto v = read(key);
  return v && !v->is_int ? v->text : std::string(fallback);
}

std::optional<std::string> Prefs::find_string(std::string_view key) const {
  const auto v = read(key);
  // An empty result means no string is stored, which get_string cannot tell from a stored string
  // equal to its fallback.
  if (!v || v->is_int) return std::nullopt;
  return v->text;
}

void Prefs::set_int(std::string_view key, std::int32_t value) { write(key, {true, value, {}}); }
void Prefs::set_string(std::string_view key, std::string_view value) { write(key, {false, 0, std::string(value)}); }

void Prefs::delete_key(std::string_view key) {
  Statement st(db_.get(), "DELETE FROM prefs WHERE key = ?1");
  st.bind(1, key);
  st.step();
}

void Prefs::delete_all() { exec("DELETE FROM prefs"); }

void Prefs::atomically(const std::function<void()>& work) {
  // SQLite does not allow a BEGIN inside a transaction, so nested work just runs; its exception
  // passes up to the outer call, which rolls back.
  if (in_transaction_) {
    work();
    return;
  }
  // IMMEDIATE takes the write lock at once: a second copy of the game reads after this ends.
  exec("BEGIN IMMEDIATE");
  in_transaction_ = true;
  try {
    work();
  } catch (...) {
    in_transaction_ = false;
    // Called directly because exec would throw if the rollback failed, and the exception from the
    // work would be lost.
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  in_transaction_ = false;
  exec("COMMIT");
}

}  // namespace bv::engine
