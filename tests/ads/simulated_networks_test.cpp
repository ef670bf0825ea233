// The simulated Google network raises its events on a thread of its own, as the real SDK may;
// the adapters still hand them to the frame thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "ads_fixture.h"
#include "platform/ads/google_mobile_ads.h"

namespace bv::test {
namespace {

TEST(SimulatedGoogle, RaisesItsEventsOffTheFrameThread) {
  AdsScene f;
  auto sdk = f.scene.services().shared<platform::google_ads::MobileAds>();
  ASSERT_TRUE(sdk);
  std::mutex mutex;
  std::vector<std::thread::id> raised_on;
  platform::google_ads::AdEvents events;
  events.loaded = [&] {
    const std::lock_guard lock(mutex);
    raised_on.push_back(std::this_thread::get_id());
  };
  auto interstitial = sdk->create_interstitial("unit", events);
  interstitial->load({});
  ASSERT_TRUE(f.step_until([&] {
    const std::lock_guard lock(mutex);
    return !raised_on.empty();
  }));
  const std::lock_guard lock(mutex);
  EXPECT_NE(raised_on[0], std::this_thread::get_id());
}

}  // namespace
}  // namespace bv::test
