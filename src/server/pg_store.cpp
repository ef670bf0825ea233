/*
 * Keeps the game's data in PostgreSQL through a bounded pool of connections. write() and read()
 * borrow a connection, queue a BEGIN, hand the caller's work a PgTx and then commit; an exception
 * rolls back, returns the connection and goes on to the caller. Writes to one user are put in
 * order by advisory locks that PgTx queues ahead of its queries, while reads take no locks and
 * rely on one snapshot. Opening a store migrates the schema before it can be used. The mutex
 * guards the idle list and the counters shared by threads.
 */
#include "server/pg_store.h"

#include <unordered_set>

#include "server/pg_questions.h"
#include "server/pg_schema.h"

namespace bv::server {
namespace {

// Advisory lock keys of this service: one for migrations (a 64-bit key), and classes of 32-bit
// pairs for users and device ids (the two forms never meet).
constexpr std::int64_t migration_lock = 0x4256'5343'4845'4d41;  // "BVSCHEMA"
constexpr int device_lock_class = 0x4256;                       // "BV"
// Separate classes keep user 7 and question 7 from waiting for each other.
constexpr int user_lock_class = 0x4257;
constexpr int question_lock_class = 0x4258;

// account_from reads these by index, so the order of both must match.
constexpr const char* account_columns = "user_id, device_id, coins, signup_time, completion_pace";
// The order award_from expects; the cast gives it 0 or 1 for claimed.
constexpr const char* award_columns =
    "prize_id, source, reward_count, kind, amount, awarded_at, (claimed_at IS NOT NULL)::int";

// The column comes first and the row defaults to 0, unlike PgResult's own methods, which take the
// row first.
std::int32_t int32(const PgResult& r, int column, int row = 0) { return static_cast<std::int32_t>(r.integer(row, column)); }

Account account_from(const PgResult& r, int row = 0) {
  return Account{int32(r, 0, row), r.text(row, 1), r.integer(row, 2), r.text(row, 3), r.integer(row, 4)};
}

// Any source but "daily" becomes Vip; the table's CHECK admits only 'daily' and 'vip'.
Award award_from(const PgResult& r, int row = 0) {
  return Award{r.integer(row, 0), r.text(row, 1) == "daily" ? PrizeSource::Daily : PrizeSource::Vip,
               int32(r, 2, row),  int32(r, 3, row),
               int32(r, 4, row),  r.integer(row, 5),
               r.integer(row, 6) != 0};
}

std::string select(const char* columns, const char* rest) { return std::string("SELECT ") + columns + " " + rest; }

// The steps of one transaction on a borrowed connection. It neither begins nor commits: write()
// and read() do that around it, and its set of locked users is good for that transaction only.
class PgTx final : public StoreTx {
 public:
  PgTx(PgConnection& db, bool writing) : db_(db), writing_(writing) {}

  std::optional<Account> find_user(std::int32_t user_id) override {
    lock(user_id);
    const PgResult r = db_.query(select(account_columns, "FROM users WHERE user_id = $1"), {pg(user_id)});
    if (r.rows() == 0) return std::nullopt;
    return account_from(r);
  }

  // In a write, the device lock and the lookup are separate statements, so under PostgreSQL's
  // default isolation the lookup sees an account committed while this one waited. Two device ids
  // with the same hash merely wait for each other.
  std::optional<Account> find_device(std::string_view device_id) override {
    // A device without an account has no user to lock: its id is locked instead, so two first
    // logins of one device make one account.
    if (writing_) db_.defer("SELECT pg_advisory_xact_lock($1, hashtext($2))", {pg(device_lock_class), pg(device_id)});
    const PgResult r = db_.query(select(account_columns, "FROM users WHERE device_id = $1"), {pg(device_id)});
    if (r.rows() == 0) return std::nullopt;
    Account account = account_from(r);
    // Read again once the user is locked: what was read before the lock may be old.
    if (writing_ && !locked_.contains(account.user_id)) return find_user(account.user_id);
    return account;
  }

