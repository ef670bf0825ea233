#pragma once
// The preference store: integers and strings by key in an SQLite file. Every write is its own
// committed transaction, so a write that returned survives a crash of the game; it is not synced
// to disk at once (WAL mode, normal syncing: a sync took up to 50 ms on a busy disk, several
// frames), so a power cut may lose the last writes, never the store. A file that SQLite reports
// is not a database, or is corrupt, is moved aside (never overwritten), logged, and a fresh
// store is used. Opening takes the store's write lock and keeps it until the store is closed, so
// no other program writes meanwhile and no write of ours waits for one. A store that is busy
// (another program holds its lock, even only a writer's) is waited for; when it stays busy, or
// cannot be opened for any other reason, opening fails and leaves the file as it is.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace bv::engine {

class Log;

class Prefs {
 public:
  static constexpr std::chrono::milliseconds kDefaultBusyWait{2000};

  // Opens (or creates) the store at `path`; ":memory:" keeps it in memory. A locked store is
  // waited for up to `busy_wait` at each step; throws std::runtime_error naming the file when
  // the store cannot be used and is not damaged.
  Prefs(const std::string& path, Log& log, std::chrono::milliseconds busy_wait = kDefaultBusyWait);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  [[nodiscard]] bool has_key(std::string_view key) const;
  [[nodiscard]] std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
  [[nodiscard]] std::string get_string(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] std::optional<std::string> find_string(std::string_view key) const;
  void set_int(std::string_view key, std::int32_t value);
  void set_string(std::string_view key, std::string_view value);
  void delete_key(std::string_view key);
  void delete_all();

  // Runs `work` as one transaction: its writes all land or, when it throws, none do (the
  // exception goes on). Another program's writes wait until it ends, so a check made inside
  // holds for its writes. Nested calls join the outer transaction.
  void atomically(const std::function<void()>& work);

  // Where a damaged file was moved to, if one was found when opening.
  [[nodiscard]] const std::string& moved_aside() const { return moved_aside_; }

 private:
  struct Value {
    bool is_int;
    std::int64_t number;
    std::string text;
  };
  [[nodiscard]] std::optional<Value> read(std::string_view key) const;
  void write(std::string_view key, const Value& value);
  void exec(const char* sql);
  enum class Opened { ok, damaged };
  // ok or damaged; throws for a store that cannot be used for another reason.
  Opened open_checked(const std::string& path);

  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> db_;
  Log& log_;
  std::chrono::milliseconds busy_wait_;
  std::string moved_aside_;
  bool in_transaction_ = false;
};

}  // namespace bv::engine
