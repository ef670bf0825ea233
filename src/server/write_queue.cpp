#include "server/write_queue.h"

#include <algorithm>

namespace bv::server {
namespace {

void tell(WriteQueue::Entry& e, bool WriteQueue::Entry::*flag) {
  {
    const std::lock_guard lock(e.mutex);
    e.*flag = true;
  }
  e.wake.notify_one();
}

}  // namespace

WriteQueue::WriteQueue(Commit commit, std::size_t max_batch, Sync sync)
    : commit_(std::move(commit)), max_batch_(max_batch), sync_(std::move(sync)) {}

std::uint64_t WriteQueue::commit_batch(std::vector<std::shared_ptr<Entry>>& batch) {
  std::vector<Entry*> entries;
  for (const auto& e : batch) entries.push_back(e.get());
  std::uint64_t mark = 0;
  try {
    mark = commit_(entries);
  } catch (...) {
    for (Entry* e : entries) {
      if (!e->error) e->error = std::current_exception();
    }
  }
  ++batches_;
  writes_ += batch.size();
  return mark;
}

// Each writer is woken once: when its batch has committed (and synced), or when it is the
// oldest waiting and the batch before has committed, to lead the next one. The next leader is
// told first, before the sync, and nobody is woken under the queue's lock, so the next batch
// commits while this one syncs. Entries are shared, so one is still there while its writer is
// being told.
void WriteQueue::run(const Work& work) {
  const auto mine = std::make_shared<Entry>();
  mine->work = &work;
  bool lead = false;
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(mine);
    lead = !committing_;
    committing_ = true;
  }
  for (;;) {
    if (!lead) {
      std::unique_lock lock(mine->mutex);
      mine->wake.wait(lock, [&] { return mine->done || mine->leads; });
      if (mine->done) break;
      mine->leads = false;
    }
    std::vector<std::shared_ptr<Entry>> batch;
    {
      const std::lock_guard lock(mutex_);
      const auto take = static_cast<std::ptrdiff_t>(std::min(waiting_.size(), max_batch_));
      batch.assign(waiting_.begin(), waiting_.begin() + take);
      waiting_.erase(waiting_.begin(), waiting_.begin() + take);
    }
    const std::uint64_t mark = commit_batch(batch);
    std::shared_ptr<Entry> next;
    {
      const std::lock_guard lock(mutex_);
      if (waiting_.empty()) {
        committing_ = false;
      } else {
        next = waiting_.front();
      }
    }
    lead = next == mine;
    if (next && !lead) tell(*next, &Entry::leads);
    if (sync_ && mark != 0) {
      try {
        sync_(mark);
      } catch (...) {
        for (const auto& e : batch) {
          if (!e->error) e->error = std::current_exception();
        }
      }
    }
    for (const auto& e : batch) {
      if (e != mine) tell(*e, &Entry::done);
    }
    if (!lead && std::find(batch.begin(), batch.end(), mine) != batch.end()) break;
  }
  if (mine->error) std::rethrow_exception(mine->error);
}

}  // namespace bv::server
