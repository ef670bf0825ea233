#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv::protocol {

// How one question of a play went: whether the first answer given to it was right, and whether
// a bomb or a pass was used on it.
struct QuestionAnswer {
  std::int32_t que_id = 0;
  bool first_right = false;
  bool bomb = false;
  bool pass = false;
  friend bool operator==(const QuestionAnswer&, const QuestionAnswer&) = default;
};

// The questions of a play, sent with its level completion in the "answers" form field: items
// "QUE_ID:OUTCOME" joined by ",", OUTCOME "r" (first answer right) or "w" (wrong), then "b"
// when a bomb was used, then "p" when a pass was: "1001:r,1002:wb,1003:wp".
struct AnswerBatch {
  std::vector<QuestionAnswer> items;
  friend bool operator==(const AnswerBatch&, const AnswerBatch&) = default;
};

inline constexpr std::size_t longest_answer_batch = 500;  // items

std::string answer_batch_text(const AnswerBatch& batch);

// The batch of that text: 0 (the empty text) to longest_answer_batch items, each que_id positive in plain
// decimal; nothing when the text is not of that form.
std::optional<AnswerBatch> parse_answer_batch(std::string_view text);

}  // namespace bv::protocol
