// The rules on questions as players find them: which are served, the reports that withhold
// one, and the first answers that measure how hard each is.
#include <algorithm>
#include <unordered_set>

#include "server/game_rules.h"
#include "server/rule_helpers.h"

namespace bv::server {

std::vector<const ContentQuestion*> GameRules::served(const ContentSubLevel& sub, const QuestionHolds::View& view) const {
  std::vector<const ContentQuestion*> out;
  out.reserve(sub.questions.size());
  for (const ContentQuestion& q : sub.questions) {
    if (!view.holds(q.que_id, q.digest)) out.push_back(&q);
  }
  return out;
}

std::size_t GameRules::served_count(const ContentSubLevel& sub, const QuestionHolds::View& view) const {
  if (view.withheld == nullptr || view.withheld->empty()) return sub.questions.size();
  return static_cast<std::size_t>(std::count_if(sub.questions.begin(), sub.questions.end(),
                                                [&](const ContentQuestion& q) { return !view.holds(q.que_id, q.digest); }));
}

std::vector<AnswerCount> GameRules::answer_counts(const ContentSubLevel& sub, const protocol::AnswerBatch& batch) const {
  std::vector<AnswerCount> out;
  std::unordered_set<std::int32_t> seen;
  for (const protocol::QuestionAnswer& a : batch.items) {
    const auto place = pack_.question(a.que_id);
    // Questions of other levels are not of this play; a question sent twice counts once.
    if (!place || place->level.sub().sub_level_id != sub.sub_level_id || !seen.insert(a.que_id).second) continue;
    out.push_back(AnswerCount{a.que_id, place->question->digest, a.first_right, a.bomb, a.pass});
  }
  // One order for every writer, so that two batches never wait on each other's rows.
  std::sort(out.begin(), out.end(), [](const AnswerCount& a, const AnswerCount& b) { return a.que_id < b.que_id; });
  return out;
}

protocol::ReportQuestionWrapper GameRules::report_question(const protocol::ReportQuestionRequest& request) {
  protocol::ReportQuestionWrapper out;
  out.report_id = request.report_id.text;
  out.que_id = request.que_id;
  out.reason = static_cast<std::int32_t>(request.reason);
  const auto place = pack_.question(request.que_id);
  if (!place) {
    out.message = "no question " + std::to_string(request.que_id);
    return out;
  }
  const std::int64_t digest = place->question->digest;
  bool withheld_now = false;
  store_.write([&](StoreTx& tx) {
    require_user(tx, request.user_id);
    const auto same_key = tx.find_report(request.user_id, request.report_id.text);
    if (same_key && same_key->que_id != request.que_id) {
      out.message = "report id " + request.report_id.text + " was used for question " + std::to_string(same_key->que_id);
      return;
    }
    // A copy of a report answers as the first; another report of a question this account
    // reported (since its last restore) counts no more.
    const auto earlier = same_key ? same_key : tx.report_of(request.user_id, request.que_id);
    if (same_key || (earlier && earlier->digest == digest && !earlier->judged)) {
      out.success = 1;
      out.repeat = true;
      out.reason = earlier->reason;
      out.message = "this question was reported before";
      return;
    }
    const std::int64_t now = clock_.now();
    // The question's turn first, then its rows, in the order a restore takes them.
    QuestionState state = tx.question_state(request.que_id).value_or(QuestionState{request.que_id, digest, 0, QuestionStatus::Served, now});
    tx.save_report(QuestionReport{request.user_id, request.que_id, digest, static_cast<std::int32_t>(request.reason),
                                  request.report_id.text, now, false});
    // An edited question starts afresh: its earlier version's reports were about other content.
    if (state.digest != digest) state = QuestionState{request.que_id, digest, 0, QuestionStatus::Served, now};
    ++state.reports;
    if (state.status == QuestionStatus::Served && settings_.quarantine_reports > 0 &&
        state.reports >= settings_.quarantine_reports) {
      state.status = QuestionStatus::Quarantined;
      state.changed_at = now;
      withheld_now = true;
    }
    tx.save_question_state(state);
    out.success = 1;
    out.message = "thank you: the question was reported";
  });
  if (withheld_now) holds_.changed();
  return out;
}

}  // namespace bv::server