  // Expects find_device to have run first in the same write, since that call holds the device
  // lock. Without it, two first logins could both insert, and the UNIQUE device_id would make one
  // of them throw.
  Account create_user(std::string_view device_id, std::string_view signup_time, std::int64_t coins,
                      std::int64_t now) override {
    const PgResult r = db_.query(std::string("INSERT INTO users (device_id, coins, signup_time, created_at) "
                                             "VALUES ($1, $2, $3, $4) RETURNING ") +
                                     account_columns,
                                 {pg(device_id), pg(coins), pg(signup_time), pg(now)});
    if (r.rows() != 1) throw StoreError("storage: account not created");
    Account account = account_from(r);
    // No other transaction can see the new row before the commit, so the user counts as locked
    // without asking the server.
    locked_.insert(account.user_id);
    return account;
  }

  // Writes coins and completion_pace only; the other fields of the account are not saved.
  void save_account(const Account& account) override {
    lock(account.user_id);
    db_.query("UPDATE users SET coins = $2, completion_pace = $3 WHERE user_id = $1",
              {pg(account.user_id), pg(account.coins), pg(account.completion_pace)});
  }

  std::vector<std::int32_t> completed(std::int32_t user_id) override {
    lock(user_id);
    const PgResult r = db_.query("SELECT sub_level_id FROM completions WHERE user_id = $1", {pg(user_id)});
    std::vector<std::int32_t> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(int32(r, 0, i));
    return out;
  }

  // Completing a level again keeps the first completed_at.
  void mark_completed(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) override {
    lock(user_id);
    db_.query(
        "INSERT INTO completions (user_id, sub_level_id, completed_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (user_id, sub_level_id) DO NOTHING",
        {pg(user_id), pg(sub_level_id), pg(now)});
  }

  // A first play gets serial 1 from the column default. A replay raises the serial and clears
  // paid_at, so it has a new play id and does not inherit the payment of the play before.
  std::int64_t start_play(std::int32_t user_id, std::int32_t sub_level_id, std::int64_t now) override {
    lock(user_id);
    const PgResult r = db_.query(
        "INSERT INTO plays (user_id, sub_level_id, started_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (user_id, sub_level_id) DO UPDATE SET started_at = EXCLUDED.started_at, paid_at = NULL, "
        "serial = plays.serial + 1 RETURNING serial",
        {pg(user_id), pg(sub_level_id), pg(now)});
    if (r.rows() != 1) throw StoreError("storage: play not started");
    return play_id_of(sub_level_id, r.integer(0, 0));
  }

  // The ledger key is the level shifted left by 32 bits plus the serial, as decimal text: level 3
  // on its second play looks for '12884901890'. It must stay equal to the key under which the
  // completion is entered.
  std::optional<Play> current_play(std::int32_t user_id, std::int32_t sub_level_id) override {
    lock(user_id);
    // A play is paid when the ledger has its completion (or it was marked paid before the ledger).
    const PgResult r = db_.query(
        "SELECT p.serial, p.started_at, p.paid_at IS NOT NULL OR EXISTS ("
        "SELECT 1 FROM ledger l WHERE l.user_id = p.user_id AND l.kind = 'level' "
        "AND l.op_key = ((p.sub_level_id::bigint << 32) + p.serial)::text) "
        "FROM plays p WHERE p.user_id = $1 AND p.sub_level_id = $2",
        {pg(user_id), pg(sub_level_id)});
    if (r.rows() == 0) return std::nullopt;
    // This boolean is not cast to int in the query, so it arrives as the text t or f.
    return Play{play_id_of(sub_level_id, r.integer(0, 0)), sub_level_id, r.integer(0, 1), r.text(0, 2) == "t"};
  }

  // Only the latest play of a level is stored, so the id of an earlier one finds nothing once the
  // level was started again.
  std::optional<Play> find_play(std::int32_t user_id, std::int64_t play_id) override {
    auto play = current_play(user_id, sub_level_of_play(play_id));
    if (!play || play->play_id != play_id) return std::nullopt;
    return play;
  }

  std::optional<DailyState> daily(std::int32_t user_id, std::int64_t day) override {
    lock(user_id);
    const PgResult r = db_.query("SELECT reward_count, checked_in FROM daily_rewards WHERE user_id = $1 AND day = $2",
                                 {pg(user_id), pg(day)});
    if (r.rows() == 0) return std::nullopt;
    return DailyState{day, int32(r, 0), r.integer(0, 1) != 0};
  }

