#pragma once
// How the calling thread asks Linux to schedule it. Both are requests: a kernel that cannot
// grant one leaves the thread as it was, which costs latency only.
#include <chrono>

namespace bv::server {

// Lowers the thread's priority by `steps` nice steps (Linux keeps a nice value per thread).
void lower_thread_priority(int steps);

// Asks for a time slice this short (the kernel takes 0.1 to 100 ms; kernels before 6.12
// ignore it). A thread with a shorter slice than the one running preempts it when it wakes,
// where it would otherwise wait for that one's slice (about 3 ms) to end.
void ask_for_time_slice(std::chrono::microseconds slice);

}  // namespace bv::server
