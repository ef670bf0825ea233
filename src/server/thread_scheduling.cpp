/*
 * Changes the calling thread's nice value and time slice through Linux system calls, ignoring
 * their failures.
 */
#include "server/thread_scheduling.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace bv::server {
namespace {

// The kernel's struct sched_attr (linux/sched/types.h); the C library has no wrapper yet.
struct SchedAttr {
  std::uint32_t size = sizeof(SchedAttr);
  std::uint32_t policy = 0;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  std::uint64_t runtime = 0;
  std::uint64_t deadline = 0;
  std::uint64_t period = 0;
  std::uint32_t util_min = 0;
  std::uint32_t util_max = 0;
};

}  // namespace

// Adds to the present value, so repeated calls add up: nice 5 and 3 steps give 8. Linux caps the
// result at 19.
void lower_thread_priority(int steps) {
  if (steps <= 0) return;
  const id_t self = static_cast<id_t>(::gettid());
  (void)::setpriority(PRIO_PROCESS, self, ::getpriority(PRIO_PROCESS, self) + steps);
}

// Reads the current attributes first, so that policy and nice value go back unchanged; 500
// microseconds become a runtime of 500000.
void ask_for_time_slice(std::chrono::microseconds slice) {
  SchedAttr attr;
  if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return;
  attr.size = sizeof attr;
  attr.flags = 0;
  attr.runtime = static_cast<std::uint64_t>(std::chrono::nanoseconds(slice).count());
  (void)::syscall(SYS_sched_setattr, 0, &attr, 0);
}

}  // namespace bv::server
