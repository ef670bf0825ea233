#pragma once
// How the questions of one play went, as the level completion sends it: per question shown,
// whether the player's own first answer was right, and whether a bomb or a pass was used on it.
// An answer the bomb or the pass gives is not the player's: a question passed without an answer
// of the player's own counts as not answered right.
#include <cstdint>

#include "service/protocol/answer_batch.h"

namespace bv {

class PlayAnswers {
 public:
  // A new play: nothing recorded.
  void clear();
  // The question `que_id` is shown; what follows is about it.
  void shown(std::int32_t que_id);
  // The player answered the question shown; only the first answer counts.
  void answered(bool right);
  void bomb_used();
  void pass_used();

  [[nodiscard]] const protocol::AnswerBatch& batch() const { return batch_; }

 private:
  protocol::QuestionAnswer* current();

  protocol::AnswerBatch batch_;
  bool answered_ = false;  // the question shown has had the player's first answer
};

}  // namespace bv
