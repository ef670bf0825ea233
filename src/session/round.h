#pragma once
// One sub level as the play screen plays it: the levels it belongs to and its question set, as
// the sub level tile's request brought them. It travels as a value from that request to the
// play screen, its question mode and its level-complete pop-up.
#include <cstdint>

#include "service/protocol/question_records.h"

namespace bv {

struct Round {
  std::int32_t main_level = 0;
  std::int32_t sub_level = 0;
  protocol::QuestionWrapper<protocol::QuestionEntity> questions;
};

}  // namespace bv
