#include "engine/scheduler.h"

#include <algorithm>
#include <stdexcept>

namespace bv::engine {

void Scheduler::start(Routine routine, const void* owner) {
  auto task = std::make_unique<RoutineTask>();
  task->handle = routine.release();
  if (!task->handle) return;
  task->owner = owner;
  task->now = &now_;
  task->handle.promise().task = task.get();
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  ++depth_;
  resume(ref);
  --depth_;
  sweep();
}

void Scheduler::resume(RoutineTask& task) {
  if (task.done || task.kill) return;
  task.wait = WaitKind::none;
  task.ready = nullptr;
  task.running = true;
  now_ = clock_.now();
  task.handle.resume();
  task.running = false;
  if (task.handle.done()) finish(task);
}

void Scheduler::finish(RoutineTask& task) {
  task.done = true;
  if (auto error = task.handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      errors_(std::string("routine failed : ") + e.what());
    } catch (...) {
      errors_("routine failed : unknown error");
    }
  }
}

template <class Pred>
void Scheduler::resume_where(Pred pred) {
  ++depth_;
  const std::size_t n = tasks_.size();  // routines started meanwhile wait for the next pass
  for (std::size_t i = 0; i < n; ++i) {
    RoutineTask& task = *tasks_[i];
    if (!task.done && !task.kill && pred(task)) resume(task);
  }
  --depth_;
  sweep();
}

void Scheduler::resume_due() {
  const double now = clock_.now();
  resume_where([now](RoutineTask& t) {
    switch (t.wait) {
      case WaitKind::seconds: return now + kTimeEpsilon >= t.wake_at;
      case WaitKind::next_frame: return true;
      case WaitKind::condition:
      case WaitKind::signal: return !t.ready || t.ready();
      default: return false;
    }
  });
}

void Scheduler::resume_end_of_frame() {
  resume_where([](RoutineTask& t) { return t.wait == WaitKind::end_of_frame; });
}

void Scheduler::kill_owner(const void* owner) {
  for (auto& t : tasks_) {
    if (t->owner == owner) t->kill = true;
  }
  sweep();
}

void Scheduler::kill_hidden() {
  for (auto& t : tasks_) {
    if (!t->done && !t->kill && !visible_(t->owner)) t->kill = true;
  }
  sweep();
}

void Scheduler::sweep() {
  if (depth_ > 0) return;
  // A routine that hides its own node is killed once it has suspended, never while it runs.
  std::erase_if(tasks_, [](const auto& t) { return (t->kill || t->done) && !t->running; });
}

std::size_t Scheduler::count() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->done && !t->kill; }));
}

std::size_t Scheduler::count_owned(const void* owner) const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [owner](const auto& t) {
    return t->owner == owner && !t->done && !t->kill;
  }));
}

double Scheduler::next_wake() const {
  double best = -1;
  for (const auto& t : tasks_) {
    if (t->done || t->kill || t->wait != WaitKind::seconds) continue;
    if (best < 0 || t->wake_at < best) best = t->wake_at;
  }
  return best;
}

bool Scheduler::polling() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !t->done && !t->kill && (t->wait == WaitKind::next_frame || t->wait == WaitKind::condition || t->wait == WaitKind::end_of_frame);
  });
}

}  // namespace bv::engine
