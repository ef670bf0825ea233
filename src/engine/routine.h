#pragma once
// Timed routines: C++20 coroutines owned by the node that started them.
//
//   Routine intro() { co_await seconds(1.0); ...; co_await end_of_frame(); ... }
//   node.start(intro());
//
// A routine runs at once up to its first wait. It resumes on the frame thread only, from the
// frame loop. When its node stops being shown in the hierarchy (or is destroyed) the routine
// is destroyed without running further; cleanup belongs in destructors of its locals.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace bv::engine {

struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::exception_ptr error;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// `condition` is tested every frame and keeps frames coming; `signal` is a value set from
// outside (a finished transfer) that wakes the frame loop itself, so it asks for no frames.
enum class WaitKind { none, seconds, next_frame, end_of_frame, condition, signal };

struct RoutineTask {
  Routine::Handle handle;
  const void* owner = nullptr;
  const double* now = nullptr;  // the scheduler's clock, read by seconds()
  WaitKind wait = WaitKind::none;
  double wake_at = 0;
  std::function<bool()> ready;
  bool running = false;
  bool kill = false;
  bool done = false;
  ~RoutineTask() {
    if (handle) handle.destroy();
  }
};

// Awaitables. Each stores what the task waits for; the scheduler decides when to resume.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto* task = h.promise().task;
    task->wait = WaitKind::seconds;
    task->wake_at = *task->now + seconds;
  }
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().task->wait = WaitKind::next_frame; }
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().task->wait = WaitKind::end_of_frame; }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> ready;
  bool await_ready() const { return ready(); }
  void await_suspend(Routine::Handle h) {
    h.promise().task->wait = WaitKind::condition;
    h.promise().task->ready = std::move(ready);
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds seconds(double s) { return {s}; }
inline WaitNextFrame next_frame() { return {}; }
inline WaitEndOfFrame end_of_frame() { return {}; }
inline WaitUntil until(std::function<bool()> ready) { return {std::move(ready)}; }

// A value that arrives later on the frame thread (a finished request, a background task).
// Awaiting it resumes the routine in the first frame that runs after the value was set; the
// wait asks for no frames of its own (whoever sets the value wakes the frame loop).
template <class T>
class Pending {
 public:
  Pending() : state_(std::make_shared<State>()) {}
  void set(T value) {
    state_->value = std::move(value);
  }
  [[nodiscard]] bool ready() const { return state_->value.has_value(); }
  [[nodiscard]] const T& value() const { return *state_->value; }

  bool await_ready() const noexcept { return ready(); }
  void await_suspend(Routine::Handle h) const {
    auto s = state_;
    h.promise().task->wait = WaitKind::signal;
    h.promise().task->ready = [s] { return s->value.has_value(); };
  }
  T await_resume() const { return *state_->value; }

 private:
  struct State {
    std::optional<T> value;
  };
  std::shared_ptr<State> state_;
};

}  // namespace bv::engine
