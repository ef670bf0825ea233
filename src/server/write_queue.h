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
#include <memory>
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
    // The writer sleeps on its own lock, so waking it takes nobody else's.
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool leads = false;
  };
  // Commits the batch in one transaction; fills in the error of each entry that did not commit.
  // Returns a mark of what it committed for the sync (0: nothing to sync).
  using Commit = std::function<std::uint64_t(const std::vector<Entry*>& batch)>;
  // Makes what the commit of that mark wrote durable; throws when it cannot. It runs after the
  // next batch was given its leader, so that batch commits while this one syncs; empty: the
  // commit syncs.
  using Sync = std::function<void(std::uint64_t mark)>;

  WriteQueue(Commit commit, std::size_t max_batch, Sync sync = {});

  // Runs `work` in the next batch and returns once that batch has committed; rethrows what
  // `work` threw, or the commit's error.
  void run(const Work& work);

  [[nodiscard]] std::uint64_t batches() const { return batches_; }
  [[nodiscard]] std::uint64_t writes() const { return writes_; }

 private:
  std::uint64_t commit_batch(std::vector<std::shared_ptr<Entry>>& batch);

  Commit commit_;
  std::size_t max_batch_;
  Sync sync_;
  std::mutex mutex_;  // guards waiting_ and committing_
  std::vector<std::shared_ptr<Entry>> waiting_;
  bool committing_ = false;
  std::atomic<std::uint64_t> batches_ = 0;
  std::atomic<std::uint64_t> writes_ = 0;
};

}  // namespace bv::server
