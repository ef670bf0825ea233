#pragma once
// One connection to PostgreSQL through libpq, in pipeline mode: commands queued with defer()
// go out with the next query in one round trip, and the end of a read-only transaction is sent
// without waiting for its answer. Statements are prepared once per connection, by their text,
// with parameters only; values travel as text.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace bv::server {

using PgValue = std::optional<std::string>;  // empty: SQL NULL
using PgParams = std::vector<PgValue>;

inline PgValue pg(std::int64_t value) { return std::to_string(value); }
inline PgValue pg(std::string_view value) { return std::string(value); }

// The rows of one statement.
class PgResult {
 public:
  explicit PgResult(pg_result* result);
  [[nodiscard]] int rows() const;
  [[nodiscard]] bool is_null(int row, int column) const;
  [[nodiscard]] std::string text(int row, int column) const;
  // Throws StoreError when the value is not a decimal integer.
  [[nodiscard]] std::int64_t integer(int row, int column) const;

 private:
  struct Clear {
    void operator()(pg_result* r) const;
  };
  std::unique_ptr<pg_result, Clear> result_;
};

class PgConnection {
 public:
  // Connects to a postgresql:// address; throws StoreError (without the address, which may
  // hold a password) when it cannot.
  explicit PgConnection(const std::string& url);

  // Sent before the next query, in the same round trip; an error in it fails that query.
  void defer(std::string_view sql, PgParams params = {});
  // Runs what was deferred, then this statement; its rows. Throws StoreError with the
  // server's message and SQLSTATE on any error.
  PgResult query(std::string_view sql, const PgParams& params = {});
  // Sends a command and does not wait: its answer is read before the next query.
  void send(std::string_view sql);
  // Runs a text of several statements without parameters (a schema migration).
  void run_script(const char* sql);
  // Forgets what was deferred and not sent yet; true when there was something.
  bool drop_deferred();

  [[nodiscard]] bool broken() const;
  // False when the server has closed the connection meanwhile (it restarted, or went away):
  // looked at without waiting, for a connection that sat idle in a pool.
  [[nodiscard]] bool alive();
  [[nodiscard]] bool in_transaction() const;

 private:
  struct Finish {
    void operator()(pg_conn* c) const;
  };
  struct Command {
    std::string sql;
    PgParams params;
  };
  // Queues the command's prepare (when new) and execution; returns how many results it gives.
  int send_command(const Command& command);
  void flush();
  void read_unread();
  [[noreturn]] void fail(const std::string& what) const;

  std::unique_ptr<pg_conn, Finish> conn_;
  std::map<std::string, std::string, std::less<>> prepared_;  // statement text -> name
  std::vector<Command> deferred_;
  int unread_syncs_ = 0;
  std::uint64_t next_name_ = 1;
};

}  // namespace bv::server