  void save_daily(std::int32_t user_id, const DailyState& state) override {
    lock(user_id);
    db_.query(
        "INSERT INTO daily_rewards (user_id, day, reward_count, checked_in) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (user_id, day) DO UPDATE SET reward_count = EXCLUDED.reward_count, "
        "checked_in = EXCLUDED.checked_in",
        {pg(user_id), pg(state.day), pg(state.reward_count), pg(state.checked_in ? 1 : 0)});
  }

  std::optional<VipState> vip(std::int32_t user_id) override {
    lock(user_id);
    const PgResult r = db_.query("SELECT available_at, reward_count FROM vip_spins WHERE user_id = $1", {pg(user_id)});
    if (r.rows() == 0) return std::nullopt;
    return VipState{r.integer(0, 0), int32(r, 1)};
  }

  void save_vip(std::int32_t user_id, const VipState& state) override {
    lock(user_id);
    db_.query(
        "INSERT INTO vip_spins (user_id, available_at, reward_count) VALUES ($1, $2, $3) "
        "ON CONFLICT (user_id) DO UPDATE SET available_at = EXCLUDED.available_at, "
        "reward_count = EXCLUDED.reward_count",
        {pg(user_id), pg(state.available_at), pg(state.reward_count)});
  }

  // The id comes from the sequence, not from the award passed in. An award already claimed is
  // stamped as claimed at the moment it is given.
  std::int64_t add_award(std::int32_t user_id, const Award& award, std::int64_t now) override {
    lock(user_id);
    const PgResult r = db_.query(
        "INSERT INTO prizes (user_id, source, reward_count, kind, amount, awarded_at, claimed_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING prize_id",
        {pg(user_id), pg(source_name(award.source)), pg(award.reward_count), pg(award.kind), pg(award.amount), pg(now),
         award.claimed ? pg(now) : PgValue{}});
    if (r.rows() != 1) throw StoreError("storage: prize not awarded");
    return r.integer(0, 0);
  }

  // Asking for the user as well makes another user's prize look like a missing one.
  std::optional<Award> find_award(std::int32_t user_id, std::int64_t award_id) override {
    lock(user_id);
    const PgResult r = db_.query(select(award_columns, "FROM prizes WHERE prize_id = $1 AND user_id = $2"),
                                 {pg(award_id), pg(user_id)});
    if (r.rows() == 0) return std::nullopt;
    return award_from(r);
  }

  // The lowest prize_id wins, so equal prizes are settled oldest first, one per call.
  std::optional<Award> owed_coin_award(std::int32_t user_id, std::int32_t coins) override {
    lock(user_id);
    const PgResult r = db_.query(select(award_columns,
                                        "FROM prizes WHERE user_id = $1 AND kind = 2 AND amount = $2 AND "
                                        "claimed_at IS NULL ORDER BY prize_id LIMIT 1"),
                                 {pg(user_id), pg(coins)});
    if (r.rows() == 0) return std::nullopt;
    return award_from(r);
  }

  std::vector<Award> owed_awards(std::int32_t user_id) override {
    lock(user_id);
    const PgResult r = db_.query(
        select(award_columns, "FROM prizes WHERE user_id = $1 AND claimed_at IS NULL ORDER BY prize_id"), {pg(user_id)});
    std::vector<Award> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(award_from(r, i));
    return out;
  }

  // Has no user to lock, so the owner's lock must come from an earlier step of the same write,
  // such as find_award. A second call would overwrite the first claim time.
  void mark_claimed(std::int64_t award_id, std::int64_t now) override {
    db_.query("UPDATE prizes SET claimed_at = $2 WHERE prize_id = $1", {pg(award_id), pg(now)});
  }

  void add_entry(const LedgerEntry& e) override {
    lock(e.user_id);
    std::string key = e.key;
    // The counter is raised in the same transaction as the entry, so a rollback takes back both.
    // With ledger_entries at 4, the next keyless entry gets "#5".
    if (key.empty()) {
      // The account's count of keyless entries; keys the game makes have no "#" to meet it.
      const PgResult n = db_.query(
          "UPDATE users SET ledger_entries = ledger_entries + 1 WHERE user_id = $1 RETURNING ledger_entries",
          {pg(e.user_id)});
      if (n.rows() != 1) throw StoreError("storage: no account " + std::to_string(e.user_id) + " for a ledger entry");
      key = std::string("#").append(std::to_string(n.integer(0, 0)));
    }
    // There is no conflict clause on purpose: a second entry with the same user, kind and key
    // breaks the primary key and throws, which undoes the whole write and keeps an operation from
    // being booked twice.
    db_.query(
        "INSERT INTO ledger (user_id, kind, op_key, coins, item, amount, balance, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
        {pg(e.user_id), pg(kind_name(e.kind)), pg(key), pg(e.coins), pg(e.item), pg(e.amount), pg(e.balance),
         pg(e.created_at)});
  }

