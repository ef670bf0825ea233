#include "load_runner.hpp"

#include <thread>

namespace bv::load {
namespace {

using Clock = std::chrono::steady_clock;

struct Tally {
  std::vector<std::int64_t> samples_ns;
  std::size_t errors = 0;
};

void drive(const Operation& operation, Clock::time_point start, Clock::time_point counted_from, Clock::time_point end,
           Tally& tally) {
  std::this_thread::sleep_until(start);
  for (auto before = Clock::now(); before < end; before = Clock::now()) {
    const bool ok = operation();
    const auto after = Clock::now();
    if (after < counted_from || after > end) continue;
    if (ok) {
      tally.samples_ns.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(after - before).count());
    } else {
      ++tally.errors;
    }
  }
}

}  // namespace

LatencySummary run_load(const std::vector<Operation>& connections, const LoadWindow& window) {
  const auto start = Clock::now() + std::chrono::milliseconds(50);
  const auto counted_from = start + window.warm_up;
  const auto end = counted_from + window.measured;
  std::vector<Tally> tallies(connections.size());
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < connections.size(); ++i) {
      threads.emplace_back(drive, std::cref(connections[i]), start, counted_from, end, std::ref(tallies[i]));
    }
  }
  std::vector<std::int64_t> all;
  std::size_t errors = 0;
  for (Tally& t : tallies) {
    all.insert(all.end(), t.samples_ns.begin(), t.samples_ns.end());
    errors += t.errors;
  }
  return summarize(all, errors, std::chrono::duration<double>(window.measured).count());
}

}  // namespace bv::load
