#pragma once
// Runs the routines of a scene: resumes them when their waits are over and kills the routines
// whose owner stopped being shown, or whose Flow handle went.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/routine.h"

namespace bv::engine {

class Scheduler;

// A running routine held by its owner: destroying the handle (or replacing it, or calling end())
// ends the routine at once, with the task it awaits and what that holds (a request, a
// transfer). Keep it as a member of the object whose work it is. Move-only; an empty one holds
// nothing.
class [[nodiscard]] Flow {
 public:
  Flow() = default;
  Flow(Scheduler& scheduler, std::weak_ptr<RoutineTask> task) : scheduler_(&scheduler), task_(std::move(task)) {}
  Flow(Flow&& other) noexcept : scheduler_(other.scheduler_), task_(std::exchange(other.task_, {})) {}
  Flow& operator=(Flow&& other) noexcept;
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;
  ~Flow() { end(); }

  void end();
  // Holds the routine where it is: it is not resumed, and the time it waits for stands still,
  // until released (a second of a wait left when held is a second left when released). For a
  // pop-up that pauses what lies below it.
  void hold();
  void release();
  [[nodiscard]] bool held() const;
  // Whether the routine still runs (it may have finished, or been ended by its node's hiding).
  [[nodiscard]] bool running() const;

 private:
  Scheduler* scheduler_ = nullptr;
  std::weak_ptr<RoutineTask> task_;
};

// The routines an object keeps running whatever screen is shown (a purchase whose answer comes
// after its pop-up has closed); they end when the object goes.
class Flows {
 public:
  Flows() = default;
  Flows(Flows&&) noexcept = default;
  Flows& operator=(Flows&&) noexcept = default;

  void start(Scheduler& scheduler, Routine routine);
  void clear() { all_.clear(); }
  [[nodiscard]] std::size_t running() const;

 private:
  std::vector<Flow> all_;
};

class Scheduler {
 public:
  using ErrorSink = std::function<void(const std::string&)>;
  using VisibleTest = std::function<bool(const void* owner)>;

  Scheduler(const Clock& clock, ErrorSink errors, VisibleTest visible)
      : clock_(clock), errors_(std::move(errors)), visible_(std::move(visible)) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs the routine up to its first wait and keeps it if it has not finished. It ends when its
  // owner (a node) stops being shown.
  void start(Routine routine, const void* owner);
  // The same, and it also ends with the returned handle.
  Flow start_held(Routine routine, const void* owner);
  // A routine that no showing ends: only its handle.
  Flow keep(Routine routine);
  // Ends a routine now (or, while it runs, once it suspends).
  void kill(RoutineTask& task);
  // See Flow::hold.
  void hold(RoutineTask& task);
  void release(RoutineTask& task);

  // Resumes routines whose time, next frame or condition has come (once per frame).
  void resume_due();
  // Resumes routines waiting for the end of the frame.
  void resume_end_of_frame();

  void kill_owner(const void* owner);
  // Kills the routines whose owner is no longer shown in the hierarchy.
  void kill_hidden();

  [[nodiscard]] std::size_t count() const;
  [[nodiscard]] std::size_t count_owned(const void* owner) const;
  // The earliest time a routine waits for, or a negative value when none waits on time.
  [[nodiscard]] double next_wake() const;
  // True when a routine waits for something polled every frame (next frame, a condition);
  // a routine waiting for a signal does not count.
  [[nodiscard]] bool polling() const;

 private:
  std::shared_ptr<RoutineTask> launch(Routine routine, const void* owner, bool survives_hiding);
  void resume(RoutineTask& task);
  void finish(RoutineTask& task);
  void sweep();
  template <class Pred>
  void resume_where(Pred pred);

  static constexpr int kSignalPasses = 8;  // chains of values set within one frame, at most

  const Clock& clock_;
  ErrorSink errors_;
  VisibleTest visible_;
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  double now_ = 0;  // the clock as the resumed routine sees it
  int depth_ = 0;  // > 0 while resuming: removal is deferred
  bool sweeping_ = false;
  bool closing_ = false;
};

}  // namespace bv::engine
