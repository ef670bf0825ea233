/*
 * Joins the pack's questions with the store's reports, states and answer counts, and records the
 * operators' decisions. Rows are matched by question id and digest. Restore and retire write only
 * to the store; a QuestionHolds learns of them when it next reads.
 */
#include "server/question_review.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace bv::server {
namespace {

QuestionPlace place_of(const ContentPack& pack, std::int32_t que_id) {
  const auto place = pack.question(que_id);
  if (!place) throw std::invalid_argument("the content pack has no question " + std::to_string(que_id));
  return *place;
}

}  // namespace

// With no answers the rating is 1/2; with 6 right of 30 it is 7/32, about 0.22.
Difficulty difficulty_of(std::int64_t answers, std::int64_t first_right, std::int64_t bombs, std::int64_t passes) {
  const double rating = (static_cast<double>(first_right) + 1.0) / (static_cast<double>(answers) + 2.0);
  return Difficulty{answers, first_right, bombs, passes, rating};
}

// Uses the plain rate, not the smoothed rating, and strict bounds: of 30 answers, 5 right is too
// hard, while 6 right (0.20) gets no flag.
std::optional<const char*> review_flag(const Difficulty& d) {
  if (d.answers < review_after_answers) return std::nullopt;
  if (d.right_rate() < too_hard_below) return "too hard";
  if (d.right_rate() > too_easy_above) return "too easy";
  return std::nullopt;
}

std::vector<QuestionReview> review_questions(Store& store, const ContentPack& pack) {
  std::vector<QuestionReview> out;
  std::unordered_map<std::int32_t, std::size_t> index;
  for (const ContentMainLevel& m : pack.main_levels()) {
    for (std::size_t s = 0; s < m.sub_levels.size(); ++s) {
      for (const ContentQuestion& q : m.sub_levels[s].questions) {
        // The index holds positions, not pointers, because `out` still grows and may move its
        // elements.
        index.emplace(q.que_id, out.size());
        QuestionReview review;
        // The place points into the pack, so the pack must outlive the returned reviews.
        review.place = QuestionPlace{SubLevelPlace{&m, s}, &q};
        out.push_back(std::move(review));
      }
    }
  }
  // The current version of the question the store's row is about, or none.
  const auto current = [&](std::int32_t que_id, std::int64_t digest) -> QuestionReview* {
    const auto it = index.find(que_id);
    if (it == index.end() || out[it->second].place.question->digest != digest) return nullptr;
    return &out[it->second];
  };
  // All three lists are taken in one read, which on PgStore is one snapshot, so they agree with
  // each other.
  store.read([&](StoreTx& tx) {
    for (const ReportTally& t : tx.report_tallies()) {
      QuestionReview* r = current(t.que_id, t.digest);
      if (r == nullptr) continue;
      if (t.judged) {
        // Judged reports stay out of the reasons, and so out of the open total summed at the end.
        r->judged_reports += t.count;
      } else if (t.reason >= 1 && t.reason <= 5) {
        r->reasons[static_cast<std::size_t>(t.reason - 1)] += t.count;
        r->last_report_at = std::max(r->last_report_at, t.last_at);
      }
    }
    for (const QuestionState& s : tx.withheld_questions()) {
      if (QuestionReview* r = current(s.que_id, s.digest)) r->status = s.status;
    }
    for (const QuestionCounts& c : tx.question_counts()) {
      if (QuestionReview* r = current(c.que_id, c.digest)) r->difficulty = difficulty_of(c.answers, c.first_right, c.bombs, c.passes);
    }
  });
  for (QuestionReview& r : out) {
    for (const std::int64_t n : r.reasons) r.reports += n;
  }
  return out;
}

void restore_question(Store& store, const ContentPack& pack, std::int32_t que_id, std::int64_t now) {
  // Looked up before the transaction opens, so an unknown id throws with nothing written.
  const QuestionPlace place = place_of(pack, que_id);
  store.write([&](StoreTx& tx) {
    tx.question_state(que_id);  // takes the question's turn
    tx.save_question_state(QuestionState{que_id, place.question->digest, 0, QuestionStatus::Served, now});
    // Once judged, an account's earlier report no longer blocks it: report_question counts a new
    // one from the same account.
    tx.judge_reports(que_id, now);
  });
}

void retire_question(Store& store, const ContentPack& pack, std::int32_t que_id, std::int64_t now) {
  const QuestionPlace place = place_of(pack, que_id);
  store.write([&](StoreTx& tx) {
    QuestionState state = tx.question_state(que_id).value_or(QuestionState{que_id, place.question->digest});
    // A state left by another version is replaced, so its report count is not carried over. The
    // retirement is tied to this digest too: once the question is edited, QuestionHolds no longer
    // holds it back.
    if (state.digest != place.question->digest) state = QuestionState{que_id, place.question->digest};
    state.status = QuestionStatus::Retired;
    state.changed_at = now;
    tx.save_question_state(state);
  });
}

}  // namespace bv::server
