/*
 * Gives a test a PostgreSQL schema of its own and drops it afterwards. The constructor finds the
 * cluster's address, creates a randomly named schema and builds an address that selects it; if a
 * step fails, it keeps the reason and leaves the address unset. The other members need that
 * address, so availability must be checked first.
 */
#include "server/pg_test_database.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>

namespace bv::test {
namespace {

std::string read_line(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string run(const std::string& url, const std::string& sql) {
  // libpq wants PQfinish even after a failed connection, so the handle is owned before its status
  // is checked.
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(url.c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
  std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
  const auto status = PQresultStatus(r.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(PQresultErrorMessage(r.get()));
  return PQntuples(r.get()) > 0 ? PQgetvalue(r.get(), 0, 0) : "";
}

}  // namespace

bool postgres_required() {
  const char* value = std::getenv("BV_REQUIRE_POSTGRES");
  return value != nullptr && std::string(value) == "1";
}

PgTestDatabase::PgTestDatabase() {
  // A variable that is set but empty counts as not given.
  if (const char* given = std::getenv("BV_TEST_POSTGRES_URL"); given && *given) {
    admin_ = given;
  } else {
    const std::string state = BV_POSTGRES_STATE;
    const std::string url = read_line(state + "/url");
    if (!url.empty()) {
      admin_ = url;
    } else {
      const std::string reason = read_line(state + "/unavailable");
      why_not_ = reason.empty() ? "the test cluster is not running (ctest starts it: fixture \"postgres\")" : reason;
      return;
    }
  }
  std::random_device device;
  // The leading letter makes the name a valid SQL identifier without quotes.
  schema_ = "t" + std::to_string(device()) + std::to_string(device());
  try {
    run(*admin_, "CREATE SCHEMA " + schema_);
  } catch (const std::exception& e) {
    why_not_ = std::string("cannot make a schema: ") + e.what();
    return;
  }
  // Appends to a query that is already there, or starts one; %3D is the encoded '=' of
  // search_path=schema.
  const char* join = admin_->find('?') == std::string::npos ? "?" : "&";
  url_ = *admin_ + join + "options=-csearch_path%3D" + schema_;
}

PgTestDatabase::~PgTestDatabase() {
  // No address means no schema was made, so there is nothing to drop.
  if (!url_) return;
  try {
    run(*admin_, "DROP SCHEMA " + schema_ + " CASCADE");
  } catch (...) {
    // The cluster goes at the end of the run anyway.
  }
}

int PgTestDatabase::port() const {
  std::smatch m;
  if (!std::regex_search(url(), m, std::regex("@[^/:]+:([0-9]+)/"))) throw std::runtime_error("no port in the address");
  return std::stoi(m[1]);
}

std::string PgTestDatabase::url_on_port(int port) const {
  // The group is written with two digits because the port's digits follow it: "$1" and 5433 would
  // read as group 15.
  return std::regex_replace(url(), std::regex("(@[^/:]+:)[0-9]+/"), "$01" + std::to_string(port) + "/");
}

std::string PgTestDatabase::scalar(const std::string& sql) const { return run(url(), sql); }

}  // namespace bv::test
