/*
 * Runs each operation in a loop on a thread of its own, tallying results in shared atomics until
 * the destructor clears running_ and joins.
 */
#include "background_load.h"

namespace bv::load {

BackgroundLoad::BackgroundLoad(std::vector<Operation> operations) : operations_(std::move(operations)) {
  for (const Operation& op : operations_) {
    threads_.emplace_back([this, &op] {
      while (running_) {
        if (op()) {
          ++done_;
        } else {
          ++failed_;
        }
      }
    });
  }
}

BackgroundLoad::~BackgroundLoad() {
  running_ = false;
  for (auto& t : threads_) t.join();
}

}  // namespace bv::load