  std::optional<LedgerEntry> find_entry(std::int32_t user_id, LedgerKind kind, std::string_view key) override {
    lock(user_id);
    const PgResult r = db_.query(
        "SELECT coins, item, amount, balance, created_at FROM ledger WHERE user_id = $1 AND kind = $2 AND op_key = $3",
        {pg(user_id), pg(kind_name(kind)), pg(key)});
    if (r.rows() == 0) return std::nullopt;
    return LedgerEntry{user_id,         kind,           std::string(key), r.integer(0, 0), int32(r, 1),
                       int32(r, 2), r.integer(0, 3), r.integer(0, 4)};
  }

  void add_session(std::string_view token_hash, std::int32_t user_id, std::int64_t now) override {
    lock(user_id);
    db_.query("INSERT INTO sessions (token_hash, user_id, last_used) VALUES ($1, $2, $3)",
              {pg(token_hash), pg(user_id), pg(now)});
  }

  // Takes no user lock, as the user is known only from the row found.
  std::optional<StoredSession> find_session(std::string_view token_hash) override {
    const PgResult r = db_.query("SELECT user_id, last_used FROM sessions WHERE token_hash = $1", {pg(token_hash)});
    if (r.rows() == 0) return std::nullopt;
    return StoredSession{int32(r, 0), r.integer(0, 1)};
  }

  // GREATEST keeps last_used from moving back when calls arrive with their times out of order.
  void touch_session(std::string_view token_hash, std::int64_t now) override {
    db_.query("UPDATE sessions SET last_used = GREATEST(last_used, $2) WHERE token_hash = $1", {pg(token_hash), pg(now)});
  }

  // The first DELETE clears expired sessions of all users and travels with the second, which
  // leaves this user the latest ones: with keep at 3 and 5 sessions left, the 2 least recently
  // used go. session_id settles equal times in favour of the newer session.
  void trim_sessions(std::int32_t user_id, std::int64_t keep, std::int64_t expired_at) override {
    lock(user_id);
    db_.defer("DELETE FROM sessions WHERE last_used <= $1", {pg(expired_at)});
    db_.query(
        "DELETE FROM sessions WHERE user_id = $1 AND token_hash NOT IN ("
        "SELECT token_hash FROM sessions WHERE user_id = $1 ORDER BY last_used DESC, session_id DESC LIMIT $2)",
        {pg(user_id), pg(keep)});
  }

  // Counts strictly later than expired_at, the complement of what trim_sessions deletes.
  std::int64_t live_sessions(std::int64_t expired_at) override {
    return db_.query("SELECT COUNT(*) FROM sessions WHERE last_used > $1", {pg(expired_at)}).integer(0, 0);
  }

  // Works across all users; among equal times the older session goes first.
  void drop_least_used_sessions(std::int64_t count) override {
    db_.query(
        "DELETE FROM sessions WHERE token_hash IN (SELECT token_hash FROM sessions ORDER BY last_used, session_id "
        "LIMIT $1)",
        {pg(count)});
  }

