/*
 * Keeps unanswered requests alive by owning their Calls; finished ones are swept out at the next
 * add, not when their answer comes.
 */
#include "service/calls.h"

#include <algorithm>

namespace bv {

void Calls::add(Call call, Call::Answer on_answer) {
  std::erase_if(calls_, [](const Call& c) { return c.finished(); });
  call.then(std::move(on_answer));
  if (!call.finished()) calls_.push_back(std::move(call));
}

std::size_t Calls::in_flight() const {
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.finished(); }));
}

}  // namespace bv
