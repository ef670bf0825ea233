/*
 * Keeps every launched routine as a task in one list and resumes it when its wait is over. A
 * launch runs the routine to its first wait; the per-frame passes then test what each task waits
 * for and resume those that are due. Ending takes two steps: a task is marked killed or done, and
 * sweep() drops it later, since nothing may leave the list while depth_ shows that a pass or a
 * launch is under way. Flow handles refer to tasks weakly, so calls on one whose task has gone do
 * nothing.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <stdexcept>

namespace bv::engine {

Flow& Flow::operator=(Flow&& other) noexcept {
  // Without this test a self-move would end the very routine it should keep.
  if (this != &other) {
    end();
    scheduler_ = other.scheduler_;
    task_ = std::exchange(other.task_, {});
  }
  return *this;
}

// The locked pointer keeps the task alive until kill() has returned, so its frame is not destroyed
// in the middle of that call.
void Flow::end() {
  if (auto task = task_.lock()) scheduler_->kill(*task);
  task_.reset();
}

void Flow::hold() {
  if (auto task = task_.lock()) scheduler_->hold(*task);
}

void Flow::release() {
  if (auto task = task_.lock()) scheduler_->release(*task);
}

bool Flow::held() const {
  const auto task = task_.lock();
  return task && task->held_since >= 0;
}

// A held routine still counts as running; one marked for killing does not, even before it is
// swept.
bool Flow::running() const {
  const auto task = task_.lock();
  return task && !task->done && !task->kill;
}

void Flows::start(Scheduler& scheduler, Routine routine) {
  // Handles of ended routines are dropped at each start, so the list does not grow with every
  // routine ever started.
  std::erase_if(all_, [](const Flow& f) { return !f.running(); });
  Flow flow = scheduler.keep(std::move(routine));
  if (flow.running()) all_.push_back(std::move(flow));
}

std::size_t Flows::running() const {
  return static_cast<std::size_t>(std::count_if(all_.begin(), all_.end(), [](const Flow& f) { return f.running(); }));
}

std::shared_ptr<RoutineTask> Scheduler::launch(Routine routine, const void* owner, bool survives_hiding) {
  auto task = std::make_shared<RoutineTask>();
  task->handle = routine.release();
  if (!task->handle) return nullptr;
  // `current` is what gets resumed, while `handle` is the outermost coroutine, whose end finishes
  // the task.
  task->current = task->handle;
  task->owner = owner;
  task->survives_hiding = survives_hiding;
  task->now = &now_;
  task->handle.promise().task = task.get();
  tasks_.push_back(task);
  // The raised depth defers any sweep the routine causes in its first run; a launch from inside
  // another routine leaves the sweep to the outermost caller.
  ++depth_;
  resume(*task);
  --depth_;
  sweep();
  return task;
}

void Scheduler::start(Routine routine, const void* owner) { launch(std::move(routine), owner, false); }

Flow Scheduler::start_held(Routine routine, const void* owner) { return Flow(*this, launch(std::move(routine), owner, false)); }

Flow Scheduler::keep(Routine routine) { return Flow(*this, launch(std::move(routine), nullptr, true)); }

void Scheduler::kill(RoutineTask& task) {
  task.kill = true;
  sweep();
}

void Scheduler::hold(RoutineTask& task) {
  // A second hold keeps the first time, so the whole pause is counted on release.
  if (task.held_since < 0) task.held_since = clock_.now();
}

void Scheduler::release(RoutineTask& task) {
  if (task.held_since < 0) return;
  // With wake_at 10, a hold at 9 and a release at 14 move it to 15: one second is still left.
  // Other waits carry no time to shift.
  if (task.wait == WaitKind::seconds) task.wake_at += clock_.now() - task.held_since;
  task.held_since = -1;
}

void Scheduler::resume(RoutineTask& task) {
  if (task.done || task.kill) return;
  // The old wait is cleared first because the routine sets its next one while it runs; a leftover
  // `dropped` test could end a later signal wait.
  task.wait = WaitKind::none;
  task.ready = nullptr;
  task.dropped = nullptr;
  task.running = true;
  now_ = clock_.now();
  task.current.resume();
  task.running = false;
  if (task.handle.done()) finish(task);
}

void Scheduler::finish(RoutineTask& task) {
  task.done = true;
  // The error goes to the sink and no further, so a failed routine does not stop the pass for the
  // others.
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
    // A routine may start others and make the vector reallocate; this refers to the task itself,
    // not its slot, so it stays valid.
    RoutineTask& task = *tasks_[i];
    if (!task.done && !task.kill && task.held_since < 0 && pred(task)) resume(task);
  }
  --depth_;
  sweep();
}

namespace {

bool signalled(RoutineTask& t) {
  if (t.wait != WaitKind::signal) return false;
  // Tested before `ready`, so a dropped signal ends the routine even if its value looks ready.
  if (t.dropped && t.dropped()) {
    t.kill = true;  // it will never come: the routine ends here
    return false;
  }
  return !t.ready || t.ready();
}

}  // namespace

void Scheduler::resume_due() {
  const double now = clock_.now();
  resume_where([now](RoutineTask& t) {
    switch (t.wait) {
      case WaitKind::seconds: return now + kTimeEpsilon >= t.wake_at;
      case WaitKind::next_frame: return true;
      case WaitKind::condition: return !t.ready || t.ready();
      case WaitKind::signal: return signalled(t);
      default: return false;
    }
  });
  // A value that a routine just resumed has set (an ad's outcome, reported by its show) reaches
  // its awaiter in this frame too, whichever routine came first.
  for (int pass = 0; pass < kSignalPasses; ++pass) {
    // If A sets a value for B, and B one for C, with C listed before B and B before A, B resumes
    // in the first extra pass and C in the second. Chains beyond the limit go on at the next call.
    const bool any = std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) {
      return !t->done && !t->kill && t->held_since < 0 && t->wait == WaitKind::signal && (!t->ready || t->ready() || (t->dropped && t->dropped()));
    });
    if (!any) break;
    resume_where([](RoutineTask& t) { return signalled(t); });
  }
}

void Scheduler::resume_end_of_frame() {
  // Each task is visited once, so a routine that waits for the end of the frame again stays until
  // the next call.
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
    // The order matters: routines from keep() have a null owner, and the earlier test keeps it
    // from reaching visible_.
    if (!t->done && !t->kill && !t->survives_hiding && !visible_(t->owner)) t->kill = true;
  }
  sweep();
}

Scheduler::~Scheduler() {
  // The routines' frames go with their tasks; a Flow among their locals then finds its own
  // routine already gone or marks it, and nothing is swept meanwhile.
  closing_ = true;
  auto all = std::move(tasks_);
  all.clear();
}

void Scheduler::sweep() {
  if (depth_ > 0 || sweeping_ || closing_) return;
  sweeping_ = true;
  // A routine that hides its own node is killed once it has suspended, never while it runs.
  // Ending one may end others (a Flow among its locals): those go in the next round.
  for (;;) {
    std::vector<std::shared_ptr<RoutineTask>> ended;
    for (auto& t : tasks_) {
      if ((t->kill || t->done) && !t->running) ended.push_back(std::move(t));
    }
    if (ended.empty()) break;
    // The emptied slots go before the tasks are destroyed, since the locals of their frames may
    // call back into the scheduler.
    std::erase(tasks_, nullptr);
    ended.clear();
  }
  sweeping_ = false;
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
    // Held routines are left out: their wake time moves on when they are released.
    if (t->done || t->kill || t->held_since >= 0 || t->wait != WaitKind::seconds) continue;
    if (best < 0 || t->wake_at < best) best = t->wake_at;
  }
  return best;
}

bool Scheduler::polling() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !t->done && !t->kill && t->held_since < 0 && (t->wait == WaitKind::next_frame || t->wait == WaitKind::condition || t->wait == WaitKind::end_of_frame);
  });
}

}  // namespace bv::engine
