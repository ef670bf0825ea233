#pragma once
// Moving a game's data from its SQLite store to PostgreSQL, for an operator who outgrows one
// machine: every table copied with its ids in one PostgreSQL transaction, the id sequences
// moved past every id SQLite ever gave, and the copy checked (rows of every table, the sum of
// the balances and each account's balance) before it commits.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bv::server {

struct StoreCopyReport {
  std::vector<std::pair<std::string, std::int64_t>> rows;  // table, rows copied (and found again)
  std::int64_t accounts = 0;
  std::int64_t total_coins = 0;
};

// Copies the SQLite file (taken to the current schema first) into the PostgreSQL database
// (likewise), which must hold no account yet. Throws StoreError, and commits nothing, when
// either cannot be opened, PostgreSQL is not empty, a table is unknown to the copy, or the
// check finds a difference. The service should be stopped meanwhile.
StoreCopyReport copy_sqlite_to_postgres(const std::filesystem::path& sqlite_file, const std::string& postgres_url,
                                        const std::function<void(std::string_view)>& progress = {});

}  // namespace bv::server
