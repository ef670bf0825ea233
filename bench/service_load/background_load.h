#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "load_runner.h"

namespace bv::load {

// A load that runs beside a measured one: each operation in a closed loop on a thread of its
// own, from construction until destruction, counting what it did.
class BackgroundLoad {
 public:
  explicit BackgroundLoad(std::vector<Operation> operations);
  ~BackgroundLoad();
  BackgroundLoad(const BackgroundLoad&) = delete;
  BackgroundLoad& operator=(const BackgroundLoad&) = delete;

  [[nodiscard]] std::uint64_t done() const { return done_; }
  [[nodiscard]] std::uint64_t failed() const { return failed_; }

 private:
  std::vector<Operation> operations_;
  std::atomic<bool> running_ = true;
  std::atomic<std::uint64_t> done_ = 0;
  std::atomic<std::uint64_t> failed_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace bv::load
