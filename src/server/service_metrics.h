#pragma once
// What the service counts for its operators, shown by GET /metrics in Prometheus' text format:
// requests by endpoint and status, their latency as histograms, and gauges read when the page
// is asked for (connections, workers, storage). Counting is lock-free, from any thread.
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bv::server {

// The figures read at the time of a scrape.
struct MetricsGauges {
  std::size_t open_connections = 0;
  std::size_t workers = 0;
  std::size_t workers_busy = 0;
  std::size_t workers_queued = 0;
  std::size_t store_connections = 0;
  std::size_t store_busy = 0;
  std::uint64_t store_commits = 0;
  std::uint64_t store_writes = 0;
  bool draining = false;
};

class ServiceMetrics {
 public:
  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 13> bucket_bounds{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                        0.1,    0.25,  0.5,    1.0,   2.5,   5.0};

  // `labels`: the endpoint names requests are counted under; observe() takes an index into it.
  explicit ServiceMetrics(std::vector<std::string> labels);

  void observe(std::size_t label, int status, std::chrono::nanoseconds took);
  // A repeated operation answered from the ledger (an idempotency hit).
  void repeated(std::size_t label);
  [[nodiscard]] std::string render(const MetricsGauges& gauges) const;

 private:
  static constexpr int first_status = 100;
  static constexpr int status_count = 500;  // 100 to 599
  struct PerLabel {
    std::array<std::atomic<std::uint64_t>, status_count> by_status{};
    std::array<std::atomic<std::uint64_t>, bucket_bounds.size()> buckets{};  // not cumulative
    std::atomic<std::uint64_t> count = 0;
    std::atomic<std::uint64_t> sum_ns = 0;
    std::atomic<std::uint64_t> repeats = 0;
  };
  std::vector<std::string> labels_;
  std::vector<std::unique_ptr<PerLabel>> counts_;
};

}  // namespace bv::server
