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
  double server_cpu_s = 0;              // CPU the server used in the window, when measured
  std::size_t starved_connections = 0;  // connections that finished nothing in the window

  // Server CPU per operation in microseconds; 0 when not measured.
  double cpu_us_per_op() const {
    return operations > 0 ? server_cpu_s * 1e6 / static_cast<double>(operations) : 0;
  }
};

// Nearest-rank percentiles of the samples (nanoseconds); sorts them.
LatencySummary summarize(std::vector<std::int64_t>& samples_ns, std::size_t errors, double window_s);

}  // namespace bv::load
