#include "load_runner.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
           std::chrono::microseconds pause, Tally& tally) {
  std::this_thread::sleep_until(start);
  for (auto before = Clock::now(); before < end; before = Clock::now()) {
    const bool ok = operation();
    const auto after = Clock::now();
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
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
      threads.emplace_back(drive, std::cref(connections[i]), start, counted_from, end, window.pause, std::ref(tallies[i]));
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

namespace {

struct ProcessStat {
  int parent = 0;
  double cpu_s = 0;
};

std::optional<ProcessStat> read_stat(const std::string& file) {
  static const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which sits in parentheses and may hold spaces.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  ProcessStat out;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 4) out.parent = std::stoi(field);
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  out.cpu_s = (utime + stime) * tick;
  return out;
}

}  // namespace

CpuProbe process_cpu(int pid) {
  const std::string file = "/proc/" + std::to_string(pid) + "/stat";
  return [file] {
    const auto stat = read_stat(file);
    if (!stat) throw std::runtime_error("cannot read " + file);
    return stat->cpu_s;
  };
}

CpuProbe process_group_cpu(int pid) {
  return [pid] {
    double total = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
      const auto stat = read_stat(entry.path() / "stat");
      if (stat && (std::stoi(name) == pid || stat->parent == pid)) total += stat->cpu_s;
    }
    return total;
  };
}

}  // namespace bv::load
