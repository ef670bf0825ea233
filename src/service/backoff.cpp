/*
 * Works out how long to pause after repeated failures. The ceiling doubles up to the cap, and the
 * wait is a random point in its upper half. failed() also sets a real-time deadline, which
 * real_wait_left() measures against the same clock.
 */
#include "service/backoff.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/settings/settings.h"

namespace bv {

namespace {

RetryBackoff::Uniform system_uniform() {
  // Held by pointer so that copies of the returned function advance one shared sequence.
  auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
}

}  // namespace

RetryBackoff::RetryBackoff(double cap_s, Uniform uniform, RealClock real_clock)
    : cap_s_(std::max(0.0, cap_s)),
      uniform_(uniform ? std::move(uniform) : system_uniform()),
      real_clock_(real_clock ? std::move(real_clock) : RealClock(&std::chrono::steady_clock::now)) {}

RetryBackoff RetryBackoff::from_settings(const platform::Settings* settings, Uniform uniform) {
  const double cap = settings ? settings->get_double(kCapSetting, kDefaultCapS) : kDefaultCapS;
  return RetryBackoff(cap, std::move(uniform));
}

double RetryBackoff::failed() {
  if (failures_ < 1'000'000) ++failures_;  // stays far from overflow on an endless loop
  if (failures_ < 2) return 0;
  const int doublings = std::min(failures_ - 2, 60);
  // Fourth failure: 2 doublings of 0.1 s give 0.4 s, so the wait falls between 0.2 and 0.4 s.
  const double ceiling = std::min(cap_s_, std::ldexp(kFirstStepS, doublings));
  const double jitter = std::clamp(uniform_(), 0.0, 1.0);
  const double wait = ceiling / 2 + jitter * ceiling / 2;
  due_ = real_clock_() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(wait));
  return wait;
}

double RetryBackoff::real_wait_left() const {
  return std::max(0.0, std::chrono::duration<double>(due_ - real_clock_()).count());
}

}  // namespace bv