  std::optional<QuestionReport> find_report(std::int32_t user_id, std::string_view report_id) override {
    lock(user_id);
    return pg_questions::find_report(db_, user_id, report_id);
  }
  std::optional<QuestionReport> report_of(std::int32_t user_id, std::int32_t que_id) override {
    lock(user_id);
    return pg_questions::report_of(db_, user_id, que_id);
  }
  void save_report(const QuestionReport& report) override {
    lock(report.user_id);
    pg_questions::save_report(db_, report);
  }
  void judge_reports(std::int32_t que_id, std::int64_t now) override { pg_questions::judge_reports(db_, que_id, now); }
  std::vector<ReportTally> report_tallies() override { return pg_questions::report_tallies(db_); }
  std::optional<QuestionState> question_state(std::int32_t que_id) override {
    // Writers of one question take turns, so that no report of another account is lost.
    if (writing_) db_.defer("SELECT pg_advisory_xact_lock($1, $2)", {pg(question_lock_class), pg(que_id)});
    return pg_questions::question_state(db_, que_id);
  }
  // Takes no lock itself: call question_state earlier in the same write, or a change made by
  // another account in between could be overwritten.
  void save_question_state(const QuestionState& state) override { pg_questions::save_question_state(db_, state); }
  std::vector<QuestionState> withheld_questions() override { return pg_questions::withheld_questions(db_); }
  // Spreads users over the rows of a question: with 16 shards, user 35 writes shard 3.
  void add_answers(std::int32_t user_id, const std::vector<AnswerCount>& answers) override {
    pg_questions::add_answers(db_, user_id % pg_questions::answer_shards, answers);
  }
  std::vector<QuestionCounts> question_counts() override { return pg_questions::question_counts(db_); }

 private:
  // In a write, the first step on a user takes the user's lock, in the same round trip: an
  // advisory lock, which writes nothing (a row lock would cost a WAL record each time).
  void lock(std::int32_t user_id) {
    // insert() reports whether the user is new to this transaction, so the lock is requested once.
    // It is only queued here and reaches the server ahead of the next query; the server lets go of
    // it at commit or rollback.
    if (!writing_ || !locked_.insert(user_id).second) return;
    db_.defer("SELECT pg_advisory_xact_lock($1, $2)", {pg(user_lock_class), pg(user_id)});
  }

  PgConnection& db_;
  bool writing_;
  std::unordered_set<std::int32_t> locked_;
};

// A fresh database has no row in the table yet and counts as version 0.
int read_version(PgConnection& db) {
  db.query("CREATE TABLE IF NOT EXISTS brainvale_schema (version INTEGER NOT NULL)");
  const PgResult r = db.query("SELECT version FROM brainvale_schema");
  return r.rows() == 0 ? 0 : static_cast<int>(r.integer(0, 0));
}

// Runs all pending scripts in one transaction. PostgreSQL rolls back table changes too, so a
// script that fails leaves the schema and its version as they were.
void migrate(PgConnection& db) {
  const auto migrations = pg_schema_migrations();
  db.defer("BEGIN");
  try {
    // Must come before the version is read: a second service starting up waits here, then sees the
    // version the first one committed and has nothing left to run.
    db.query("SELECT pg_advisory_xact_lock($1)", {pg(migration_lock)});
    const int version = read_version(db);
    if (version > static_cast<int>(migrations.size())) {
      throw StoreError("the PostgreSQL store has schema version " + std::to_string(version) +
                       ", newer than this service knows (" + std::to_string(migrations.size()) + ")");
    }
    for (std::size_t i = static_cast<std::size_t>(version); i < migrations.size(); ++i) db.run_script(migrations[i]);
    // Deleting first keeps a single row, which read_version relies on.
    db.query("DELETE FROM brainvale_schema");
    db.query("INSERT INTO brainvale_schema (version) VALUES ($1)", {pg(static_cast<std::int64_t>(migrations.size()))});
    db.query("COMMIT");
  } catch (...) {
    if (!db.broken() && db.in_transaction()) db.query("ROLLBACK");
    throw;
  }
}

// After a failure: what was not sent yet is dropped, and a transaction the server holds is
// rolled back; a connection that cannot do that is closed.
void abandon(std::unique_ptr<PgConnection>& db) {
  try {
    // Comes before the ROLLBACK, because query() would otherwise send the queued commands first.
    db->drop_deferred();
    if (!db->broken() && db->in_transaction()) db->query("ROLLBACK");
  } catch (...) {
    db.reset();
  }
}

}  // namespace

// A pool size of 0 is raised to 1, as acquire() could otherwise wait for ever.
PgStore::PgStore(std::string url, std::size_t pool_size) : url_(std::move(url)), pool_size_(std::max<std::size_t>(1, pool_size)) {}

// The connection that ran the migration becomes the first idle one, hence open_ = 1. No lock is
// needed while nobody else has the store.
std::unique_ptr<PgStore> PgStore::open(const std::string& url, std::size_t pool_size) {
  std::unique_ptr<PgStore> store(new PgStore(url, pool_size));
  auto db = std::make_unique<PgConnection>(url);
  migrate(*db);
  store->open_ = 1;
  store->idle_.push_back(std::move(db));
  return store;
}

int PgStore::schema_version() {
  int version = 0;
  std::unique_ptr<PgConnection> db = acquire();
  try {
    version = static_cast<int>(db->query("SELECT version FROM brainvale_schema").integer(0, 0));
  } catch (...) {
    release(std::move(db));
    throw;
  }
  release(std::move(db));
  return version;
}

// Waits until a connection is idle or the pool may still grow. The most recently returned one is
// tried first; a dead one is dropped from the count, and the loop tries again. Every successful
// call must be matched by one release().
std::unique_ptr<PgConnection> PgStore::acquire() {
  std::unique_lock lock(mutex_);
  for (;;) {
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < pool_size_; });
    if (idle_.empty()) break;
    std::unique_ptr<PgConnection> db = std::move(idle_.back());
    idle_.pop_back();
    if (db->alive()) {
      ++busy_;
      return db;
    }
    --open_;  // the server closed it while it was idle: a new one instead
  }
  // The place is reserved before the mutex is let go, so other threads can work during the slow
  // connect without taking the pool past its limit. A failed connect gives the place back and
  // wakes a waiter.
  ++busy_;
  ++open_;
  lock.unlock();
  try {
    return std::make_unique<PgConnection>(url_);
  } catch (...) {
    lock.lock();
    --open_;
    --busy_;
    freed_.notify_one();
    throw;
  }
}

