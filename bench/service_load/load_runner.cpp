#include "load_runner.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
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

LatencySummary run_load(const std::vector<Operation>& connections, const LoadWindow& window, const CpuProbe& cpu) {
  const auto start = Clock::now() + std::chrono::milliseconds(50);
  const auto counted_from = start + window.warm_up;
  const auto end = counted_from + window.measured;
  std::vector<Tally> tallies(connections.size());
  double cpu_s = 0;
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < connections.size(); ++i) {
      threads.emplace_back(drive, std::cref(connections[i]), start, counted_from, end, std::ref(tallies[i]));
    }
    if (cpu) {
      std::this_thread::sleep_until(counted_from);
      const double before = cpu();
      std::this_thread::sleep_until(end);
      cpu_s = cpu() - before;
    }
  }
  std::vector<std::int64_t> all;
  std::size_t errors = 0;
  std::size_t starved = 0;
  for (Tally& t : tallies) {
    all.insert(all.end(), t.samples_ns.begin(), t.samples_ns.end());
    errors += t.errors;
    if (t.samples_ns.empty()) ++starved;
  }
  LatencySummary out = summarize(all, errors, std::chrono::duration<double>(window.measured).count());
  out.server_cpu_s = cpu_s;
  out.starved_connections = starved;
  return out;
}

CpuProbe process_cpu(int pid) {
  const std::string file = "/proc/" + std::to_string(pid) + "/stat";
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return [file, tick] {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name, which sits in parentheses and may hold spaces.
    const auto close = text.rfind(')');
    if (close == std::string::npos) throw std::runtime_error("cannot read " + file);
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) * tick;
  };
}

}  // namespace bv::load
