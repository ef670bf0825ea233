/*
 * Holds the PostgreSQL schema as an ordered list of SQL scripts, which migrate() in pg_store.cpp
 * runs from the stored version up to the end of the list. The position of a script is its version,
 * so reordering or removing one would make existing databases skip or repeat steps. Later scripts
 * build on earlier ones and also convert the rows already there. The CHECK constraints and unique
 * keys are part of how the store works: its upserts name those keys, and its readers count on the
 * permitted values.
 */
#include "server/pg_schema.h"

#include <array>

namespace bv::server {

// The third script rebuilds prizes and works out reward_count from the old coin amount: a daily
// prize of 150 coins becomes 2, a vip prize of 1500 also becomes 2, and an amount not listed
// becomes 0. Old prizes all get kind 2, the kind owed_coin_award looks for. Prize ids are copied,
// and the standalone sequence survives the DROP TABLE, so new ids go on after the old ones. Each
// existing user also gets an opening ledger entry: 300 coins give an entry of 300 with balance
// 300.
std::span<const char* const> pg_schema_migrations() {
  // Append new migrations, beside the SQLite store's; never edit one that has shipped. Ids
  // come from named sequences, so a copy from SQLite can keep its ids and move them on.
  static constexpr std::array<const char*, 5> migrations{
      R"sql(
CREATE SEQUENCE users_user_id_seq AS INTEGER;
CREATE TABLE users (
  user_id     INTEGER PRIMARY KEY DEFAULT nextval('users_user_id_seq'),
  device_id   TEXT    NOT NULL UNIQUE,
  coins       BIGINT  NOT NULL CHECK (coins >= 0),
  signup_time TEXT    NOT NULL,
  created_at  BIGINT  NOT NULL
);
CREATE TABLE completions (
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  sub_level_id INTEGER NOT NULL,
  completed_at BIGINT  NOT NULL,
  PRIMARY KEY (user_id, sub_level_id)
);
CREATE TABLE plays (
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  sub_level_id INTEGER NOT NULL,
  started_at   BIGINT  NOT NULL,
  PRIMARY KEY (user_id, sub_level_id)
);
CREATE TABLE daily_rewards (
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  day          BIGINT  NOT NULL,
  reward_count INTEGER NOT NULL,
  checked_in   INTEGER NOT NULL CHECK (checked_in IN (0, 1)),
  PRIMARY KEY (user_id, day)
);
CREATE TABLE vip_spins (
  user_id      INTEGER PRIMARY KEY REFERENCES users (user_id),
  available_at BIGINT  NOT NULL,
  reward_count INTEGER NOT NULL
);
CREATE SEQUENCE prizes_prize_id_seq;
CREATE TABLE prizes (
  prize_id   BIGINT  PRIMARY KEY DEFAULT nextval('prizes_prize_id_seq'),
  user_id    INTEGER NOT NULL REFERENCES users (user_id),
  source     TEXT    NOT NULL CHECK (source IN ('daily', 'vip')),
  coins      INTEGER NOT NULL CHECK (coins > 0),
  awarded_at BIGINT  NOT NULL,
  claimed_at BIGINT
);
CREATE INDEX prizes_unclaimed ON prizes (user_id, coins) WHERE claimed_at IS NULL;
)sql",
      R"sql(
ALTER TABLE plays ADD COLUMN paid_at BIGINT;
)sql",
      R"sql(
ALTER TABLE plays ADD COLUMN serial INTEGER NOT NULL DEFAULT 1;
ALTER TABLE users ADD COLUMN completion_pace BIGINT NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN ledger_entries BIGINT NOT NULL DEFAULT 0;

CREATE TABLE prizes_v3 (
  prize_id     BIGINT  PRIMARY KEY DEFAULT nextval('prizes_prize_id_seq'),
  user_id      INTEGER NOT NULL REFERENCES users (user_id),
  source       TEXT    NOT NULL CHECK (source IN ('daily', 'vip')),
  reward_count INTEGER NOT NULL,
  kind         INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 4),
  amount       INTEGER NOT NULL CHECK (amount > 0),
  awarded_at   BIGINT  NOT NULL,
  claimed_at   BIGINT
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
  coins      BIGINT  NOT NULL,
  item       INTEGER NOT NULL,
  amount     INTEGER NOT NULL,
  balance    BIGINT  NOT NULL CHECK (balance >= 0),
  created_at BIGINT  NOT NULL,
  PRIMARY KEY (user_id, kind, op_key)
);
INSERT INTO ledger (user_id, kind, op_key, coins, item, amount, balance, created_at)
  SELECT user_id, 'opening', 'opening', coins, 0, 0, coins, CAST(EXTRACT(EPOCH FROM now()) AS BIGINT) FROM users;
)sql",
      R"sql(
CREATE SEQUENCE sessions_session_id_seq;
CREATE TABLE sessions (
  session_id BIGINT  PRIMARY KEY DEFAULT nextval('sessions_session_id_seq'),
  token_hash TEXT    NOT NULL UNIQUE,
  user_id    INTEGER NOT NULL REFERENCES users (user_id),
  last_used  BIGINT  NOT NULL
);
CREATE INDEX sessions_by_use ON sessions (last_used);
CREATE INDEX sessions_by_user ON sessions (user_id, last_used);
)sql",
      R"sql(
CREATE TABLE question_reports (
  user_id     INTEGER NOT NULL REFERENCES users (user_id),
  que_id      INTEGER NOT NULL,
  digest      BIGINT  NOT NULL,
  reason      INTEGER NOT NULL CHECK (reason BETWEEN 1 AND 5),
  report_id   TEXT    NOT NULL,
  reported_at BIGINT  NOT NULL,
  judged_at   BIGINT,
  PRIMARY KEY (user_id, que_id)
);
CREATE UNIQUE INDEX question_reports_by_key ON question_reports (user_id, report_id);
CREATE TABLE question_states (
  que_id     INTEGER PRIMARY KEY,
  digest     BIGINT  NOT NULL,
  reports    BIGINT  NOT NULL CHECK (reports >= 0),
  status     TEXT    NOT NULL CHECK (status IN ('served', 'quarantined', 'retired')),
  changed_at BIGINT  NOT NULL
);
CREATE INDEX question_states_withheld ON question_states (status) WHERE status <> 'served';
CREATE TABLE question_answers (
  que_id      INTEGER NOT NULL,
  shard       INTEGER NOT NULL,
  digest      BIGINT  NOT NULL,
  answers     BIGINT  NOT NULL,
  first_right BIGINT  NOT NULL,
  bombs       BIGINT  NOT NULL,
  passes      BIGINT  NOT NULL,
  PRIMARY KEY (que_id, shard)
);
)sql",
  };
  // The array is static, so the returned span stays valid after the call. Its declared length is
  // also the schema version the service expects, and must grow with each script added: a length
  // too small does not compile, while one too large leaves a null pointer at the end, which
  // migrate() would hand to run_script. The version check in migrate() compares against this
  // length as well.
  return migrations;
}

}  // namespace bv::server
