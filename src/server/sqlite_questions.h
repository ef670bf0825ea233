#pragma once
// The store's operations on questions (reports, what is withheld, answers counted) on an
// SQLite connection inside its transaction: the SQLite store's StoreTx hands them on here.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/sqlite_handle.h"
#include "server/store.h"

namespace bv::server::sqlite_questions {

std::optional<QuestionReport> find_report(SqliteDb& db, std::int32_t user_id, std::string_view report_id);
std::optional<QuestionReport> report_of(SqliteDb& db, std::int32_t user_id, std::int32_t que_id);
void save_report(SqliteDb& db, const QuestionReport& report);
void judge_reports(SqliteDb& db, std::int32_t que_id, std::int64_t now);
std::vector<ReportTally> report_tallies(SqliteDb& db);
std::optional<QuestionState> question_state(SqliteDb& db, std::int32_t que_id);
void save_question_state(SqliteDb& db, const QuestionState& state);
std::vector<QuestionState> withheld_questions(SqliteDb& db);
void add_answers(SqliteDb& db, const std::vector<AnswerCount>& answers);
std::vector<QuestionCounts> question_counts(SqliteDb& db);

}  // namespace bv::server::sqlite_questions
