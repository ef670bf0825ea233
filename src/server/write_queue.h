#pragma once
// Group commit: write transactions that arrive while one batch commits wait together and
// commit as the next batch, so a batch pays one sync however many writes it holds. The first
// writer to find no batch under way commits the waiting ones on its own thread (no thread of
// its own: an idle store costs nothing); each writer returns once its batch has committed.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "server/store.h"

namespace bv::server {

class WriteQueue {
 public:
  using Work = std::function<void(StoreTx&)>;
  struct Entry {
    const Work* work = nullptr;
    std::exception_ptr error;  // set by the commit when this write failed (alone or with its batch)
    bool done = false;         // the rest is the queue's, under its lock
    bool leads = false;
    std::condition_variable wake;
  };
  // Commits the batch in one transaction; fills in the error of each entry that did not commit.
  using Commit = std::function<void(const std::vector<Entry*>& batch)>;

  WriteQueue(Commit commit, std::size_t max_batch);

  // Runs `work` in the next batch and returns once that batch has committed; rethrows what
  // `work` threw, or the commit's error.
  void run(const Work& work);

  [[nodiscard]] std::uint64_t batches() const { return batches_; }
  [[nodiscard]] std::uint64_t writes() const { return writes_; }

 private:
  Commit commit_;
  std::size_t max_batch_;
  std::mutex mutex_;
  std::vector<Entry*> waiting_;
  bool committing_ = false;
  std::atomic<std::uint64_t> batches_ = 0;
  std::atomic<std::uint64_t> writes_ = 0;
};

}  // namespace bv::server
