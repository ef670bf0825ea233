/*
 * Stores and reads players' reports, the state of each question and the answer counts, in three
 * tables. Each save is an upsert on its table's primary key, so saving again replaces a report or
 * state, while answers add up. Rows carry the digest of the question version they concern, and
 * counts start again when it changes. Nothing here begins or commits a transaction; that is left
 * to the caller.
 */
#include "server/sqlite_questions.h"

#include <string>

namespace bv::server::sqlite_questions {
namespace {

// report_from() reads these by position, so the order here and the indexes there must change
// together. The last column turns the time of judging into a flag.
constexpr const char* report_columns = "user_id, que_id, digest, reason, report_id, reported_at, judged_at IS NOT NULL";
// Read by position in state_from().
constexpr const char* state_columns = "que_id, digest, reports, status, changed_at";

QuestionReport report_from(const Statement& row) {
  return QuestionReport{static_cast<std::int32_t>(row.integer(0)), static_cast<std::int32_t>(row.integer(1)),
                        row.integer(2),
                        static_cast<std::int32_t>(row.integer(3)),
                        row.text(4),
                        row.integer(5),
                        row.integer(6) != 0};
}

QuestionState state_from(const Statement& row) {
  const auto status = status_of(row.text(3));
  // Text that matches no known status throws, so that a damaged row is not passed off as some
  // valid state.
  if (!status) throw StoreError("storage: question " + std::to_string(row.integer(0)) + " has an unknown status");
  return QuestionState{static_cast<std::int32_t>(row.integer(0)), row.integer(1), row.integer(2), *status, row.integer(4)};
}

// Expects a statement already bound. One step is enough, because both callers search by a unique
// key: user and report id, or user and question.
std::optional<QuestionReport> one_report(Statement& q) {
  if (!q.step()) return std::nullopt;
  return report_from(q);
}

}  // namespace

std::optional<QuestionReport> find_report(SqliteDb& db, std::int32_t user_id, std::string_view report_id) {
  Statement q(db, std::string("SELECT ") + report_columns + " FROM question_reports WHERE user_id = ?1 AND report_id = ?2");
  q.bind(1, user_id).bind(2, report_id);
  return one_report(q);
}

std::optional<QuestionReport> report_of(SqliteDb& db, std::int32_t user_id, std::int32_t que_id) {
  Statement q(db, std::string("SELECT ") + report_columns + " FROM question_reports WHERE user_id = ?1 AND que_id = ?2");
  q.bind(1, user_id).bind(2, que_id);
  return one_report(q);
}

void save_report(SqliteDb& db, const QuestionReport& r) {
  // The conflict clause covers only the same user and question, whose earlier report is
  // overwritten. A report id the user already has on another question breaks the unique index
  // instead and throws StoreError.
  Statement q(db,
              "INSERT INTO question_reports (user_id, que_id, digest, reason, report_id, reported_at, judged_at) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (user_id, que_id) DO UPDATE SET digest = excluded.digest, "
              "reason = excluded.reason, report_id = excluded.report_id, reported_at = excluded.reported_at, "
              "judged_at = excluded.judged_at");
  q.bind(1, r.user_id).bind(2, r.que_id).bind(3, r.digest).bind(4, r.reason).bind(5, r.report_id).bind(6, r.reported_at);
  if (r.judged) {
    // The report holds just a flag, and reading asks only whether judged_at is null, so the time
    // of the report serves as the time of judging.
    q.bind(7, r.reported_at);
  } else {
    q.bind_null(7);
  }
  q.run();
}

void judge_reports(SqliteDb& db, std::int32_t que_id, std::int64_t now) {
  // Reports judged earlier keep their first time. The temporary Statement lives to the end of the
  // whole expression, so the chained calls are valid.
  Statement(db, "UPDATE question_reports SET judged_at = ?2 WHERE que_id = ?1 AND judged_at IS NULL")
      .bind(1, que_id)
      .bind(2, now)
      .run();
}

std::vector<ReportTally> report_tallies(SqliteDb& db) {
  // Judged and unjudged reports are tallied apart: three reports of one question, version and
  // reason, one of them judged, give two rows with counts 1 and 2. Which of the two comes first is
  // not fixed by the ORDER BY.
  Statement q(db,
              "SELECT que_id, digest, reason, judged_at IS NOT NULL, COUNT(*), MAX(reported_at) FROM question_reports "
              "GROUP BY que_id, digest, reason, judged_at IS NOT NULL ORDER BY que_id, digest, reason");
  std::vector<ReportTally> out;
  while (q.step()) {
    out.push_back(ReportTally{static_cast<std::int32_t>(q.integer(0)), q.integer(1), static_cast<std::int32_t>(q.integer(2)),
                              q.integer(3) != 0, q.integer(4), q.integer(5)});
  }
  return out;
}

std::optional<QuestionState> question_state(SqliteDb& db, std::int32_t que_id) {
  Statement q(db, std::string("SELECT ") + state_columns + " FROM question_states WHERE que_id = ?1");
  q.bind(1, que_id);
  // Nothing means no state was ever saved for the question, which differs from a saved 'served'.
  if (!q.step()) return std::nullopt;
  return state_from(q);
}

void save_question_state(SqliteDb& db, const QuestionState& s) {
  Statement(db,
            "INSERT INTO question_states (que_id, digest, reports, status, changed_at) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (que_id) DO UPDATE SET digest = excluded.digest, reports = excluded.reports, "
            "status = excluded.status, changed_at = excluded.changed_at")
      .bind(1, s.que_id)
      .bind(2, s.digest)
      .bind(3, s.reports)
      .bind(4, status_name(s.status))
      .bind(5, s.changed_at)
      .run();
}

std::vector<QuestionState> withheld_questions(SqliteDb& db) {
  // Questions without a row are not listed either. The condition is that of the partial index
  // question_states_withheld, so the two should stay alike.
  Statement q(db, std::string("SELECT ") + state_columns + " FROM question_states WHERE status <> 'served' ORDER BY que_id");
  std::vector<QuestionState> out;
  while (q.step()) out.push_back(state_from(q));
  return out;
}

// One writer at a time here, so every count goes to shard 0. One statement for the batch (kept
// prepared per batch size): a statement per question made a completion a fifth dearer.
void add_answers(SqliteDb& db, const std::vector<AnswerCount>& answers) {
  // VALUES with no rows after it would be a syntax error.
  if (answers.empty()) return;
  std::string sql = "INSERT INTO question_answers (que_id, shard, digest, answers, first_right, bombs, passes) VALUES ";
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // Each answer takes five numbered parameters, with shard 0 and a count of 1 written in as
    // constants. The second answer (i = 1) adds ",(?6, 0, ?7, 1, ?8, ?9, ?10)".
    sql += (i ? ",(?" : "(?") + std::to_string(i * 5 + 1) + ", 0, ?" + std::to_string(i * 5 + 2) + ", 1, ?" +
           std::to_string(i * 5 + 3) + ", ?" + std::to_string(i * 5 + 4) + ", ?" + std::to_string(i * 5 + 5) + ")";
  }
  // The right-hand sides all see the row as it was, so the digest being set as well does not
  // disturb the comparisons. A row with digest 11 and 40 answers, 30 of them first_right, becomes
  // 41 and 31 after a right answer to digest 11, but 1 and 1 after one to digest 12. A question
  // listed twice in the batch is counted twice.
  sql +=
      " ON CONFLICT (que_id, shard) DO UPDATE SET "
      "answers = CASE WHEN digest = excluded.digest THEN answers + 1 ELSE 1 END, "
      "first_right = CASE WHEN digest = excluded.digest THEN first_right + excluded.first_right ELSE excluded.first_right END, "
      "bombs = CASE WHEN digest = excluded.digest THEN bombs + excluded.bombs ELSE excluded.bombs END, "
      "passes = CASE WHEN digest = excluded.digest THEN passes + excluded.passes ELSE excluded.passes END, "
      "digest = excluded.digest";
  Statement q(db, sql);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const AnswerCount& a = answers[i];
    // Must match the numbering built above: i = 1 gives 5, so parameters 6 to 10 are bound. The
    // flags go in as 0 or 1 and act as increments.
    const int at = static_cast<int>(i * 5);
    q.bind(at + 1, a.que_id).bind(at + 2, a.digest).bind(at + 3, a.first_right ? 1 : 0).bind(at + 4, a.bomb ? 1 : 0).bind(at + 5, a.pass ? 1 : 0);
  }
  q.run();
}

std::vector<QuestionCounts> question_counts(SqliteDb& db) {
  // Sums over the shards, grouping by digest too so that counts of different versions are never
  // mixed. With add_answers() writing shard 0 alone, each question has one row to sum.
  Statement q(db,
              "SELECT que_id, digest, SUM(answers), SUM(first_right), SUM(bombs), SUM(passes) FROM question_answers "
              "GROUP BY que_id, digest ORDER BY que_id, digest");
  std::vector<QuestionCounts> out;
  while (q.step()) {
    out.push_back(QuestionCounts{static_cast<std::int32_t>(q.integer(0)), q.integer(1), q.integer(2), q.integer(3),
                                 q.integer(4), q.integer(5)});
  }
  return out;
}

}  // namespace bv::server::sqlite_questions
