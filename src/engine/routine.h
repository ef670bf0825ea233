#pragma once
// Routines and tasks: C++20 coroutines run on the frame thread by the scene's scheduler.
//
//   Task<int> fetch() { co_await seconds(1.0); co_return 3; }
//   Routine intro() { const int n = co_await fetch(); ... }
//   node.start(intro());
//
// A routine (a Task<void> that is started) runs at once up to its first wait and resumes on
// the frame thread only, from the frame loop. It belongs to whoever started it: a node (it ends
// when the node stops being shown, or is destroyed), a Flow handle, or a Flows holder
// (engine/scheduler.h), for work that must outlive a screen's showing. A task runs when it is
// awaited, inside the routine that awaits it, and gives its result to it; it belongs to that
// routine, so ending the routine ends the task it waits on, with the task's own waits,
// requests and locals. An ended routine never runs further; cleanup belongs in destructors of
// its locals. An exception a task does not catch reaches the routine that awaits it.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace bv::engine {

struct RoutineTask;

// What every coroutine frame of a routine knows: the record of the routine it runs in.
struct FramePromise {
  RoutineTask* task = nullptr;
};

namespace detail {

template <class T>
struct TaskResult {
  std::optional<T> value;
  void return_value(T v) { value = std::move(v); }
  T take() { return std::move(*value); }
};

template <>
struct TaskResult<void> {
  void return_void() noexcept {}
  void take() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : FramePromise, detail::TaskResult<T> {
    std::coroutine_handle<> continuation;  // the awaiting frame; none for a started routine
    bool starting = false;                 // running inside the awaiter's co_await, not resumed later
    std::exception_ptr error;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // A task that ends after a wait of its own resumes its awaiter from here (the awaiter may
    // destroy this frame meanwhile, so nothing of it is touched after). No symmetric transfer:
    // that needs tail calls, which a web page's WebAssembly may not have.
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
          auto next = h.promise().continuation;
          if (next && !h.promise().starting) next.resume();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting: the task starts now, in the awaiting routine, which resumes with its result:
  // at once when the task ends without waiting, else when it ends (final_suspend).
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    auto& p = handle_.promise();
    p.task = awaiting.promise().task;
    p.continuation = awaiting;
    p.starting = true;
    handle_.resume();
    p.starting = false;
    return !handle_.done();
  }
  T await_resume() {
    auto& p = handle_.promise();
    if (p.error) std::rethrow_exception(p.error);
    return p.take();
  }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// A task started on its own: the scheduler runs it.
using Routine = Task<void>;

// `condition` is tested every frame and keeps frames coming; `signal` is a value set from
// outside (a finished transfer) that wakes the frame loop itself, so it asks for no frames.
enum class WaitKind { none, seconds, next_frame, end_of_frame, condition, signal };

// The scheduler's record of one started routine: what it waits for, and the frame to resume.
struct RoutineTask {
  Routine::Handle handle;           // the routine's own frame, which owns the rest
  std::coroutine_handle<> current;  // the frame waiting: the routine's, or a task it awaits
  const void* owner = nullptr;
  bool survives_hiding = false;  // held by a Flow of its own rather than by a node's showing
  const double* now = nullptr;   // the scheduler's clock, read by seconds()
  WaitKind wait = WaitKind::none;
  double wake_at = 0;
  std::function<bool()> ready;
  std::function<bool()> dropped;  // for a signal: true when it will never come (the routine ends)
  double held_since = -1;  // while held (Flow::hold): when; its waits stand still meanwhile
  bool running = false;
  bool kill = false;
  bool done = false;
  ~RoutineTask() {
    if (handle) handle.destroy();
  }
};

namespace detail {

template <class P>
RoutineTask& waiting(std::coroutine_handle<P> h, WaitKind kind) {
  RoutineTask& task = *h.promise().task;
  task.current = h;
  task.wait = kind;
  return task;
}

}  // namespace detail

// Awaitables. Each stores what the routine waits for; the scheduler decides when to resume.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept {
    RoutineTask& task = detail::waiting(h, WaitKind::seconds);
    task.wake_at = *task.now + seconds;
  }
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept {
    detail::waiting(h, WaitKind::next_frame);
  }
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept {
    detail::waiting(h, WaitKind::end_of_frame);
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> ready;
  bool await_ready() const { return ready(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::waiting(h, WaitKind::condition).ready = std::move(ready);
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds seconds(double s) { return {s}; }
inline WaitNextFrame next_frame() { return {}; }
inline WaitEndOfFrame end_of_frame() { return {}; }
inline WaitUntil until(std::function<bool()> ready) { return {std::move(ready)}; }

// A value that arrives later on the frame thread (a finished request, a background result).
// Awaiting it resumes the routine in the first frame that runs after the value was set; the
// wait asks for no frames of its own (whoever sets the value wakes the frame loop). A pending
// value that is dropped will never come: a routine awaiting it ends there.
template <class T>
class Pending {
 public:
  Pending() : state_(std::make_shared<State>()) {}
  // The first value set is kept.
  void set(T value) {
    if (!state_->dropped && !state_->value) state_->value = std::move(value);
  }
  void drop() {
    if (!state_->value) state_->dropped = true;
  }
  [[nodiscard]] bool ready() const { return state_->value.has_value(); }
  [[nodiscard]] bool dropped() const { return state_->dropped; }
  [[nodiscard]] const T& value() const { return *state_->value; }

  bool await_ready() const noexcept { return ready(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    RoutineTask& task = detail::waiting(h, WaitKind::signal);
    task.ready = [s = state_] { return s->value.has_value(); };
    task.dropped = [s = state_] { return s->dropped; };
  }
  T await_resume() const { return *state_->value; }

 private:
  struct State {
    std::optional<T> value;
    bool dropped = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace bv::engine
