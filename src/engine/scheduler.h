#pragma once
// Runs the routines of a scene: resumes them when their waits are over and kills the routines
// whose owner stopped being shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/routine.h"

namespace bv::engine {

class Scheduler {
 public:
  using ErrorSink = std::function<void(const std::string&)>;
  using VisibleTest = std::function<bool(const void* owner)>;

  Scheduler(const Clock& clock, ErrorSink errors, VisibleTest visible)
      : clock_(clock), errors_(std::move(errors)), visible_(std::move(visible)) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine up to its first wait and keeps it if it has not finished.
  void start(Routine routine, const void* owner);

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
  void resume(RoutineTask& task);
  void finish(RoutineTask& task);
  void sweep();
  template <class Pred>
  void resume_where(Pred pred);

  const Clock& clock_;
  ErrorSink errors_;
  VisibleTest visible_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  double now_ = 0;  // the clock as the resumed routine sees it
  int depth_ = 0;  // > 0 while resuming: removal is deferred
};

}  // namespace bv::engine
