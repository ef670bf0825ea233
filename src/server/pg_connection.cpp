/*
 * Runs SQL over one libpq connection kept in pipeline mode, so several commands share a round
 * trip. Deferred commands wait in memory until query() sends them ahead of its own, closes the
 * batch with a sync and reads the results in the order sent. send() leaves its results unread and
 * counts its sync, so whoever uses the connection next must read those first. Failures come out as
 * StoreError.
 */
#include "server/pg_connection.h"

#include <libpq-fe.h>

#include <poll.h>

#include <charconv>

#include "server/store.h"

namespace bv::server {
namespace {

std::string error_of(const PGresult* r) {
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
  std::string text = message ? message : PQresultErrorMessage(r);
  if (state) text += std::string(" (SQLSTATE ") + state + ")";
  return text;
}

}  // namespace

void PgResult::Clear::operator()(pg_result* r) const { PQclear(r); }

PgResult::PgResult(pg_result* result) : result_(result) {}

// No result counts as zero rows, so a loop over the rows never reaches the accessors below, which
// need one.
int PgResult::rows() const { return result_ ? PQntuples(result_.get()) : 0; }

bool PgResult::is_null(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

// A NULL column also comes out as an empty string; is_null tells the two apart.
std::string PgResult::text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PgResult::integer(int row, int column) const {
  const char* text = PQgetvalue(result_.get(), row, column);
  const char* end = text + PQgetlength(result_.get(), row, column);
  std::int64_t value = 0;
  const auto [at, ec] = std::from_chars(text, end, value);
  // The whole field must be a number that fits: "12a", an empty field (as NULL gives) and an
  // overflow all throw.
  if (ec != std::errc() || at != end) throw StoreError("storage: not an integer: " + std::string(text, end));
  return value;
}

void PgConnection::Finish::operator()(pg_conn* c) const { PQfinish(c); }

PgConnection::PgConnection(const std::string& url) {
  const char* keys[] = {"dbname", "fallback_application_name", nullptr};
  const char* values[] = {url.c_str(), "brainvale-service", nullptr};
  // The final 1 lets libpq expand `dbname` as a full connection string. The fallback name applies
  // only if the URL sets no application name.
  conn_.reset(PQconnectdbParams(keys, values, 1));
  // libpq returns null only when out of memory; a refused connection is an object with a bad
  // status, checked next.
  if (!conn_) throw StoreError("storage: out of memory for a PostgreSQL connection");
  if (PQstatus(conn_.get()) != CONNECTION_OK) {
    std::string why = PQerrorMessage(conn_.get());
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    throw StoreError("cannot connect to PostgreSQL: " + why);
  }
  if (PQenterPipelineMode(conn_.get()) != 1) fail("pipeline mode");
}

[[noreturn]] void PgConnection::fail(const std::string& what) const {
  std::string why = PQerrorMessage(conn_.get());
  while (!why.empty() && why.back() == '\n') why.pop_back();
  throw StoreError("storage: " + what + ": " + why);
}

bool PgConnection::broken() const { return PQstatus(conn_.get()) != CONNECTION_OK; }

bool PgConnection::alive() {
  try {
    // Leftover answers of send() must go first, or they would look like unexpected input below.
    read_unread();
  } catch (const StoreError&) {
    return false;
  }
  pollfd fd{PQsocket(conn_.get()), POLLIN, 0};
  // An idle connection has nothing to read: anything there is its end (or a notice).
  if (fd.fd < 0 || ::poll(&fd, 1, 0) < 0) return false;
  // Reading tells the cases apart: it fails on a closed connection, while a notice is taken in and
  // the connection stays usable.
  if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && PQconsumeInput(conn_.get()) == 0) return false;
  return !broken();
}

// A failed transaction counts too, since it stays open until it is rolled back.
bool PgConnection::in_transaction() const {
  const auto status = PQtransactionStatus(conn_.get());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

// Nothing is sent yet, so an error in this command surfaces from the later query() that carries
// it.
void PgConnection::defer(std::string_view sql, PgParams params) {
  deferred_.push_back(Command{std::string(sql), std::move(params)});
}

// Returns how many result series to read back: 2 when the statement has to be prepared first, 1
// when its name is known. The name is stored before the server has confirmed it; query() forgets
// it again if the batch fails.
int PgConnection::send_command(const Command& command) {
  int results = 1;
  auto it = prepared_.find(command.sql);
  if (it == prepared_.end()) {
    // Names are never used twice, so a prepare lost to an error is simply made again.
    it = prepared_.emplace(command.sql, "bv" + std::to_string(next_name_++)).first;
    if (PQsendPrepare(conn_.get(), it->second.c_str(), command.sql.c_str(), static_cast<int>(command.params.size()),
                      nullptr) != 1) {
      prepared_.erase(it);
      fail("prepare");
    }
    ++results;
  }
  std::vector<const char*> values;
  values.reserve(command.params.size());
  // These point into the command's own strings, so it must outlive the send; an empty value
  // becomes SQL NULL.
  for (const PgValue& v : command.params) values.push_back(v ? v->c_str() : nullptr);
  if (PQsendQueryPrepared(conn_.get(), it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                          nullptr, 0) != 1) {
    fail("send");
  }
  return results;
}

void PgConnection::flush() {
  if (PQpipelineSync(conn_.get()) != 1) fail("sync");
  while (PQflush(conn_.get()) == 1) {
  }
}

// The answers of commands sent without waiting: each up to its sync.
void PgConnection::read_unread() {
  while (unread_syncs_ > 0) {
    PGresult* r = PQgetResult(conn_.get());
    if (r == nullptr) {
      if (broken()) fail("connection lost");
      // A null only separates commands here, so the loop goes on until the sync itself arrives.
      continue;  // the end of one command's results
    }
    const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
    PQclear(r);
    if (sync) --unread_syncs_;
  }
}

PgResult PgConnection::query(std::string_view sql, const PgParams& params) {
  read_unread();
  // Taken out of the queue before sending, so a batch that fails isn't sent again by the next
  // query.
  std::vector<Command> commands = std::move(deferred_);
  deferred_.clear();
  commands.push_back(Command{std::string(sql), params});
  std::vector<int> results;  // how many results each command gives (its prepare, its execution)
  try {
    for (const Command& c : commands) results.push_back(send_command(c));
    flush();
  } catch (...) {
    prepared_.clear();  // what the server holds is unknown now; the connection is dropped
    throw;
  }
  std::optional<std::string> error;
  PGresult* kept = nullptr;
  // One deferred statement that is new plus a known query give counts of 2 and 1: three series,
  // each ended by a null, and then the sync.
  for (std::size_t i = 0; i < commands.size(); ++i) {
    for (int part = 0; part < results[i]; ++part) {
      for (PGresult* r = PQgetResult(conn_.get()); r != nullptr; r = PQgetResult(conn_.get())) {
        const auto status = PQresultStatus(r);
        // After an error the server skips the rest up to the sync and reports it as aborted, so
        // the first error is the one that explains the failure.
        if ((status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR) && !error) error = error_of(r);
        if (status == PGRES_PIPELINE_ABORTED && !error) error = "aborted";
        // Only the last command's execution is the caller's answer; its prepare, if any, is an
        // earlier part and is freed.
        const bool last = i + 1 == commands.size() && part + 1 == results[i];
        if (last && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) && kept == nullptr) {
          kept = r;
        } else {
          PQclear(r);
        }
      }
      if (broken()) {
        if (kept) PQclear(kept);
        fail("connection lost");
      }
    }
  }
  // The sync is a single result with no null after it, so it is read once, outside the loops.
  PGresult* sync = PQgetResult(conn_.get());
  const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  // Takes ownership before the throws below, so the kept result is freed on those paths too.
  PgResult out(kept);
  if (!synced) fail("lost the pipeline's sync");
  if (error) {
    // A prepare may have been the one that failed: prepare everything of this batch again.
    for (const Command& c : commands) prepared_.erase(c.sql);
    // Thrown only after the sync has been read, which leaves the pipeline ready for the next
    // query.
    throw StoreError("storage: " + *error);
  }
  return out;
}

// Doesn't wait for the answer; read_unread() discards it later. Deferred commands stay queued, so
// this one overtakes them.
void PgConnection::send(std::string_view sql) {
  if (PQsendQueryParams(conn_.get(), std::string(sql).c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
    fail("send");
  }
  flush();
  ++unread_syncs_;
}

}  // namespace bv::server

namespace bv::server {

void PgConnection::run_script(const char* sql) {
  read_unread();
  // Pushes the deferred commands out ahead of the script. Their results must also be read by now,
  // as libpq refuses to leave pipeline mode with any pending.
  if (!deferred_.empty()) query("SELECT 1");
  // Only the simple protocol takes several statements at once, and only outside a pipeline.
  if (PQexitPipelineMode(conn_.get()) != 1) fail("leave pipeline mode");
  PGresult* r = PQexec(conn_.get(), sql);
  const auto status = PQresultStatus(r);
  // Copied before the result is freed, and thrown only once pipeline mode is back, so a failing
  // script leaves the connection usable.
  const std::string error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : error_of(r);
  PQclear(r);
  if (PQenterPipelineMode(conn_.get()) != 1) fail("pipeline mode");
  if (!error.empty()) throw StoreError("storage: " + error);
}

// The dropped commands never reached the server, so nothing needs undoing there; the return value
// says whether there were any.
bool PgConnection::drop_deferred() {
  const bool had = !deferred_.empty();
  deferred_.clear();
  return had;
}

}  // namespace bv::server
