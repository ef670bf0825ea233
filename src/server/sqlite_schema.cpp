#include "server/sqlite_schema.h"

#include <array>

namespace bv::server {

std::span<const char* const> schema_migrations() {
  // Append new migrations; never edit one that has shipped.
  static constexpr std::array<const char*, 5> migrations{
      R"sql(
CREATE TABLE users (
  user_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id   TEXT    NOT NULL UNIQUE,
  coins       INTEGER NOT NULL CHECK (coins >= 0),
  signup_time TEXT    NOT NULL,
  created_at  INTEGER NOT NULL
);
CREATE TABLE completions (
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  sub_level_id INTEGER NOT NULL,
  completed_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, sub_level_id)
) WITHOUT ROWID;
CREATE TABLE plays (
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  sub_level_id INTEGER NOT NULL,
  started_at   INTEGER NOT NULL,
  PRIMARY KEY (user_id, sub_level_id)
) WITHOUT ROWID;
CREATE TABLE daily_rewards (
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  day          INTEGER NOT NULL,
  reward_count INTEGER NOT NULL,
  checked_in   INTEGER NOT NULL CHECK (checked_in IN (0, 1)),
  PRIMARY KEY (user_id, day)
) WITHOUT ROWID;
CREATE TABLE vip_spins (
  user_id      INTEGER PRIMARY KEY REFERENCES users (user_id),
  available_at INTEGER NOT NULL,
  reward_count INTEGER NOT NULL
);
CREATE TABLE prizes (
  prize_id   INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id    INTEGER NOT NULL REFERENCES users (user_id),
  source     TEXT    NOT NULL CHECK (source IN ('daily', 'vip')),
  coins      INTEGER NOT NULL CHECK (coins > 0),
  awarded_at INTEGER NOT NULL,
  claimed_at INTEGER
);
CREATE INDEX prizes_unclaimed ON prizes (user_id, coins) WHERE claimed_at IS NULL;
)sql",
      // A play's row stays after its completion is paid, so a repeated completion of it is
      // recognised; plays under way at the upgrade are unpaid.
      R"sql(
ALTER TABLE plays ADD COLUMN paid_at INTEGER;
)sql",
      // The ledger, one row per coin or item movement, found by its key. A play's id is its sub
      // level and its number among that sub level's plays (the serial), and it is paid once the
      // ledger has its completion. Prizes of every kind are kept, with the wheel's sector; an
      // account's completions keep their pace. The balances of existing accounts open their
      // ledgers.
      R"sql(
ALTER TABLE plays ADD COLUMN serial INTEGER NOT NULL DEFAULT 1;
ALTER TABLE users ADD COLUMN completion_pace INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN ledger_entries INTEGER NOT NULL DEFAULT 0;

CREATE TABLE prizes_v3 (
  prize_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  source       TEXT    NOT NULL CHECK (source IN ('daily', 'vip')),
  reward_count INTEGER NOT NULL,
  kind         INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 4),
  amount       INTEGER NOT NULL CHECK (amount > 0),
  awarded_at   INTEGER NOT NULL,
  claimed_at   INTEGER
);
INSERT INTO prizes_v3 (prize_id, user_id, source, reward_count, kind, amount, awarded_at, claimed_at)
  SELECT prize_id, user_id, source,
         CASE source
           WHEN 'daily' THEN CASE coins WHEN 500 THEN 1 WHEN 150 THEN 2 WHEN 100 THEN 3 WHEN 80 THEN 4
                                        WHEN 50 THEN 5 ELSE 0 END
           ELSE CASE coins WHEN 500 THEN 1 WHEN 1500 THEN 2 WHEN 100 THEN 3 WHEN 1000 THEN 4 WHEN 50 THEN 5
                           WHEN 2000 THEN 6 ELSE 0 END
         END,
         2, coins, awarded_at, claimed_at
  FROM prizes;
DROP TABLE prizes;
ALTER TABLE prizes_v3 RENAME TO prizes;
CREATE INDEX prizes_owed ON prizes (user_id, kind, amount) WHERE claimed_at IS NULL;

CREATE TABLE ledger (
  user_id    INTEGER NOT NULL REFERENCES users (user_id),
  kind       TEXT    NOT NULL CHECK (kind IN ('opening', 'signup', 'purchase', 'prize', 'level')),
  op_key     TEXT    NOT NULL,
  coins      INTEGER NOT NULL,
  item       INTEGER NOT NULL,
  amount     INTEGER NOT NULL,
  balance    INTEGER NOT NULL CHECK (balance >= 0),
  created_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, kind, op_key)
) WITHOUT ROWID;
INSERT INTO ledger (user_id, kind, op_key, coins, item, amount, balance, created_at)
  SELECT user_id, 'opening', 'opening', coins, 0, 0, coins, CAST(strftime('%s', 'now') AS INTEGER) FROM users;
)sql",
      // Sessions kept in the store, for several processes on one store; a token is kept only
      // as its SHA-256, so the table gives nobody a way in. Of sessions last used in the same
      // second, the one opened later counts as used later.
      R"sql(
CREATE TABLE sessions (
  session_id INTEGER PRIMARY KEY AUTOINCREMENT,
  token_hash TEXT    NOT NULL UNIQUE,
  user_id    INTEGER NOT NULL REFERENCES users (user_id),
  last_used  INTEGER NOT NULL
);
CREATE INDEX sessions_by_use ON sessions (last_used);
CREATE INDEX sessions_by_user ON sessions (user_id, last_used);
)sql",
      // Players' reports of questions, one per account and question; the questions withheld from
      // their sets; and the first answers of completed plays, counted per question. Each names
      // the version of its question by the digest of its content. The counts of one question
      // are kept in shards (the PostgreSQL store spreads its writers over them; this one uses 0).
      R"sql(
CREATE TABLE question_reports (
  user_id     INTEGER NOT NULL REFERENCES users (user_id),
  que_id      INTEGER NOT NULL,
  digest      INTEGER NOT NULL,
  reason      INTEGER NOT NULL CHECK (reason BETWEEN 1 AND 5),
  report_id   TEXT    NOT NULL,
  reported_at INTEGER NOT NULL,
  judged_at   INTEGER,
  PRIMARY KEY (user_id, que_id)
) WITHOUT ROWID;
CREATE UNIQUE INDEX question_reports_by_key ON question_reports (user_id, report_id);
CREATE TABLE question_states (
  que_id     INTEGER PRIMARY KEY,
  digest     INTEGER NOT NULL,
  reports    INTEGER NOT NULL CHECK (reports >= 0),
  status     TEXT    NOT NULL CHECK (status IN ('served', 'quarantined', 'retired')),
  changed_at INTEGER NOT NULL
);
CREATE INDEX question_states_withheld ON question_states (status) WHERE status <> 'served';
CREATE TABLE question_answers (
  que_id      INTEGER NOT NULL,
  shard       INTEGER NOT NULL,
  digest      INTEGER NOT NULL,
  answers     INTEGER NOT NULL,
  first_right INTEGER NOT NULL,
  bombs       INTEGER NOT NULL,
  passes      INTEGER NOT NULL,
  PRIMARY KEY (que_id, shard)
) WITHOUT ROWID;
)sql",
  };
  return migrations;
}

}  // namespace bv::server
