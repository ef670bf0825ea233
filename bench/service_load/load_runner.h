#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "latency_summary.h"

namespace bv::load {

// One operation of one connection: true when the server answered as expected.
using Operation = std::function<bool()>;

struct LoadWindow {
  std::chrono::milliseconds warm_up{1000};
  std::chrono::milliseconds measured{5000};
  std::chrono::microseconds pause{0};  // each connection waits this long after each operation (not timed)
};

// CPU seconds a server process has used so far; empty when not measured.
using CpuProbe = std::function<double()>;

// Runs every operation in a closed loop on a thread of its own (one connection each, one
// request in flight per connection) for the warm-up and the measured window; only
// operations that end inside the measured window count. Latency is per operation.
// The probe, when given, is read at both edges of the measured window.
LatencySummary run_load(const std::vector<Operation>& connections, const LoadWindow& window, const CpuProbe& cpu = {});

// CPU seconds of a process by its pid (Linux /proc), all its threads together.
CpuProbe process_cpu(int pid);
// The same for a process and its children (nginx's master and workers).
CpuProbe process_group_cpu(int pid);

}  // namespace bv::load
