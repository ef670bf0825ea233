#pragma once
// What the operators see of the questions: their reports, whether they are served, and their
// measured difficulty; and the operators' decisions (restore, retire).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "server/content_pack.h"
#include "server/store.h"

namespace bv::server {

// A question's first answers and its rating: the chance that a player's first answer is right,
// smoothed as (right + 1) / (answers + 2), so that a few answers do not make it 0 or 1.
struct Difficulty {
  std::int64_t answers = 0;
  std::int64_t first_right = 0;
  std::int64_t bombs = 0;
  std::int64_t passes = 0;
  double rating = 0.5;
  double right_rate() const { return answers == 0 ? 0.0 : static_cast<double>(first_right) / static_cast<double>(answers); }
};

inline constexpr std::int64_t review_after_answers = 30;
inline constexpr double too_hard_below = 0.20;
inline constexpr double too_easy_above = 0.98;

Difficulty difficulty_of(std::int64_t answers, std::int64_t first_right, std::int64_t bombs, std::int64_t passes);
// "too hard" or "too easy" after review_after_answers answers; nothing otherwise.
std::optional<const char*> review_flag(const Difficulty& d);

struct QuestionReview {
  QuestionPlace place;
  QuestionStatus status = QuestionStatus::Served;
  std::int64_t reports = 0;             // counted since the last restore
  std::array<std::int64_t, 5> reasons{};  // open reports by reason 1..5
  std::int64_t judged_reports = 0;      // reports an operator's restore answered
  std::int64_t last_report_at = 0;
  Difficulty difficulty;
};

// Every question of the pack, in pack order, with what the store knows of its current
// version (reports and answers of an edited question's earlier versions are left out).
std::vector<QuestionReview> review_questions(Store& store, const ContentPack& pack);

// Serves the question again and closes its reports (restore), or withholds it for good
// (retire). Throws std::invalid_argument when the pack has no such question.
void restore_question(Store& store, const ContentPack& pack, std::int32_t que_id, std::int64_t now);
void retire_question(Store& store, const ContentPack& pack, std::int32_t que_id, std::int64_t now);

}  // namespace bv::server
