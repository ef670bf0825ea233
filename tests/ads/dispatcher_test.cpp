// The dispatcher's contract on the virtual clock: the overlay at once and gone 3 s after the
// latest request, the outcome one delay later, handlers replaced, and networks without an ad.
#include <gtest/gtest.h>

#include <future>

#include "ads_fixture.h"
#include "session/session.h"

namespace bv::test {
namespace {

// Counts below are in frames of the virtual clock, so the checks are exact and wait for no real
// time.
constexpr int kDelayFrames = 60;     // 1 s at 1/60 s
constexpr int kOverlayFrames = 180;  // 3 s

enum class Kind { interstitial, rewarded };

// Takes both kinds of request through one signature, so a table of cases can choose the kind as
// data; the asker is the same object each time.
void ask(AdsScene& f, Kind kind, AdsEnum network, AdsManager::Close close) {
  if (kind == Kind::interstitial) {
    AdsManager::Interstitial(f.scene, network, f.asker, std::move(close));
  } else {
    AdsManager::Rewarded(f.scene, network, f.asker, std::move(close));
  }
}

struct NothingToShow {
  const char* name;
  nlohmann::json settings;
  AdsEnum network;
  Kind kind;
};

class FailedOneDelayLater : public testing::TestWithParam<NothingToShow> {};

// Whatever the reason there is no ad, the caller hears FAILED one delay after asking, on the
// frame thread, and the overlay shows from the request until 3 s after it.
TEST_P(FailedOneDelayLater, OverlayAtOnceOutcomeADelayLaterGoneAfter3s) {
  AdsScene f(GetParam().settings);
  f.settle();
  // The zero point of every count that follows: the outcome is due at asked + 60 and the overlay
  // goes at asked + 180.
  const int asked = f.frame;
  ask(f, GetParam().kind, GetParam().network, f.record());
  EXPECT_TRUE(f.overlay().active()) << "the overlay shows at once";
  EXPECT_TRUE(f.outcomes.empty()) << "never called before the request returns";
  // Stopping at frame 59 shows that the outcome is not early; the single step after it must then
  // bring it, which pins the delay to one exact frame.
  f.step(kDelayFrames - 1);
  EXPECT_TRUE(f.outcomes.empty());
  f.step(1);
  // An ASSERT, since the lines below index the first outcome and would read past the end of an
  // empty list.
  ASSERT_EQ(f.outcomes.size(), 1u);
  EXPECT_EQ(f.outcomes[0].status, AdStatus::FAILED);
  EXPECT_EQ(f.outcomes[0].frame - asked, kDelayFrames);
  EXPECT_EQ(f.outcomes[0].thread, std::this_thread::get_id());
  // 60 frames have passed, so 180 - 60 - 1 = 119 more reach frame 179, the last on which the
  // overlay must still show.
  f.step(kOverlayFrames - kDelayFrames - 1);
  EXPECT_TRUE(f.overlay().active());
  f.step(1);
  EXPECT_FALSE(f.overlay().active()) << "hidden 3 s after the request";
  f.step(120);
  EXPECT_EQ(f.outcomes.size(), 1u) << "one outcome per request";
}

// All four fills are zero, so that a test which goes on to the second network meets a failure
// there too.
const nlohmann::json no_fill = {{"ads.sim.google.interstitial.fill", 0}, {"ads.sim.google.rewarded.fill", 0},
                                {"ads.sim.orvane.interstitial.fill", 0}, {"ads.sim.orvane.rewarded.fill", 0}};
const nlohmann::json no_google_app = {{"ads.test_mode", false}};

// The lambda turns each case's name into part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Dispatcher, FailedOneDelayLater,
    testing::Values(NothingToShow{"GoogleInterstitialNoneLoaded", no_fill, AdsEnum::GOOGLE, Kind::interstitial},
                    NothingToShow{"GoogleRewardedNoneLoaded", no_fill, AdsEnum::GOOGLE, Kind::rewarded},
                    NothingToShow{"OrvaneInterstitialNotReady", no_fill, AdsEnum::ORVANE, Kind::interstitial},
                    NothingToShow{"OrvaneRewardedNotReady", no_fill, AdsEnum::ORVANE, Kind::rewarded},
                    NothingToShow{"FacebookHasNoAdapter", {}, AdsEnum::FACEBOOK, Kind::interstitial},
                    NothingToShow{"GoogleWithoutAppId", no_google_app, AdsEnum::GOOGLE, Kind::rewarded},
                    NothingToShow{"AdsDisabled", {{"ads.enabled", false}}, AdsEnum::GOOGLE, Kind::interstitial}),
    [](const auto& info) { return info.param.name; });

TEST(Dispatcher, FailedBranchAsksTheSecondNetworkWithAnOverlayOfItsOwn) {
  AdsScene f(no_fill);
  f.settle();
  const int asked = f.frame;
  int second_asked = -1;
  // The handler records its outcome by hand because it must also note the frame and make the
  // second request from inside the callback.
  AdsManager::Interstitial(f.scene, AdsEnum::GOOGLE, f.asker, [&](AdStatus status) {
    f.outcomes.push_back({status, std::this_thread::get_id(), f.frame});
    second_asked = f.frame;
    AdsManager::Interstitial(f.scene, AdsEnum::ORVANE, f.asker, f.record());
  });
  // The second request is made at frame 60, when the first fails, so its own outcome is due at
  // frame 120.
  f.step(kDelayFrames + kDelayFrames);
  ASSERT_EQ(f.outcomes.size(), 2u);
  EXPECT_EQ(f.outcomes[0].status, AdStatus::FAILED);
  EXPECT_EQ(f.outcomes[1].status, AdStatus::FAILED);
  EXPECT_EQ(f.outcomes[1].frame - second_asked, kDelayFrames) << "one delay after the second request";
  // The second request came 60 frames after the first and 120 have passed, so this steps 60 + 180
  // - 1 - 120 = 119 frames, to frame 239. Had the first request's time still counted, the overlay
  // would have gone at frame 180.
  f.step(second_asked + kOverlayFrames - 1 - f.frame);
  EXPECT_TRUE(f.overlay().active()) << "the second request restarted the 3 s";
  f.step(1);
  EXPECT_FALSE(f.overlay().active());
  EXPECT_GT(second_asked, asked);
}

TEST(Dispatcher, ALaterRequestReplacesTheWaitingHandler) {
  struct Case {
    const char* name;
    Kind first_kind;
    Kind second_kind;
    AdsEnum network;
  };
  const Case cases[] = {
      {"two Google rewarded", Kind::rewarded, Kind::rewarded, AdsEnum::GOOGLE},
      {"Orvane rewarded, then Orvane interstitial (one hook)", Kind::rewarded, Kind::interstitial, AdsEnum::ORVANE},
  };
  for (const auto& c : cases) {
    AdsScene f(no_fill);
    f.settle();
    int first = 0;
    ask(f, c.first_kind, c.network, [&](AdStatus) { ++first; });
    ask(f, c.second_kind, c.network, f.record());
    // Five frames beyond the delay, so a first handler that was still waiting would have had its
    // turn and been counted.
    f.step(kDelayFrames + 5);
    EXPECT_EQ(first, 0) << c.name;
    EXPECT_FALSE(f.outcomes.empty()) << c.name;
  }
}

TEST(Dispatcher, SequenceRewardedFallsFromFacebookToTheSecondNetworkWithToasts) {
  AdsScene f(no_fill);
  f.settle();
  std::vector<std::string> toasts;
  const engine::Connection toast = session(f.scene).hooks.Toast.attach([&](const std::string& text) { toasts.push_back(text); });
  AdsManager::SequenceRewarded(f.scene, f.asker, f.record());
  // One delay for each of the two networks that fail in turn, and a few frames to spare. The
  // caller hears a single outcome although both failed.
  f.step(2 * kDelayFrames + 5);
  EXPECT_EQ(toasts, (std::vector<std::string>{"FB_FAILED", "ORVANE_FAILED"}));
  ASSERT_EQ(f.outcomes.size(), 1u);
  EXPECT_EQ(f.outcomes[0].status, AdStatus::FAILED);
}

TEST(Dispatcher, BannerOfAnotherNetworkDoesNothingAndTheTimerFiresOnItsOwnThread) {
  AdsScene f;
  f.settle();
  // Compared with the count before the calls, not with zero, so handlers attached by the scene's
  // own set-up do not matter.
  const auto banners = session(f.scene).ads.ShowBannerAds.size();
  AdsManager::Banner(f.scene, AdsEnum::ORVANE);
  AdsManager::Banner(f.scene, AdsEnum::FACEBOOK);
  EXPECT_EQ(session(f.scene).ads.ShowBannerAds.size(), banners);

  std::promise<std::thread::id> fired;
  auto when = fired.get_future();
  AdsManager::TimeInterval(f.scene, 20, [&fired] { fired.set_value(std::this_thread::get_id()); });
  // The timer runs in real time, so the test waits on a future instead of stepping frames. The
  // ASSERT matters: without it, get() would block for good if the timer never fired.
  ASSERT_EQ(when.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_NE(when.get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace bv::test
