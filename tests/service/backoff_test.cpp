// Growing retry waits.
#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "service/backoff.h"

namespace bv {
namespace {

// A random source stuck on one value, so that each expected wait can be worked out by hand.
RetryBackoff::Uniform fixed(double value) {
  return [value] { return value; };
}

TEST(RetryBackoff, FirstFailureKeepsTheFlowsTimingThenWaitsDouble) {
  RetryBackoff backoff(5.0, fixed(0.999999));  // jitter at its top: the full wait
  // The first failure costs nothing, then the wait starts at 0.1 s and doubles; after 3.2 s the
  // next step would be 6.4 s, which the cap cuts to 5.0 s.
  const double expected[] = {0, 0.1, 0.2, 0.4, 0.8, 1.6, 3.2, 5.0, 5.0, 5.0};
  for (const double want : expected) EXPECT_NEAR(backoff.failed(), want, 1e-5) << "failure " << backoff.failures();
}

TEST(RetryBackoff, JitterStaysBetweenHalfAndAllOfTheWait) {
  struct Case {
    double uniform;
    double low;
    double high;
  };
  // The fourth failure waits up to 0.4 s.
  const Case cases[] = {{0.0, 0.2, 0.2}, {0.5, 0.3, 0.3}, {0.999, 0.2, 0.4}, {-3.0, 0.2, 0.2}, {7.0, 0.4, 0.4}};
  // Half of the wait is fixed and the uniform value scales the other half: 0.5 gives 0.2 + 0.5 *
  // 0.2 = 0.3. Values outside 0 to 1 count as the nearest end, so -3.0 gives 0.2 and 7.0 gives
  // 0.4.
  for (const auto& c : cases) {
    RetryBackoff backoff(5.0, fixed(c.uniform));
    for (int i = 0; i < 3; ++i) backoff.failed();
    const double wait = backoff.failed();
    EXPECT_GE(wait, c.low - 1e-9) << "uniform " << c.uniform;
    EXPECT_LE(wait, c.high + 1e-9) << "uniform " << c.uniform;
  }
  RetryBackoff system_random(5.0);
  for (int i = 0; i < 200; ++i) {
    const double wait = system_random.failed();
    EXPECT_LE(wait, 5.0);
    // The wait before jitter reaches the cap at the eighth failure, so by now at least half of 5.0
    // s is due.
    if (i >= 20) {
      EXPECT_GE(wait, 2.5);
    }
  }
}

TEST(RetryBackoff, EndlessFailuresStayAtTheCap) {
  RetryBackoff backoff(2.0, fixed(0.999999));
  double wait = 0;
  for (int i = 0; i < 100000; ++i) wait = backoff.failed();
  EXPECT_NEAR(wait, 2.0, 1e-5);
}

TEST(RetryBackoff, DecodedAnswerResets) {
  RetryBackoff backoff(5.0, fixed(0.999999));
  for (int i = 0; i < 5; ++i) backoff.failed();
  backoff.succeeded();
  EXPECT_EQ(backoff.failures(), 0);
  EXPECT_EQ(backoff.failed(), 0) << "first failure after a decoded answer";
  EXPECT_NEAR(backoff.failed(), 0.1, 1e-5);
}

TEST(RetryBackoff, CapComesFromTheSettings) {
  platform::Settings settings;
  EXPECT_EQ(RetryBackoff::from_settings(&settings).cap(), 5.0);
  EXPECT_EQ(RetryBackoff::from_settings(nullptr).cap(), 5.0);
  settings.set("retry.backoff_cap_s", 0.5);
  RetryBackoff backoff = RetryBackoff::from_settings(&settings, fixed(0.999999));
  // Without the setting the fifth wait could already reach 0.8 s.
  for (int i = 0; i < 10; ++i) EXPECT_LE(backoff.failed(), 0.5);
  settings.set("retry.backoff_cap_s", 0);
  RetryBackoff off = RetryBackoff::from_settings(&settings);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(off.failed(), 0) << "a zero cap keeps every flow's own timing";
}

}  // namespace
}  // namespace bv
