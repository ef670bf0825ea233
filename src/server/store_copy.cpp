/*
 * Copies every listed table from an SQLite file into PostgreSQL and commits there only after row
 * counts and balances agree. One table list drives the work: it is compared with the file's real
 * schema, then supplies the SELECT and INSERT of each table, and last tells which id sequences to
 * move. Both schemas are migrated before the SQLite transaction begins. A failure during the copy
 * rolls back both sides and reaches the caller as the same exception.
 */
#include "server/store_copy.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <set>

#include "server/pg_connection.h"
#include "server/pg_store.h"
#include "server/sqlite_handle.h"
#include "server/sqlite_store.h"

namespace bv::server {
namespace {

// These names go into the SQL text unquoted and unescaped, so only fixed literals belong here.
struct Table {
  const char* name;
  // Must follow the column order of the SQLite table, since check_known_schema compares position
  // by position. The same order numbers the parameters of the INSERT.
  std::vector<const char*> columns;
  const char* order;     // a stable order for the copy
  const char* sequence;  // the id sequence in PostgreSQL, or nullptr
  // Set whenever `sequence` is, because move_sequences then builds a MAX over it.
  const char* id;        // its column
};

// Every table of the schema, parents before children. A table or column the schema gained and
// this list lacks stops the copy, so no data is left behind unseen.
const std::vector<Table>& tables() {
  static const std::vector<Table> all{
      {"users",
       {"user_id", "device_id", "coins", "signup_time", "created_at", "completion_pace", "ledger_entries"},
       "user_id",
       "users_user_id_seq",
       "user_id"},
      {"completions", {"user_id", "sub_level_id", "completed_at"}, "user_id, sub_level_id", nullptr, nullptr},
      {"plays", {"user_id", "sub_level_id", "started_at", "paid_at", "serial"}, "user_id, sub_level_id", nullptr, nullptr},
      {"daily_rewards", {"user_id", "day", "reward_count", "checked_in"}, "user_id, day", nullptr, nullptr},
      {"vip_spins", {"user_id", "available_at", "reward_count"}, "user_id", nullptr, nullptr},
      {"prizes",
       {"prize_id", "user_id", "source", "reward_count", "kind", "amount", "awarded_at", "claimed_at"},
       "prize_id",
       "prizes_prize_id_seq",
       "prize_id"},
      {"ledger",
       {"user_id", "kind", "op_key", "coins", "item", "amount", "balance", "created_at"},
       "user_id, kind, op_key",
       nullptr,
       nullptr},
      {"sessions",
       {"session_id", "token_hash", "user_id", "last_used"},
       "session_id",
       "sessions_session_id_seq",
       "session_id"},
      {"question_reports",
       {"user_id", "que_id", "digest", "reason", "report_id", "reported_at", "judged_at"},
       "user_id, que_id",
       nullptr,
       nullptr},
      {"question_states", {"que_id", "digest", "reports", "status", "changed_at"}, "que_id", nullptr, nullptr},
      {"question_answers",
       {"que_id", "shard", "digest", "answers", "first_right", "bombs", "passes"},
       "que_id, shard",
       nullptr,
       nullptr},
  };
  return all;
}

std::string joined(const std::vector<const char*>& names) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// Works in both directions. A table in the file that the list lacks throws in the first loop; a
// listed table that the file lacks has no columns to report, so the comparison with its list fails
// and throws too.
void check_known_schema(SqliteDb& db) {
  std::set<std::string> known;
  for (const Table& t : tables()) known.insert(t.name);
  // Names with this prefix are reserved for SQLite's own tables, such as sqlite_sequence, which
  // are not copied as data.
  Statement q(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  while (q.step()) {
    if (!known.contains(q.text(0))) throw StoreError("the copy does not know the table " + q.text(0));
  }
  for (const Table& t : tables()) {
    std::vector<std::string> columns;
    Statement info(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    info.bind(1, std::string_view(t.name));
    while (info.step()) columns.push_back(info.text(0));
    if (columns != std::vector<std::string>(t.columns.begin(), t.columns.end())) {
      throw StoreError(std::string("the copy does not know the columns of the table ") + t.name);
    }
  }
}

std::int64_t sqlite_count(SqliteDb& db, const Table& t) {
  Statement q(db, std::string("SELECT COUNT(*) FROM ") + t.name);
  q.step();
  return q.integer(0);
}

std::int64_t pg_count(PgConnection& target, const Table& t) {
  return target.query(std::string("SELECT COUNT(*) FROM ") + t.name).integer(0, 0);
}

// Streams one table row by row; for daily_rewards, with four columns, the INSERT ends in VALUES
// ($1, $2, $3, $4). Returns the rows read, which the caller holds against the counts of both
// sides.
std::int64_t copy_table(SqliteDb& db, PgConnection& target, const Table& t) {
  std::string insert = std::string("INSERT INTO ") + t.name + " (" + joined(t.columns) + ") VALUES (";
  for (std::size_t i = 0; i < t.columns.size(); ++i) insert += (i ? ", $" : "$") + std::to_string(i + 1);
  insert += ")";
  Statement q(db, std::string("SELECT ") + joined(t.columns) + " FROM " + t.name + " ORDER BY " + t.order);
  std::int64_t rows = 0;
  while (q.step()) {
    PgParams values;
    for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
      // Values are read as text whatever their type. NULL is passed as a default PgValue, apart
      // from an empty text.
      values.push_back(q.is_null(c) ? PgValue{} : PgValue{q.text(c)});
    }
    target.defer(insert, std::move(values));
    // Rows go out in pipelines of a few hundred: one round trip each.
    if (++rows % 500 == 0) target.query("SELECT 1");
  }
  // Follows the rows left after the last full 500: with 1200 rows the loop queries after 500 and
  // 1000, and this one comes after the remaining 200.
  target.query("SELECT 1");
  return rows;
}

// The next id of each sequence: past every id SQLite ever handed out (its AUTOINCREMENT
// counter), not only the ones still there, so an id is never used twice.
void move_sequences(SqliteDb& db, PgConnection& target) {
  for (const Table& t : tables()) {
    if (t.sequence == nullptr) continue;
    std::int64_t highest = 0;
    // A table with no counter row yet gives MAX over nothing, which is NULL, and COALESCE turns it
    // into 0.
    Statement q(db, "SELECT COALESCE(MAX(seq), 0) FROM sqlite_sequence WHERE name = ?1");
    q.bind(1, std::string_view(t.name));
    if (q.step()) highest = q.integer(0);
    Statement m(db, std::string("SELECT COALESCE(MAX(") + t.id + "), 0) FROM " + t.name);
    m.step();
    highest = std::max(highest, m.integer(0));
    // With false as third argument, the next id handed out is this very number: a highest id of 41
    // sets 42, and the next row gets 42. A table that never had a row gives 1, where 0 would be
    // below a default sequence's minimum. PostgreSQL does not undo setval on ROLLBACK, but a
    // repeated copy sets it afresh.
    target.query("SELECT setval($1, $2, false)", {pg(std::string_view(t.sequence)), pg(highest + 1)});
  }
}

// Both sides, account by account in order of id: the same balances.
std::pair<std::int64_t, std::int64_t> check_balances(SqliteDb& db, PgConnection& target) {
  // A merge of two sorted streams: SQLite advances row by row while PostgreSQL arrives in pages,
  // each starting after the last id seen.
  Statement q(db, "SELECT user_id, coins FROM users ORDER BY user_id");
  std::int64_t accounts = 0;
  std::int64_t total = 0;
  std::int64_t after = -1;
  bool more = q.step();
  while (more) {
    const PgResult page =
        target.query("SELECT user_id, coins FROM users WHERE user_id > $1 ORDER BY user_id LIMIT 5000", {pg(after)});
    for (int r = 0; r < page.rows(); ++r) {
      // `more` is tested first so that q is not read past its end. A gap shows as unequal ids: 7
      // in SQLite against 8 in PostgreSQL throws and names 8.
      if (!more || q.integer(0) != page.integer(r, 0) || q.integer(1) != page.integer(r, 1)) {
        throw StoreError("the copy differs at account " + std::to_string(page.integer(r, 0)));
      }
      ++accounts;
      total += page.integer(r, 1);
      after = page.integer(r, 0);
      more = q.step();
    }
    // Without this throw, accounts missing at the end would make the loop ask for the same empty
    // page for ever.
    if (page.rows() == 0 && more) throw StoreError("the copy lacks account " + std::to_string(q.integer(0)));
  }
  // SQLite can run out exactly where a page ends, say after 5000 accounts, and the loop then stops
  // without seeing a 5001st in PostgreSQL.
  if (target.query("SELECT COUNT(*) FROM users WHERE user_id > $1", {pg(after)}).integer(0, 0) != 0) {
    throw StoreError("the copy holds accounts the SQLite store does not");
  }
  return {accounts, total};
}

}  // namespace

StoreCopyReport copy_sqlite_to_postgres(const std::filesystem::path& sqlite_file, const std::string& postgres_url,
                                        const std::function<void(std::string_view)>& progress) {
  const auto say = [&](const std::string& line) {
    if (progress) progress(line);
  };
  if (!std::filesystem::exists(sqlite_file)) throw StoreError("no SQLite store at " + sqlite_file.string());
  // Opened only to migrate; reset() drops the store at once, before the copy makes its own
  // connection.
  SqliteStore::open_file(sqlite_file).reset();  // the file's schema brought up to date
  PgStore::open(postgres_url, 1).reset();      // and PostgreSQL's
  SqliteDb db(sqlite_file);
  // A plain BEGIN starts reading at the first SELECT, here the schema check, so schema, rows and
  // counts all come from one state.
  db.exec("BEGIN");  // one snapshot for the whole copy
  check_known_schema(db);
  PgConnection target(postgres_url);
  target.defer("BEGIN");
  try {
    if (const std::int64_t n = target.query("SELECT COUNT(*) FROM users").integer(0, 0); n > 0) {
      throw StoreError("the PostgreSQL store already holds " + std::to_string(n) + " accounts; copy only into an empty one");
    }
    StoreCopyReport report;
    for (const Table& t : tables()) {
      const std::int64_t copied = copy_table(db, target, t);
      const std::int64_t found = pg_count(target, t);
      // Also catches rows that were there before: 3 old rows in a table make `found` 3 more than
      // `copied`.
      if (copied != sqlite_count(db, t) || found != copied) {
        throw StoreError(std::string("the copy of ") + t.name + " has " + std::to_string(found) + " rows, not " +
                         std::to_string(copied));
      }
      report.rows.emplace_back(t.name, copied);
      say(std::string("Copied : ") + t.name + " " + std::to_string(copied) + " rows");
    }
    move_sequences(db, target);
    std::tie(report.accounts, report.total_coins) = check_balances(db, target);
    target.query("COMMIT");
    db.exec("COMMIT");
    say("Checked : " + std::to_string(report.accounts) + " accounts, " + std::to_string(report.total_coins) +
        " coins in all, every balance the same");
    return report;
  } catch (...) {
    target.drop_deferred();
    if (!target.broken() && target.in_transaction()) target.query("ROLLBACK");
    // The C call reports failure only by its return value, ignored here, so it cannot replace the
    // exception being rethrown.
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace bv::server
