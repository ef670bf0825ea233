/*
 * Keeps a shared, unchanging snapshot of the withheld questions and renews it on demand. A due
 * caller claims the read under the mutex, reads the store without it, then takes it again to
 * publish. Views already handed out keep their own snapshot alive.
 */
#include "server/question_holds.h"

namespace bv::server {

bool QuestionHolds::View::holds(std::int32_t que_id, std::int64_t digest) const {
  if (!withheld) return false;
  const auto it = withheld->find(que_id);
  return it != withheld->end() && it->second == digest;
}

QuestionHolds::QuestionHolds(Store& store, const Clock& clock, std::int64_t check_s)
    : store_(store), clock_(clock), check_s_(check_s), view_{std::make_shared<const Withheld>(), 0} {}

QuestionHolds::View QuestionHolds::current() {
  const std::int64_t now = clock_.now();
  {
    const std::lock_guard lock(mutex_);
    // A clock set back counts as due; otherwise the next read would wait until it caught up.
    const bool due = stale_ || now < read_at_ || now - read_at_ >= check_s_;
    if (!due) return view_;
    // One caller reads; the others go on with what is held meanwhile.
    stale_ = false;
    read_at_ = now;
  }
  auto fresh = std::make_shared<Withheld>();
  try {
    store_.read([&](StoreTx& tx) {
      for (const QuestionState& s : tx.withheld_questions()) fresh->emplace(s.que_id, s.digest);
    });
  } catch (...) {
    const std::lock_guard lock(mutex_);
    // The claim is given back, so the next caller tries again.
    stale_ = true;
    throw;
  }
  const std::lock_guard lock(mutex_);
  // An equal result keeps the old snapshot and its generation.
  if (*fresh != *view_.withheld) view_ = View{std::move(fresh), view_.generation + 1};
  return view_;
}

void QuestionHolds::changed() {
  const std::lock_guard lock(mutex_);
  stale_ = true;
}

}  // namespace bv::server
