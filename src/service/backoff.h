#pragma once
// Growing waits between retries of one flow. A flow that repeats a request until its answer
// decodes keeps its own timing for the first retry (at once, at the end of the frame, after a
// fixed delay); from the second consecutive failure it waits longer each time, with jitter,
// up to a cap, so a service that keeps failing is not hammered without pause.
//
// The pause is owed in real time as well as on the scene's clock: a headless run whose virtual
// clock races ahead still spaces its failed requests by at least the pause.
#include <chrono>
#include <functional>
#include <memory>

namespace bv {

namespace platform {
class Settings;
}

class RetryBackoff {
 public:
  // Uniform numbers in [0, 1); injectable so tests can pin the jitter.
  using Uniform = std::function<double()>;
  // The real clock; injectable so tests can hold it still.
  using RealClock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr double kFirstStepS = 0.1;  // the extra wait after the second failure, at most
  static constexpr double kDefaultCapS = 5.0;
  static constexpr const char* kCapSetting = "retry.backoff_cap_s";

  explicit RetryBackoff(double cap_s = kDefaultCapS, Uniform uniform = {}, RealClock real_clock = {});
  // The cap from "retry.backoff_cap_s" (5 s when absent or no settings are given).
  static RetryBackoff from_settings(const platform::Settings* settings, Uniform uniform = {});

  // Records a failed answer and returns the extra seconds to wait before the retry, on top of
  // the flow's own timing: 0 for the first failure, then between half and all of
  // min(cap, 0.1 s * 2^(failures - 2)). The same wait is owed in real time from now.
  double failed();
  // Real seconds still owed of the last failure's wait; 0 once it has passed.
  [[nodiscard]] double real_wait_left() const;
  // Records a decoded answer: the next failure counts as the first again.
  void succeeded() { failures_ = 0; }

  [[nodiscard]] int failures() const { return failures_; }
  [[nodiscard]] double cap() const { return cap_s_; }

 private:
  double cap_s_;
  Uniform uniform_;
  RealClock real_clock_;
  std::chrono::steady_clock::time_point due_{};
  int failures_ = 0;
};

// When a retry runs, relative to the failed answer.
struct RetryTiming {
  enum class Kind { at_once, end_of_frame, delay };
  Kind kind = Kind::at_once;
  double delay_s = 0;  // for Kind::delay

  static RetryTiming at_once() { return {}; }
  static RetryTiming end_of_frame() { return {Kind::end_of_frame, 0}; }
  static RetryTiming after(double seconds) { return {Kind::delay, seconds}; }
};

}  // namespace bv
