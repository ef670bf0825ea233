#pragma once

#include <cstdint>
#include <vector>

namespace bv::load {

// Throughput and latency of one measured window.
struct LatencySummary {
  std::size_t operations = 0;
  std::size_t errors = 0;
  double per_second = 0;
  double p50_ms = 0;
  double p99_ms = 0;
  double max_ms = 0;
};

// Nearest-rank percentiles of the samples (nanoseconds); sorts them.
LatencySummary summarize(std::vector<std::int64_t>& samples_ns, std::size_t errors, double window_s);

}  // namespace bv::load
