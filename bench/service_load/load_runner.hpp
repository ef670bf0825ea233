#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "latency_summary.hpp"

namespace bv::load {

// One operation of one connection: true when the server answered as expected.
using Operation = std::function<bool()>;

struct LoadWindow {
  std::chrono::milliseconds warm_up{1000};
  std::chrono::milliseconds measured{5000};
};

// Runs every operation in a closed loop on a thread of its own (one connection each, one
// request in flight per connection) for the warm-up and the measured window; only
// operations that end inside the measured window count. Latency is per operation.
LatencySummary run_load(const std::vector<Operation>& connections, const LoadWindow& window);

}  // namespace bv::load
