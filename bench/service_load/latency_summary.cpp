/*
 * Reduces one window's raw samples to throughput, percentiles and maximum, sorting once for all of
 * them.
 */
#include "latency_summary.h"

#include <algorithm>
#include <cmath>

namespace bv::load {
namespace {

// Needs a non-empty list. The rank counts from 1: 0.99 of 150 samples is 148.5, rounded up to 149,
// so index 148.
double rank_ms(const std::vector<std::int64_t>& sorted, double fraction) {
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return static_cast<double>(sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1]) / 1e6;
}

}  // namespace

LatencySummary summarize(std::vector<std::int64_t>& samples_ns, std::size_t errors, double window_s) {
  LatencySummary out;
  out.operations = samples_ns.size();
  out.errors = errors;
  // The counts are already set; rates and latencies stay 0.
  if (samples_ns.empty() || window_s <= 0) return out;
  std::sort(samples_ns.begin(), samples_ns.end());
  out.per_second = static_cast<double>(samples_ns.size()) / window_s;
  out.p50_ms = rank_ms(samples_ns, 0.50);
  out.p99_ms = rank_ms(samples_ns, 0.99);
  out.max_ms = static_cast<double>(samples_ns.back()) / 1e6;
  return out;
}

}  // namespace bv::load
