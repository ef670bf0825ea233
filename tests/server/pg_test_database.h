#pragma once
// A fresh PostgreSQL schema for one test, on the throw-away cluster that ctest starts
// (scripts/postgres-cluster.sh, fixture "postgres") or on BV_TEST_POSTGRES_URL. Tests that need
// it start with BV_REQUIRE_POSTGRES(db): without a cluster they skip and say why, unless
// BV_REQUIRE_POSTGRES=1 is set (as in CI), where they fail.
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bv::test {

class PgTestDatabase {
 public:
  PgTestDatabase();  // makes the schema when a cluster is there
  ~PgTestDatabase();
  PgTestDatabase(const PgTestDatabase&) = delete;
  PgTestDatabase& operator=(const PgTestDatabase&) = delete;

  [[nodiscard]] bool available() const { return url_.has_value(); }
  [[nodiscard]] const std::string& why_not() const { return why_not_; }
  // The address with the schema first on the search path, so the store's tables go there.
  [[nodiscard]] const std::string& url() const { return *url_; }
  // The cluster's port, and the address with another port in its place (a relay's).
  [[nodiscard]] int port() const;
  [[nodiscard]] std::string url_on_port(int port) const;
  // Runs one statement as the cluster's owner in the test's schema; its first value ("" when
  // none). Throws std::runtime_error on an error.
  [[nodiscard]] std::string scalar(const std::string& sql) const;

 private:
  std::optional<std::string> admin_;
  std::optional<std::string> url_;
  std::string schema_;
  std::string why_not_;
};

// True when tests may not skip for want of PostgreSQL.
bool postgres_required();

// The stores a table of tests runs against, and their names in the tests' names.
enum class StoreKind { Sqlite, Postgres };
inline const char* store_kind_name(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace bv::test

#define BV_REQUIRE_POSTGRES(db)                                                        \
  do {                                                                                 \
    if (!(db).available()) {                                                           \
      if (::bv::test::postgres_required()) FAIL() << "PostgreSQL: " << (db).why_not(); \
      GTEST_SKIP() << "PostgreSQL: " << (db).why_not();                                \
    }                                                                                  \
  } while (false)
