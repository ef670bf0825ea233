#include "server/sqlite_schema.h"

#include <array>

namespace bv::server {

std::span<const char* const> schema_migrations() {
  // Append new migrations; never edit one that has shipped.
  static constexpr std::array<const char*, 2> migrations{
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
  };
  return migrations;
}

}  // namespace bv::server
