/*
 * Turns the outcomes of a play's questions into compact text and back. The writer checks neither
 * ids nor the number of items, while the parser refuses the whole text at the first bad item, so a
 * batch survives the round trip only with positive ids and at most longest_answer_batch items.
 */
#include "service/protocol/answer_batch.h"

#include <algorithm>
#include <charconv>

namespace bv::protocol {
namespace {

std::optional<QuestionAnswer> parse_item(std::string_view item) {
  const auto colon = item.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view id = item.substr(0, colon);
  std::string_view outcome = item.substr(colon + 1);
  // Plain decimal as the client writes it: no sign, no leading zero.
  if (id.front() < '1' || id.front() > '9') return std::nullopt;
  QuestionAnswer out;
  const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), out.que_id);
  // from_chars stops at the first character that is no digit, so "12x" fails the end test;
  // 2147483648 does not fit que_id and fails the error test.
  if (ec != std::errc() || end != id.data() + id.size()) return std::nullopt;
  if (outcome.empty() || (outcome.front() != 'r' && outcome.front() != 'w')) return std::nullopt;
  out.first_right = outcome.front() == 'r';
  outcome.remove_prefix(1);
  if (outcome.starts_with('b')) {
    out.bomb = true;
    outcome.remove_prefix(1);
  }
  // The order is fixed: "rbp" is used up, but "rpb" leaves "b" over and is refused below.
  if (outcome.starts_with('p')) {
    out.pass = true;
    outcome.remove_prefix(1);
  }
  if (!outcome.empty()) return std::nullopt;
  return out;
}

}  // namespace

std::string answer_batch_text(const AnswerBatch& batch) {
  std::string out;
  for (const QuestionAnswer& a : batch.items) {
    if (!out.empty()) out += ',';
    out += std::to_string(a.que_id);
    out += a.first_right ? ":r" : ":w";
    if (a.bomb) out += 'b';
    if (a.pass) out += 'p';
  }
  return out;
}

std::optional<AnswerBatch> parse_answer_batch(std::string_view text) {
  AnswerBatch out;
  if (text.empty()) return out;  // a set of no questions (every one withheld) has no answers
  std::size_t start = 0;
  // The `<=` gives a trailing comma its empty last item: in "1:r," start becomes 4, the text's
  // size, and that item is refused.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const auto item = parse_item(text.substr(start, end - start));
    if (!item || out.items.size() == longest_answer_batch) return std::nullopt;
    out.items.push_back(*item);
    start = end + 1;
  }
  return out;
}

}  // namespace bv::protocol
