/*
 * Keeps one record per question shown, appended by shown(); answers, bombs and passes change only
 * the newest record and do nothing while there is none.
 */
#include "play/play_answers.h"

namespace bv {

void PlayAnswers::clear() {
  batch_.items.clear();
  answered_ = false;
}

void PlayAnswers::shown(std::int32_t que_id) {
  batch_.items.push_back({.que_id = que_id});
  answered_ = false;
}

protocol::QuestionAnswer* PlayAnswers::current() { return batch_.items.empty() ? nullptr : &batch_.items.back(); }

void PlayAnswers::answered(bool right) {
  protocol::QuestionAnswer* q = current();
  // Without the flag, a right answer after a wrong one would overwrite first_right.
  if (q == nullptr || answered_) return;
  q->first_right = right;
  answered_ = true;
}

void PlayAnswers::bomb_used() {
  if (protocol::QuestionAnswer* q = current()) q->bomb = true;
}

void PlayAnswers::pass_used() {
  if (protocol::QuestionAnswer* q = current()) q->pass = true;
}

}  // namespace bv
