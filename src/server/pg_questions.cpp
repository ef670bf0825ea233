/*
 * Turns the question operations into SQL on a connection whose transaction the caller has opened,
 * and unpacks the rows into plain structs. No advisory lock is taken here, so a caller that reads
 * and then saves must already hold one. Rows are unpacked by column position, so a column list and
 * the function that reads it must change together. Answer counts are kept apart by digest.
 */
#include "server/pg_questions.h"

#include <string>

namespace bv::server::pg_questions {
namespace {

// The order is what one_report reads by index. The cast makes the flag 0 or 1, since integer()
// wants decimal digits and PostgreSQL writes a boolean as t or f.
constexpr const char* report_columns =
    "SELECT user_id, que_id, digest, reason, report_id, reported_at, (judged_at IS NOT NULL)::int FROM question_reports ";
constexpr const char* state_columns = "SELECT que_id, digest, reports, status, changed_at FROM question_states ";

// Row comes before column here, while the helper of the same name in pg_store.cpp takes the column
// first; a swap would still compile.
std::int32_t int32(const PgResult& r, int row, int column) { return static_cast<std::int32_t>(r.integer(row, column)); }

// Row 0 is enough: both lookups match on a unique key, (user_id, report_id) or (user_id, que_id).
std::optional<QuestionReport> one_report(const PgResult& r) {
  if (r.rows() == 0) return std::nullopt;
  return QuestionReport{int32(r, 0, 0), int32(r, 0, 1), r.integer(0, 2), int32(r, 0, 3),
                        r.text(0, 4),   r.integer(0, 5), r.integer(0, 6) != 0};
}

QuestionState state_from(const PgResult& r, int row) {
  const auto status = status_of(r.text(row, 3));
  // A status that status_of does not know stops the read instead of passing for a default.
  if (!status) throw StoreError("storage: question " + r.text(row, 0) + " has an unknown status");
  return QuestionState{int32(r, row, 0), r.integer(row, 1), r.integer(row, 2), *status, r.integer(row, 4)};
}

// An array parameter of integers, as PostgreSQL writes one: {1,2,3}.
template <class Of>
PgValue array_of(const std::vector<AnswerCount>& answers, Of of) {
  std::string out = "{";
  for (const AnswerCount& a : answers) {
    // A size above 1 means a number already follows the brace: 3 and 5 give {3,5}, an empty list
    // gives {}.
    if (out.size() > 1) out += ',';
    out += std::to_string(of(a));
  }
  return out + "}";
}

}  // namespace

std::optional<QuestionReport> find_report(PgConnection& db, std::int32_t user_id, std::string_view report_id) {
  return one_report(db.query(std::string(report_columns) + "WHERE user_id = $1 AND report_id = $2", {pg(user_id), pg(report_id)}));
}

std::optional<QuestionReport> report_of(PgConnection& db, std::int32_t user_id, std::int32_t que_id) {
  return one_report(db.query(std::string(report_columns) + "WHERE user_id = $1 AND que_id = $2", {pg(user_id), pg(que_id)}));
}

// A user has one row per question, so a second report replaces the first. The conflict clause
// covers that key only: reusing the user's report_id for another question breaks the unique index
// and throws. A judged report is stamped with its own reported_at.
void save_report(PgConnection& db, const QuestionReport& r) {
  db.query(
      "INSERT INTO question_reports (user_id, que_id, digest, reason, report_id, reported_at, judged_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (user_id, que_id) DO UPDATE SET digest = EXCLUDED.digest, "
      "reason = EXCLUDED.reason, report_id = EXCLUDED.report_id, reported_at = EXCLUDED.reported_at, "
      "judged_at = EXCLUDED.judged_at",
      {pg(r.user_id), pg(r.que_id), pg(r.digest), pg(r.reason), pg(r.report_id), pg(r.reported_at),
       r.judged ? pg(r.reported_at) : PgValue{}});
}

// Only open reports are stamped, so earlier judgements keep their time.
void judge_reports(PgConnection& db, std::int32_t que_id, std::int64_t now) {
  db.query("UPDATE question_reports SET judged_at = $2 WHERE que_id = $1 AND judged_at IS NULL", {pg(que_id), pg(now)});
}

// Judged and open reports are grouped apart, so one question, digest and reason can give two
// tallies.
std::vector<ReportTally> report_tallies(PgConnection& db) {
  const PgResult r = db.query(
      "SELECT que_id, digest, reason, (judged_at IS NOT NULL)::int, COUNT(*), MAX(reported_at) FROM question_reports "
      "GROUP BY que_id, digest, reason, judged_at IS NOT NULL ORDER BY que_id, digest, reason");
  std::vector<ReportTally> out;
  for (int i = 0; i < r.rows(); ++i) {
    out.push_back(ReportTally{int32(r, i, 0), r.integer(i, 1), int32(r, i, 2), r.integer(i, 3) != 0, r.integer(i, 4),
                              r.integer(i, 5)});
  }
  return out;
}

std::optional<QuestionState> question_state(PgConnection& db, std::int32_t que_id) {
  const PgResult r = db.query(std::string(state_columns) + "WHERE que_id = $1", {pg(que_id)});
  if (r.rows() == 0) return std::nullopt;
  return state_from(r, 0);
}

void save_question_state(PgConnection& db, const QuestionState& s) {
  db.query(
      "INSERT INTO question_states (que_id, digest, reports, status, changed_at) VALUES ($1, $2, $3, $4, $5) "
      "ON CONFLICT (que_id) DO UPDATE SET digest = EXCLUDED.digest, reports = EXCLUDED.reports, "
      "status = EXCLUDED.status, changed_at = EXCLUDED.changed_at",
      {pg(s.que_id), pg(s.digest), pg(s.reports), pg(status_name(s.status)), pg(s.changed_at)});
}

std::vector<QuestionState> withheld_questions(PgConnection& db) {
  const PgResult r = db.query(std::string(state_columns) + "WHERE status <> 'served' ORDER BY que_id");
  std::vector<QuestionState> out;
  for (int i = 0; i < r.rows(); ++i) out.push_back(state_from(r, i));
  return out;
}

// One statement for the whole batch: the rule hands each question once.
void add_answers(PgConnection& db, std::int32_t shard, const std::vector<AnswerCount>& answers) {
  if (answers.empty()) return;
  // The arrays are unnested side by side into one row per question. A matching digest adds to the
  // shard's counts, another one restarts them: 10 answers under digest 7 become 11 with digest 7,
  // but 1 with digest 8. The same question twice in a batch would make PostgreSQL reject the
  // statement.
  db.query(
      "INSERT INTO question_answers AS a (que_id, shard, digest, answers, first_right, bombs, passes) "
      "SELECT q, $1, d, 1, r, b, p FROM unnest($2::int[], $3::bigint[], $4::int[], $5::int[], $6::int[]) AS t(q, d, r, b, p) "
      "ON CONFLICT (que_id, shard) DO UPDATE SET "
      "answers = CASE WHEN a.digest = EXCLUDED.digest THEN a.answers + 1 ELSE 1 END, "
      "first_right = CASE WHEN a.digest = EXCLUDED.digest THEN a.first_right + EXCLUDED.first_right ELSE EXCLUDED.first_right END, "
      "bombs = CASE WHEN a.digest = EXCLUDED.digest THEN a.bombs + EXCLUDED.bombs ELSE EXCLUDED.bombs END, "
      "passes = CASE WHEN a.digest = EXCLUDED.digest THEN a.passes + EXCLUDED.passes ELSE EXCLUDED.passes END, "
      "digest = EXCLUDED.digest",
      {pg(shard), array_of(answers, [](const AnswerCount& a) { return a.que_id; }),
       array_of(answers, [](const AnswerCount& a) { return a.digest; }),
       array_of(answers, [](const AnswerCount& a) { return a.first_right ? 1 : 0; }),
       array_of(answers, [](const AnswerCount& a) { return a.bomb ? 1 : 0; }),
       array_of(answers, [](const AnswerCount& a) { return a.pass ? 1 : 0; })});
}

// Adds up the shards. A shard not written since the digest changed still holds the old one, so a
// question can come back once per digest.
std::vector<QuestionCounts> question_counts(PgConnection& db) {
  const PgResult r = db.query(
      "SELECT que_id, digest, SUM(answers), SUM(first_right), SUM(bombs), SUM(passes) FROM question_answers "
      "GROUP BY que_id, digest ORDER BY que_id, digest");
  std::vector<QuestionCounts> out;
  for (int i = 0; i < r.rows(); ++i) {
    out.push_back(QuestionCounts{int32(r, i, 0), r.integer(i, 1), r.integer(i, 2), r.integer(i, 3), r.integer(i, 4),
                                 r.integer(i, 5)});
  }
  return out;
}

}  // namespace bv::server::pg_questions
