/*
 * Keeps the accounts, plays, prizes, ledger and sessions in one SQLite file and decides how
 * transactions reach the disk. The statements of a unit of work run through a SqliteTx on a
 * connection whose transaction was already begun, by read() on a pooled connection or by commit()
 * on the single writer connection. A write passes through the queue into commit(), which returns a
 * mark, and sync() then waits until a sync of the WAL file covers that mark. The pool and its
 * count are guarded by one mutex, the marks and the sync state by another, so a slow sync does not
 * hold up reads. open_file() has to choose the journal mode and migrate the schema before the
 * store is handed out.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "server/sqlite_questions.h"
#include "server/sqlite_schema.h"

namespace bv::server {
namespace {

constexpr int busy_timeout_ms = 10000;
// Caps only the connections kept between reads, not those open at once: with 40 reads running 40
// are open, and as they end at most 32 stay in the pool.
constexpr std::size_t max_idle_connections = 32;

// award_from reads these by position, 0 to 6, so a change of order here needs the same change
// there. The last one yields 0 or 1, not the claim time.
constexpr const char* award_columns = "prize_id, source, reward_count, kind, amount, awarded_at, claimed_at IS NOT NULL";

// Any source text other than "daily" is read as Vip, so a further source needs its own case here.
Award award_from(const Statement& row) {
  return Award{row.integer(0),
               row.text(1) == "daily" ? PrizeSource::Daily : PrizeSource::Vip,
               static_cast<std::int32_t>(row.integer(2)),
               static_cast<std::int32_t>(row.integer(3)),
               static_cast<std::int32_t>(row.integer(4)),
               row.integer(5),
               row.integer(6) != 0};
}

// Relies on the column order user_id, device_id, coins, signup_time, completion_pace, which
// find_user, find_device and the RETURNING of create_user each spell out.
Account account_from(const Statement& row) {
  return Account{static_cast<std::int32_t>(row.integer(0)), row.text(1), row.integer(2), row.text(3), row.integer(4)};
}

// Neither begins nor ends a transaction: the owner of the connection does both, and this object
// must not outlive that connection.
class SqliteTx final : public StoreTx {
 public:
  explicit SqliteTx(SqliteDb& db) : db_(db) {}

  std::optional<Account> find_user(std::int32_t user_id) override {
    Statement q(db_, "SELECT user_id, device_id, coins, signup_time, completion_pace FROM users WHERE user_id = ?1");
    q.bind(1, user_id);
    if (!q.step()) return std::nullopt;
    return account_from(q);
  }

  std::optional<Account> find_device(std::string_view device_id) override {
    Statement q(db_, "SELECT user_id, device_id, coins, signup_time, completion_pace FROM users WHERE device_id = ?1");
    q.bind(1, device_id);
    if (!q.step()) return std::nullopt;
    return account_from(q);
  }

  Account create_user(std::string_view device_id, std::string_view signup_time, std::int64_t coins,
                      std::int64_t now) override {
    Statement q(db_,
                "INSERT INTO users (device_id, coins, signup_time, created_at) VALUES (?1, ?2, ?3, ?4) "
                "RETURNING user_id, device_id, coins, signup_time, completion_pace");
    q.bind(1, device_id).bind(2, coins).bind(3, signup_time).bind(4, now);
    if (!q.step()) throw StoreError("storage: account not created");
    // Copied out before the statement is run on, because SQLite's column values are valid only
    // while the statement stands on its row.
    Account account = account_from(q);
    q.run();
    return account;
  }

  // Stores absolute values, not changes, so the account must have been read in the same write or a
  // concurrent update would be overwritten. The device id and signup time in the argument are
  // ignored, and an unknown user id matches no row.
  void save_account(const Account& account) override {
    Statement(db_, "UPDATE users SET coins = ?2, completion_pace = ?3 WHERE user_id = ?1")
        .bind(1, account.user_id)
        .bind(2, account.coins)
        .bind(3, account.completion_pace)
        .run();
  }

  std::vector<std::int32_t> completed(std::int32_t user_id) override {
    Statement q(db_, "SELECT sub_level_id FROM completions WHERE user_id = ?1");
    q.bind(1, user_id);
    std::vector<std::int32_t> out;
    while (q.step()) out.push_back(static_cast<std::int32_t>(q.integer(0)));
    return out;
  }

  void mark_completed(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) override {
    // A replay changes nothing here: the ledger has every completion's time.
    Statement(db_,
              "INSERT INTO completions (user_id, sub_level_id, completed_at) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (user_id, sub_level_id) DO NOTHING")
        .bind(1, user_id)
        .bind(2, sub_level_id)
        .bind(3, now)
        .run();
  }

  // There is one row per user and sub level, and a new set raises its serial, so the id changes:
  // for sub level 3, serial 1 gives 12884901889 (3 * 4294967296 + 1) and the next set 12884901890.
  // Without the raise, the ledger entry that paid the old play would make the new one look paid in
  // current_play.
  std::int64_t start_play(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) override {
    Statement q(db_,
                "INSERT INTO plays (user_id, sub_level_id, started_at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (user_id, sub_level_id) DO UPDATE SET started_at = excluded.started_at, paid_at = NULL, "
                "serial = serial + 1 RETURNING serial");
    q.bind(1, user_id).bind(2, sub_level_id).bind(3, now);
    if (!q.step()) throw StoreError("storage: play not started");
    const std::int64_t serial = q.integer(0);
    q.run();
    return play_id_of(sub_level_id, serial);
  }

  // The SQL builds the play's id itself to look up the ledger key, so its arithmetic must agree
  // with play_id_of, and level entries must be keyed by the id in decimal text. A set paid_at also
  // counts as paid.
  std::optional<Play> current_play(std::int32_t user_id, std::int32_t sub_level_id) override {
    // Paying a play writes its entry only (one page fewer per completion than marking the play),
    // so the entry under the play's id is what says it was paid.
    Statement q(db_,
                "SELECT serial, started_at, paid_at IS NOT NULL OR EXISTS (SELECT 1 FROM ledger WHERE user_id = ?1 "
                "AND kind = 'level' AND op_key = CAST(?2 * 4294967296 + serial AS TEXT)) "
                "FROM plays WHERE user_id = ?1 AND sub_level_id = ?2");
    q.bind(1, user_id).bind(2, sub_level_id);
    if (!q.step()) return std::nullopt;
    return Play{play_id_of(sub_level_id, q.integer(0)), sub_level_id, q.integer(1), q.integer(2) != 0};
  }

  std::optional<Play> find_play(std::int32_t user_id, std::int64_t play_id) override {
    // The id yields its sub level, and the row found there must still carry the same id. If
    // 12884901889 is asked for after a new set made it 12884901890, the result is empty.
    auto play = current_play(user_id, sub_level_of_play(play_id));
    if (!play || play->play_id != play_id) return std::nullopt;
    return play;
  }

  // An empty result means that no row exists for that day, which differs from a row with
  // checked_in false: there a prize is drawn but not taken.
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

  // One row per user, replaced whole: both fields of the state are written, so a caller changing
  // one must carry the other over from vip().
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

  std::int64_t add_award(std::int32_t user_id, const Award& award, std::int64_t now) override {
    Statement q(db_,
                "INSERT INTO prizes (user_id, source, reward_count, kind, amount, awarded_at, claimed_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING prize_id");
    q.bind(1, user_id).bind(2, source_name(award.source)).bind(3, award.reward_count).bind(4, award.kind);
    q.bind(5, award.amount).bind(6, now);
    // A null claimed_at is what marks a prize as owed in the queries below. A prize claimed at
    // once gets the same time for award and claim; the awarded_at in the argument is not read.
    if (award.claimed) {
      q.bind(7, now);
    } else {
      q.bind_null(7);
    }
    if (!q.step()) throw StoreError("storage: prize not awarded");
    const std::int64_t id = q.integer(0);
    q.run();
    return id;
  }

  // The user id is part of the condition, so another user's prize gives the same empty result as
  // an id that does not exist.
  std::optional<Award> find_award(std::int32_t user_id, std::int64_t award_id) override {
    Statement q(db_, std::string("SELECT ") + award_columns + " FROM prizes WHERE prize_id = ?1 AND user_id = ?2");
    q.bind(1, award_id).bind(2, user_id);
    if (!q.step()) return std::nullopt;
    return award_from(q);
  }

  // The amount must match exactly and the lowest prize id wins. With two owed prizes of 50 coins,
  // repeated calls return the first one until mark_claimed takes it out of the owed set.
  std::optional<Award> owed_coin_award(std::int32_t user_id, std::int32_t coins) override {
    Statement q(db_, std::string("SELECT ") + award_columns +
                         " FROM prizes WHERE user_id = ?1 AND kind = 2 AND amount = ?2 AND claimed_at IS NULL "
                         "ORDER BY prize_id LIMIT 1");
    q.bind(1, user_id).bind(2, coins);
    if (!q.step()) return std::nullopt;
    return award_from(q);
  }

  std::vector<Award> owed_awards(std::int32_t user_id) override {
    Statement q(db_, std::string("SELECT ") + award_columns +
                         " FROM prizes WHERE user_id = ?1 AND claimed_at IS NULL ORDER BY prize_id");
    q.bind(1, user_id);
    std::vector<Award> out;
    while (q.step()) out.push_back(award_from(q));
    return out;
  }

  // The prize id alone picks the row, with no check of its user or of an earlier claim, so a
  // caller has to settle both beforehand in the same transaction, for instance with find_award.
  void mark_claimed(std::int64_t award_id, std::int64_t now) override {
    Statement(db_, "UPDATE prizes SET claimed_at = ?2 WHERE prize_id = ?1").bind(1, award_id).bind(2, now).run();
  }

  void add_entry(const LedgerEntry& e) override {
    std::string key = e.key;
    // RETURNING gives the count after the increment, so an account at 4 gets the key "#5". The
    // increment belongs to the same transaction as the insert, so a write rolled back gives its
    // number back too.
    if (key.empty()) {
      // The account's count of keyless entries; keys the game makes have no "#" to meet it.
      Statement n(db_, "UPDATE users SET ledger_entries = ledger_entries + 1 WHERE user_id = ?1 RETURNING ledger_entries");
      n.bind(1, e.user_id);
      if (!n.step()) throw StoreError("storage: no account " + std::to_string(e.user_id) + " for a ledger entry");
      // Room for "#" and the longest 64-bit integer, 20 characters with its sign, so to_chars
      // cannot run out of space. No terminator is needed, as the key is assigned from a pointer
      // range.
      char text[24] = "#";
      const auto end = std::to_chars(text + 1, text + sizeof text, n.integer(0)).ptr;
      key.assign(text, end);
      n.run();
    }
    // There is deliberately no ON CONFLICT clause: a repeated user, kind and key has to fail the
    // write, not pass silently after its coins were changed.
    Statement(db_,
              "INSERT INTO ledger (user_id, kind, op_key, coins, item, amount, balance, created_at) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, e.user_id)
        .bind(2, kind_name(e.kind))
        .bind(3, key)
        .bind(4, e.coins)
        .bind(5, e.item)
        .bind(6, e.amount)
        .bind(7, e.balance)
        .bind(8, e.created_at)
        .run();
  }

  std::optional<LedgerEntry> find_entry(std::int32_t user_id, LedgerKind kind, std::string_view key) override {
    Statement q(db_,
                "SELECT coins, item, amount, balance, created_at FROM ledger "
                "WHERE user_id = ?1 AND kind = ?2 AND op_key = ?3");
    q.bind(1, user_id).bind(2, kind_name(kind)).bind(3, key);
    if (!q.step()) return std::nullopt;
    return LedgerEntry{user_id,
                       kind,
                       std::string(key),
                       q.integer(0),
                       static_cast<std::int32_t>(q.integer(1)),
                       static_cast<std::int32_t>(q.integer(2)),
                       q.integer(3),
                       q.integer(4)};
  }

  void add_session(std::string_view token_hash, std::int32_t user_id, std::int64_t now) override {
    Statement(db_, "INSERT INTO sessions (token_hash, user_id, last_used) VALUES (?1, ?2, ?3)")
        .bind(1, token_hash)
        .bind(2, user_id)
        .bind(3, now)
        .run();
  }

  std::optional<StoredSession> find_session(std::string_view token_hash) override {
    Statement q(db_, "SELECT user_id, last_used FROM sessions WHERE token_hash = ?1");
    q.bind(1, token_hash);
    if (!q.step()) return std::nullopt;
    return StoredSession{static_cast<std::int32_t>(q.integer(0)), q.integer(1)};
  }

  void touch_session(std::string_view token_hash, std::int64_t now) override {
    // MAX keeps the time from going backwards when touches arrive out of order: a session at 500
    // touched with 400 stays at 500.
    Statement(db_, "UPDATE sessions SET last_used = MAX(last_used, ?2) WHERE token_hash = ?1").bind(1, token_hash).bind(2, now).run();
  }

  void trim_sessions(std::int32_t user_id, std::int64_t keep, std::int64_t expired_at) override {
    // This first delete covers all users, the second only the given one. The bound is inclusive
    // and the complement of live_sessions, so a session last used exactly at expired_at is dropped
    // here and not counted there.
    Statement(db_, "DELETE FROM sessions WHERE last_used <= ?1").bind(1, expired_at).run();
    // session_id breaks ties between equal times in favour of the higher id. A keep of 0 removes
    // all of the user's sessions, while a negative one removes none, since SQLite takes a negative
    // LIMIT as no limit.
    Statement(db_,
              "DELETE FROM sessions WHERE user_id = ?1 AND token_hash NOT IN ("
              "SELECT token_hash FROM sessions WHERE user_id = ?1 ORDER BY last_used DESC, session_id DESC LIMIT ?2)")
        .bind(1, user_id)
        .bind(2, keep)
        .run();
  }

  std::int64_t live_sessions(std::int64_t expired_at) override {
    Statement q(db_, "SELECT COUNT(*) FROM sessions WHERE last_used > ?1");
    q.bind(1, expired_at);
    // COUNT(*) without GROUP BY yields one row even for an empty table, so a zero arrives as a
    // value and not as a missing row.
    q.step();
    return q.integer(0);
  }

  // A negative count would empty the table, because SQLite reads a negative LIMIT as unlimited;
  // callers must pass zero or more.
  void drop_least_used_sessions(std::int64_t count) override {
    Statement(db_,
              "DELETE FROM sessions WHERE token_hash IN ("
              "SELECT token_hash FROM sessions ORDER BY last_used, session_id LIMIT ?1)")
        .bind(1, count)
        .run();
  }

  // The question operations are given this transaction's connection, so they commit or roll back
  // together with the other statements of the same work.
  std::optional<QuestionReport> find_report(std::int32_t user_id, std::string_view report_id) override {
    return sqlite_questions::find_report(db_, user_id, report_id);
  }
  std::optional<QuestionReport> report_of(std::int32_t user_id, std::int32_t que_id) override {
    return sqlite_questions::report_of(db_, user_id, que_id);
  }
  void save_report(const QuestionReport& report) override { sqlite_questions::save_report(db_, report); }
  void judge_reports(std::int32_t que_id, std::int64_t now) override { sqlite_questions::judge_reports(db_, que_id, now); }
  std::vector<ReportTally> report_tallies() override { return sqlite_questions::report_tallies(db_); }
  std::optional<QuestionState> question_state(std::int32_t que_id) override {
    return sqlite_questions::question_state(db_, que_id);
  }
  void save_question_state(const QuestionState& state) override { sqlite_questions::save_question_state(db_, state); }
  std::vector<QuestionState> withheld_questions() override { return sqlite_questions::withheld_questions(db_); }
  void add_answers(std::int32_t, const std::vector<AnswerCount>& answers) override {
    sqlite_questions::add_answers(db_, answers);
  }
  std::vector<QuestionCounts> question_counts() override { return sqlite_questions::question_counts(db_); }

 private:
  SqliteDb& db_;
};

int user_version(SqliteDb& db) {
  Statement q(db, "PRAGMA user_version");
  q.step();
  return static_cast<int>(q.integer(0));
}

// The write lock is taken before the version is read, so two processes opening the same file
// cannot both apply a migration: the second waits, then finds the new version and has none left to
// run. The version number is part of the transaction, so a failed migration leaves both schema and
// number as they were.
void migrate(SqliteDb& db, const std::filesystem::path& file) {
  const auto migrations = schema_migrations();
  db.exec("BEGIN IMMEDIATE");
  try {
    const int version = user_version(db);
    if (version > static_cast<int>(migrations.size())) {
      throw StoreError("storage " + file.string() + " has schema version " + std::to_string(version) +
                       ", newer than this service knows (" + std::to_string(migrations.size()) + ")");
    }
    // With version 3 and 5 migrations, entries 3 and 4 run and the version becomes 5. A migration
    // must not commit on its own, or a later failure could no longer undo it.
    for (std::size_t i = static_cast<std::size_t>(version); i < migrations.size(); ++i) db.exec(migrations[i]);
    // PRAGMA takes no parameters; the value is our own integer.
    db.exec(("PRAGMA user_version = " + std::to_string(migrations.size())).c_str());
    db.exec("COMMIT");
  } catch (...) {
    // Called directly with its result ignored, so that a failing ROLLBACK does not replace the
    // exception that explains the failure.
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// A batch holds at most this many writes, so its transaction stays short.
constexpr std::size_t max_batch = 256;

// SQLite turns autocommit off between BEGIN and the end of the transaction. It can end one by
// itself after errors such as a full disk, so the state is asked for and not remembered.
bool in_transaction(SqliteDb& db) { return sqlite3_get_autocommit(db.get()) == 0; }

void roll_back(SqliteDb& db) {
  if (in_transaction(db)) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

// Opens nothing yet; open_file() does that. Both callbacks hold this pointer, so the store must
// stay at its address, and since writes_ is declared last it is built after the members they use
// and destroyed before them.
SqliteStore::SqliteStore(std::filesystem::path file)
    : file_(std::move(file)),
      writes_([this](const auto& batch) { return commit(batch); }, max_batch, [this](std::uint64_t mark) { sync(mark); }) {}

SqliteStore::~SqliteStore() {
  if (wal_fd_ >= 0) ::close(wal_fd_);
}

// A descriptor of the WAL file of our own (the sync is the file's, whichever descriptor asks),
// opened again once SQLite removed the file it names (when its last connection closed).
int SqliteStore::wal_descriptor() {
  struct stat held {};
  // A link count of 0 means the file was deleted while we held it open. A sync of that descriptor
  // would still succeed, but say nothing about the new WAL file of the same name.
  if (wal_fd_ >= 0 && (::fstat(wal_fd_, &held) != 0 || held.st_nlink == 0)) {
    ::close(wal_fd_);
    wal_fd_ = -1;
  }
  if (wal_fd_ < 0) wal_fd_ = ::open((file_.string() + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
  return wal_fd_;
}

// fdatasync of the WAL file. The batches committed while one sync runs share the next: one
// sync, started after they committed, covers them all.
void SqliteStore::sync(std::uint64_t mark) {
  // wal_ is set once in open_file(), before other threads can have the store, so it is read
  // without the lock.
  if (!wal_) return;  // the commit synced
  std::unique_lock lock(sync_mutex_);
  // One caller syncs while the others wait. If batches 6 and 7 commit during a sync that covers 5,
  // both wait; then one of them syncs with covers at 7, and the other finds its mark reached and
  // returns.
  while (synced_ < mark) {
    if (!failed_.empty()) throw StoreError(failed_);
    if (syncing_) {
      synced_now_.wait(lock);
      continue;
    }
    syncing_ = true;
    // Taken before the sync starts: a batch committed while it runs may not be on disk when it
    // ends, so it must not be counted as covered.
    const std::uint64_t covers = committed_;
    const int fd = wal_descriptor();
    // The lock is let go for the slow part so that commit() can check failed_ and raise committed_
    // meanwhile; syncing_ keeps a second sync from starting.
    lock.unlock();
    const int done = fd < 0 ? -1 : ::fdatasync(fd);
    const int error = errno;
    lock.lock();
    syncing_ = false;
    // The waiters need the mutex to go on, so they see synced_ or failed_ as set below. Waking
    // them before the throws matters: after a failure one of them must take over or report it.
    synced_now_.notify_all();
    // Not recorded in failed_, as no sync was attempted: the next caller tries to open the file
    // again.
    if (fd < 0) throw StoreError("storage: cannot open " + file_.string() + "-wal to sync it: " + std::strerror(error));
    if (done != 0) {
      // Recorded for good, because after a failed sync the kernel may have dropped the unwritten
      // pages, and a repeated call could report success without the data being on disk.
      failed_ = "storage: " + file_.string() + "-wal could not be synced (" + std::strerror(error) +
                "); no write is taken until the service restarts";
      throw StoreError(failed_);
    }
    synced_ = std::max(synced_, covers);
  }
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& data_dir) {
  return open_file(data_dir / file_name);
}

std::unique_ptr<SqliteStore> SqliteStore::open_file(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  // A bare file name has an empty parent path and uses the current directory, so there is no
  // folder to create.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) throw StoreError("cannot create data folder " + folder.string() + ": " + ec.message());
  std::unique_ptr<SqliteStore> store(new SqliteStore(file));
  std::unique_ptr<SqliteDb> db = store->connect();
  {
    // A file system without shared memory (the web build's) keeps SQLite's own journal: then
    // each commit syncs itself, and there is no WAL file to sync after it.
    Statement mode(*db, "PRAGMA journal_mode = WAL");
    store->wal_ = mode.step() && mode.text(0) == "wal";
  }
  // Migrates while synchronous is still FULL, since no sync() follows this commit. Only then is
  // the connection relaxed and made the writer.
  migrate(*db, store->file_);
  if (store->wal_) db->exec("PRAGMA synchronous = NORMAL");  // the batch syncs after the commit
  store->writer_ = std::move(db);
  return store;
}

// These settings belong to a connection and are not stored in the file, so each new one needs
// them; WAL mode is kept in the file and is not asked for again. The timeout comes first so that
// the later statements wait for a lock too.
std::unique_ptr<SqliteDb> SqliteStore::connect() const {
  auto db = std::make_unique<SqliteDb>(file_);
  sqlite3_busy_timeout(db->get(), busy_timeout_ms);
  db->exec("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
  return db;
}

// Uses a short-lived connection outside the pool, so it neither touches writer_ nor shows in
// use().
int SqliteStore::schema_version() const {
  SqliteDb db(file_);
  return user_version(db);
}

std::unique_ptr<SqliteDb> SqliteStore::acquire() {
  {
    std::lock_guard lock(mutex_);
    // Counted before a connection exists, so each way out must be matched: release() lowers it
    // after use, the catch below when connecting fails. Connecting happens outside the lock, so
    // other readers are not held up by it.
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
    // A plain BEGIN is deferred: the snapshot is fixed by the first SELECT in the work, not here.
    db->run("BEGIN");
    SqliteTx tx(*db);
    work(tx);
    db->run("COMMIT");
  } catch (...) {
    // Rolled back before release(), which would otherwise close the connection for being inside a
    // transaction and not pool it.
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
std::uint64_t SqliteStore::commit(const std::vector<WriteQueue::Entry*>& batch) {
  {
    const std::lock_guard lock(sync_mutex_);
    if (!failed_.empty()) throw StoreError(failed_);
  }
  // Empty only after an earlier batch left the connection in an unknown state and dropped it;
  // open_file() sets the first one.
  if (!writer_) {
    writer_ = connect();
    if (wal_) writer_->exec("PRAGMA synchronous = NORMAL");  // the batch syncs after the commit
  }
  SqliteDb& db = *writer_;
  const auto fail_all = [&](const std::exception_ptr& error) {
    for (WriteQueue::Entry* e : batch) {
      // A write that already failed by itself keeps its own exception, which says more than the
      // batch's.
      if (!e->error) e->error = error;
    }
  };
  try {
    // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A deferred
    // transaction that had read first could be refused when it turned to writing.
    db.run("BEGIN IMMEDIATE");
    for (WriteQueue::Entry* e : batch) {
      db.run("SAVEPOINT write");
      try {
        SqliteTx tx(db);
        (*e->work)(tx);
        db.run("RELEASE write");
      } catch (...) {
        e->error = std::current_exception();
        // Going on would be wrong: outside a transaction SAVEPOINT starts one of its own, and the
        // remaining writes would commit without the earlier ones. The throw reaches the outer
        // catch, which fails the whole batch.
        if (!in_transaction(db)) throw StoreError("storage: the transaction of a batch of writes was rolled back");
        db.run("ROLLBACK TO write");
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; releasing it lets the
        // next write start at the outer level. If the second of three writes throws, the first and
        // third still commit.
        db.run("RELEASE write");
      }
    }
    db.run("COMMIT");
  } catch (...) {
    fail_all(std::current_exception());
    roll_back(db);
    if (in_transaction(db)) writer_.reset();  // in an unknown state: the next batch opens a new one
    // Marks of committed batches start at 1, so 0 stands for nothing to sync: sync(0) finds
    // synced_ not below it and returns.
    return 0;
  }
  const std::lock_guard lock(sync_mutex_);
  // Raised only after COMMIT has returned, so a sync that reads this number covers the batch.
  return ++committed_;
}

StoreUse SqliteStore::use() const {
  std::lock_guard lock(mutex_);
  // The 1 stands for the writer connection. With 3 idle and 2 reading this reports 6 connections
  // and 2 busy; a running write is not counted as busy.
  return StoreUse{idle_.size() + reading_ + 1, reading_, writes_.batches(), writes_.writes()};
}

}  // namespace bv::server
