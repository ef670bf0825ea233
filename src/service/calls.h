#pragma once
// The requests an object has in flight, each with its callback. Keep one as a member: when the
// object is destroyed its requests are cancelled and their callbacks never run, whether or not
// its screen is still shown (a purchase credits its coins after the pop-up has closed).
#include <cstddef>
#include <vector>

#include "service/call.h"

namespace bv {

class Calls {
 public:
  Calls() = default;
  Calls(const Calls&) = delete;
  Calls& operator=(const Calls&) = delete;

  // Keeps `call` until its answer has been handed to `on_answer` (which may be empty).
  void add(Call call, Call::Answer on_answer);
  [[nodiscard]] std::size_t in_flight() const;

 private:
  std::vector<Call> calls_;
};

}  // namespace bv