// Also takes a null pointer, which abandon() leaves when it closed the connection; the place in
// the pool is then freed for a new one.
void PgStore::release(std::unique_ptr<PgConnection> db) {
  {
    const std::lock_guard lock(mutex_);
    --busy_;
    // A connection that broke, or is left inside a transaction, is closed, not kept.
    if (db && !db->broken()) {
      idle_.push_back(std::move(db));
    } else {
      --open_;
    }
  }
  freed_.notify_one();
}

// BEGIN travels with the first query of the work. COMMIT goes through query(), which waits for the
// answer, so a return means the server has committed. writes_ counts failed attempts too, commits_
// only the successful ones.
void PgStore::write(const std::function<void(StoreTx&)>& work) {
  std::unique_ptr<PgConnection> db = acquire();
  try {
    db->defer("BEGIN");
    PgTx tx(*db, true);
    work(tx);
    db->query("COMMIT");
  } catch (...) {
    {
      const std::lock_guard lock(mutex_);
      ++writes_;
    }
    abandon(db);
    release(std::move(db));
    throw;
  }
  {
    const std::lock_guard lock(mutex_);
    ++writes_;
    ++commits_;
  }
  release(std::move(db));
}

// REPEATABLE READ gives all queries of the work the same snapshot, so they agree with each other
// without locks. If BEGIN is still queued at the end, nothing was sent and there is nothing to
// commit.
void PgStore::read(const std::function<void(StoreTx&)>& work) {
  std::unique_ptr<PgConnection> db = acquire();
  try {
    db->defer("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    PgTx tx(*db, false);
    work(tx);
    // A read has nothing to wait for; one that asked nothing never began.
    if (!db->drop_deferred()) db->send("COMMIT");
  } catch (...) {
    abandon(db);
    release(std::move(db));
    throw;
  }
  release(std::move(db));
}

StoreUse PgStore::use() const {
  const std::lock_guard lock(mutex_);
  return StoreUse{open_, busy_, commits_, writes_};
}

// Masks the part between the first colon and the '@': user:pw@host/db becomes user:***@host/db. An
// '@' after the first slash belongs to the path and is not taken for the end of the user part.
std::string pg_address_for_log(const std::string& url) {
  std::string out = url;
  const auto scheme = out.find("://");
  if (scheme != std::string::npos) {
    const auto start = scheme + 3;
    const auto at = out.find('@', start);
    const auto slash = out.find('/', start);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
      const auto colon = out.find(':', start);
      if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
  }
  // Masks the value up to the next '&' or the end: password=abc&x=1 becomes password=***&x=1.
  // Searching on from p + 1 passes over the name just handled, so the loop ends.
  for (auto p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
    const auto end = out.find('&', p);
    out.replace(p + 9, (end == std::string::npos ? out.size() : end) - p - 9, "***");
  }
  return out;
}

}  // namespace bv::server
