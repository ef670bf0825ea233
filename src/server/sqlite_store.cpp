#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <system_error>

#include "server/sqlite_schema.h"

namespace bv::server {
namespace {

constexpr int busy_timeout_ms = 10000;
constexpr std::size_t max_idle_connections = 32;

std::string_view source_name(PrizeSource source) { return source == PrizeSource::Daily ? "daily" : "vip"; }

Account account_from(const Statement& row) {
  return Account{static_cast<std::int32_t>(row.integer(0)), row.text(1), row.integer(2), row.text(3)};
}

class SqliteTx final : public StoreTx {
 public:
  explicit SqliteTx(SqliteDb& db) : db_(db) {}

  std::optional<Account> find_user(std::int32_t user_id) override {
    Statement q(db_, "SELECT user_id, device_id, coins, signup_time FROM users WHERE user_id = ?1");
    q.bind(1, user_id);
    if (!q.step()) return std::nullopt;
    return account_from(q);
  }

  std::optional<Account> find_device(std::string_view device_id) override {
    Statement q(db_, "SELECT user_id, device_id, coins, signup_time FROM users WHERE device_id = ?1");
    q.bind(1, device_id);
    if (!q.step()) return std::nullopt;
    return account_from(q);
  }

  Account create_user(std::string_view device_id, std::string_view signup_time, std::int64_t coins,
                      std::int64_t now) override {
    Statement q(db_,
                "INSERT INTO users (device_id, coins, signup_time, created_at) VALUES (?1, ?2, ?3, ?4) "
                "RETURNING user_id, device_id, coins, signup_time");
    q.bind(1, device_id).bind(2, coins).bind(3, signup_time).bind(4, now);
    if (!q.step()) throw StoreError("storage: account not created");
    Account account = account_from(q);
    q.run();
    return account;
  }

  void set_coins(std::int32_t user_id, std::int64_t coins) override {
    Statement(db_, "UPDATE users SET coins = ?2 WHERE user_id = ?1").bind(1, user_id).bind(2, coins).run();
  }

  std::vector<std::int32_t> completed(std::int32_t user_id) override {
    Statement q(db_, "SELECT sub_level_id FROM completions WHERE user_id = ?1");
    q.bind(1, user_id);
    std::vector<std::int32_t> out;
    while (q.step()) out.push_back(static_cast<std::int32_t>(q.integer(0)));
    return out;
  }

  void mark_completed(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) override {
    Statement(db_,
              "INSERT INTO completions (user_id, sub_level_id, completed_at) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (user_id, sub_level_id) DO UPDATE SET completed_at = excluded.completed_at")
        .bind(1, user_id)
        .bind(2, sub_level_id)
        .bind(3, now)
        .run();
  }

  void start_play(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) override {
    Statement(db_,
              "INSERT INTO plays (user_id, sub_level_id, started_at) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (user_id, sub_level_id) DO UPDATE SET started_at = excluded.started_at, paid_at = NULL")
        .bind(1, user_id)
        .bind(2, sub_level_id)
        .bind(3, now)
        .run();
  }

  PlayEnd finish_play(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) override {
    {
      Statement q(db_, "SELECT paid_at FROM plays WHERE user_id = ?1 AND sub_level_id = ?2");
      q.bind(1, user_id).bind(2, sub_level_id);
      if (!q.step()) return PlayEnd::NoPlay;
      if (!q.is_null(0)) return PlayEnd::PaidBefore;
    }
    Statement(db_, "UPDATE plays SET paid_at = ?3 WHERE user_id = ?1 AND sub_level_id = ?2")
        .bind(1, user_id)
        .bind(2, sub_level_id)
        .bind(3, now)
        .run();
    return PlayEnd::PaidNow;
  }

  std::optional<DailyState> daily(std::int32_t user_id, std::int64_t day) override {
    Statement q(db_, "SELECT reward_count, checked_in FROM daily_rewards WHERE user_id = ?1 AND day = ?2");
    q.bind(1, user_id).bind(2, day);
    if (!q.step()) return std::nullopt;
    return DailyState{day, static_cast<std::int32_t>(q.integer(0)), q.integer(1) != 0};
  }

  void save_daily(std::int32_t user_id, const DailyState& state) override {
    Statement(db_,
              "INSERT INTO daily_rewards (user_id, day, reward_count, checked_in) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (user_id, day) DO UPDATE SET reward_count = excluded.reward_count, "
              "checked_in = excluded.checked_in")
        .bind(1, user_id)
        .bind(2, state.day)
        .bind(3, state.reward_count)
        .bind(4, state.checked_in ? 1 : 0)
        .run();
  }

  std::optional<VipState> vip(std::int32_t user_id) override {
    Statement q(db_, "SELECT available_at, reward_count FROM vip_spins WHERE user_id = ?1");
    q.bind(1, user_id);
    if (!q.step()) return std::nullopt;
    return VipState{q.integer(0), static_cast<std::int32_t>(q.integer(1))};
  }

  void save_vip(std::int32_t user_id, const VipState& state) override {
    Statement(db_,
              "INSERT INTO vip_spins (user_id, available_at, reward_count) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (user_id) DO UPDATE SET available_at = excluded.available_at, "
              "reward_count = excluded.reward_count")
        .bind(1, user_id)
        .bind(2, state.available_at)
        .bind(3, state.reward_count)
        .run();
  }

