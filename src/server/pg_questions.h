#pragma once
// The store's operations on questions (reports, what is withheld, answers counted) on a
// PostgreSQL connection inside its transaction: the PostgreSQL store's StoreTx hands them on
// here, after taking the locks they need.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/pg_connection.h"
#include "server/store.h"

namespace bv::server::pg_questions {

// Answer counts of one question are spread over this many rows, so that completions of
// different accounts do not queue for one row.
inline constexpr std::int32_t answer_shards = 16;

std::optional<QuestionReport> find_report(PgConnection& db, std::int32_t user_id, std::string_view report_id);
std::optional<QuestionReport> report_of(PgConnection& db, std::int32_t user_id, std::int32_t que_id);
void save_report(PgConnection& db, const QuestionReport& report);
void judge_reports(PgConnection& db, std::int32_t que_id, std::int64_t now);
std::vector<ReportTally> report_tallies(PgConnection& db);
std::optional<QuestionState> question_state(PgConnection& db, std::int32_t que_id);
void save_question_state(PgConnection& db, const QuestionState& state);
std::vector<QuestionState> withheld_questions(PgConnection& db);
void add_answers(PgConnection& db, std::int32_t shard, const std::vector<AnswerCount>& answers);
std::vector<QuestionCounts> question_counts(PgConnection& db);

}  // namespace bv::server::pg_questions