  void add_prize(std::int32_t user_id, PrizeSource source, std::int32_t coins, std::int64_t now) override {
    Statement(db_, "INSERT INTO prizes (user_id, source, coins, awarded_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, user_id)
        .bind(2, source_name(source))
        .bind(3, coins)
        .bind(4, now)
        .run();
  }

  bool claim_prize(std::int32_t user_id, std::int32_t coins, std::int64_t now) override {
    Statement(db_,
              "UPDATE prizes SET claimed_at = ?3 WHERE prize_id = ("
              "SELECT prize_id FROM prizes WHERE user_id = ?1 AND coins = ?2 AND claimed_at IS NULL "
              "ORDER BY prize_id LIMIT 1)")
        .bind(1, user_id)
        .bind(2, coins)
        .bind(3, now)
        .run();
    return sqlite3_changes(db_.get()) > 0;
  }

 private:
  SqliteDb& db_;
};

int user_version(SqliteDb& db) {
  Statement q(db, "PRAGMA user_version");
  q.step();
  return static_cast<int>(q.integer(0));
}

void migrate(SqliteDb& db, const std::filesystem::path& file) {
  const auto migrations = schema_migrations();
  db.exec("BEGIN IMMEDIATE");
  try {
    const int version = user_version(db);
    if (version > static_cast<int>(migrations.size())) {
      throw StoreError("storage " + file.string() + " has schema version " + std::to_string(version) +
                       ", newer than this service knows (" + std::to_string(migrations.size()) + ")");
    }
    for (std::size_t i = static_cast<std::size_t>(version); i < migrations.size(); ++i) db.exec(migrations[i]);
    // PRAGMA takes no parameters; the value is our own integer.
    db.exec(("PRAGMA user_version = " + std::to_string(migrations.size())).c_str());
    db.exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// A batch holds at most this many writes, so its transaction stays short.
constexpr std::size_t max_batch = 256;

bool in_transaction(SqliteDb& db) { return sqlite3_get_autocommit(db.get()) == 0; }

void roll_back(SqliteDb& db) {
  if (in_transaction(db)) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file)
    : file_(std::move(file)), writes_([this](const auto& batch) { commit(batch); }, max_batch) {}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& data_dir) {
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) throw StoreError("cannot create data folder " + data_dir.string() + ": " + ec.message());
  std::unique_ptr<SqliteStore> store(new SqliteStore(data_dir / file_name));
  std::unique_ptr<SqliteDb> db = store->connect();
  db->exec("PRAGMA journal_mode = WAL");
  migrate(*db, store->file_);
  store->writer_ = std::move(db);
  return store;
}

std::unique_ptr<SqliteDb> SqliteStore::connect() const {
  auto db = std::make_unique<SqliteDb>(file_);
  sqlite3_busy_timeout(db->get(), busy_timeout_ms);
  db->exec("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
  return db;
}

int SqliteStore::schema_version() const {
  SqliteDb db(file_);
  return user_version(db);
}

std::unique_ptr<SqliteDb> SqliteStore::acquire() {
  {
    std::lock_guard lock(mutex_);
    ++reading_;
    if (!idle_.empty()) {
      std::unique_ptr<SqliteDb> db = std::move(idle_.back());
      idle_.pop_back();
      return db;
    }
  }
  try {
    return connect();
  } catch (...) {
    std::lock_guard lock(mutex_);
    --reading_;
    throw;
  }
}

void SqliteStore::release(std::unique_ptr<SqliteDb> db) {
  std::lock_guard lock(mutex_);
  --reading_;
  // A connection left inside a transaction must not go back to the pool.
  if (db && !in_transaction(*db) && idle_.size() < max_idle_connections) idle_.push_back(std::move(db));
}

void SqliteStore::read(const std::function<void(StoreTx&)>& work) {
  std::unique_ptr<SqliteDb> db = acquire();
  try {
    db->run("BEGIN");
    SqliteTx tx(*db);
    work(tx);
    db->run("COMMIT");
  } catch (...) {
    roll_back(*db);
    release(std::move(db));
    throw;
  }
  release(std::move(db));
}

void SqliteStore::write(const std::function<void(StoreTx&)>& work) { writes_.run(work); }

// One transaction for the batch, a savepoint for each write in it: a write that throws is
// rolled back to its savepoint and fails alone; when SQLite gave up the whole transaction, or
// the commit fails, every write of the batch fails and nothing of it is kept.
void SqliteStore::commit(const std::vector<WriteQueue::Entry*>& batch) {
  if (!writer_) writer_ = connect();
  SqliteDb& db = *writer_;
  const auto fail_all = [&](const std::exception_ptr& error) {
    for (WriteQueue::Entry* e : batch) {
      if (!e->error) e->error = error;
    }
  };
  try {
    db.run("BEGIN IMMEDIATE");
    for (WriteQueue::Entry* e : batch) {
      db.run("SAVEPOINT write");
      try {
        SqliteTx tx(db);
        (*e->work)(tx);
        db.run("RELEASE write");
      } catch (...) {
        e->error = std::current_exception();
        if (!in_transaction(db)) throw StoreError("storage: the transaction of a batch of writes was rolled back");
        db.run("ROLLBACK TO write");
        db.run("RELEASE write");
      }
    }
    db.run("COMMIT");
  } catch (...) {
    fail_all(std::current_exception());
    roll_back(db);
    if (in_transaction(db)) writer_.reset();  // in an unknown state: the next batch opens a new one
  }
}

StoreUse SqliteStore::use() const {
  std::lock_guard lock(mutex_);
  return StoreUse{idle_.size() + reading_ + 1, reading_, writes_.batches(), writes_.writes()};
}

}  // namespace bv::server
