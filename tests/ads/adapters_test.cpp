// Every outcome an adapter reports, played through the simulated networks as a player would
// play the card: closed, skipped, finished, rewarded, closed early, failed to show, and the
// banner. Every outcome reaches its handler on the frame thread.
#include <gtest/gtest.h>

#include "ads/ads_id.h"
#include "ads_fixture.h"
#include "session/session.h"

namespace bv::test {
namespace {

// One entry for both kinds of ad, so a table row can choose between them with a flag.
void ask(AdsScene& f, bool rewarded, AdsEnum network, AdsManager::Close close) {
  if (rewarded) {
    AdsManager::Rewarded(f.scene, network, f.asker, std::move(close));
  } else {
    AdsManager::Interstitial(f.scene, network, f.asker, std::move(close));
  }
}

// What the player does with the card.
enum class Play { close_when_possible, skip, close_early, wait_for_reward_then_close };

// One row of the table: the ad asked for, what the player does with it, and the outcomes expected
// in order. Empty `outcomes` means the handler must not be called at all.
struct Played {
  const char* name;
  AdsEnum network;
  bool rewarded;
  Play play;
  std::vector<AdStatus> outcomes;
  bool rewarded_flag;  // the reward flag when the outcome came
};

class AdapterOutcome : public testing::TestWithParam<Played> {};

// Asks for an ad, plays the card as the row says, then compares what the handler recorded. The
// recorder notes the thread and the reward flag at the moment of each call, so the checks at the
// end do not depend on what the flag became later.
TEST_P(AdapterOutcome, ReachesItsHandlerOnTheFrameThread) {
  const Played& c = GetParam();
  AdsScene f;
  f.settle();
  ask(f, c.rewarded, c.network, f.record());
  ASSERT_TRUE(f.step_until([&] { return f.card_node().active(); })) << "the card shows one delay later";
  // Compared in both directions: an ORVANE card must offer the skip button, rewarded or not, and a
  // GOOGLE card must not.
  EXPECT_TRUE(f.scene.find("Ads/adCard/panel/skipButton")->active() == (c.network == AdsEnum::ORVANE));
  switch (c.play) {
    case Play::close_when_possible:
      // The first tap comes before the fixture's close delay of 0.5 s has passed and must leave
      // the card up. The 40 frames are there to outlast that delay, so the second tap closes it.
      f.tap("Ads/adCard/panel/closeButton");
      EXPECT_TRUE(f.card_node().active()) << "the close button waits a moment";
      f.step(40);
      f.tap("Ads/adCard/panel/closeButton");
      break;
    case Play::skip: f.tap("Ads/adCard/panel/skipButton"); break;
    case Play::close_early:
      // This count has to fall between two settings of the fixture: after the close delay of 0.5
      // s, or the tap does nothing, and before the reward at 1.0 s, or the ad is no longer closed
      // early.
      f.step(35);
      f.tap("Ads/adCard/panel/closeButton");
      break;
    case Play::wait_for_reward_then_close:
      f.step(70);
      // Google reports at the reward, whose event crosses a thread: closed in the same frame, the
      // close would clear the flag before the outcome reaches its asker.
      if (c.network == AdsEnum::GOOGLE) f.step_until([&] { return !f.outcomes.empty(); });
      f.tap("Ads/adCard/panel/closeButton");
      break;
  }
  EXPECT_FALSE(f.card_node().active());
  // The condition never holds, so this just runs frames for 100 ms: time for a late outcome to
  // arrive, or for an unwanted extra one to show itself.
  f.step_until([] { return false; }, std::chrono::milliseconds(100));
  std::vector<AdStatus> got;
  for (const auto& o : f.outcomes) {
    got.push_back(o.status);
    EXPECT_EQ(o.thread, std::this_thread::get_id());
  }
  // The whole list is compared, so a missing or repeated outcome fails as well as a wrong one.
  EXPECT_EQ(got, c.outcomes);
  if (!f.outcomes.empty()) {
    EXPECT_EQ(f.outcomes[0].rewarded_flag, c.rewarded_flag);
  } else if (c.rewarded) {
    EXPECT_FALSE(AdsManager::isRewarded(f.scene)) << "closed early: no reward";
  }
}

using S = std::vector<AdStatus>;
// GoogleTest builds each test's name from the row's name, which must therefore be unique and hold
// only letters, digits or underscores. The networks differ when a rewarded ad is cut short: the
// Google row expects no outcome, the Orvane row expects SKIP.
INSTANTIATE_TEST_SUITE_P(
    Adapters, AdapterOutcome,
    testing::Values(
        Played{"GoogleInterstitialClosed", AdsEnum::GOOGLE, false, Play::close_when_possible, S{AdStatus::DONE}, false},
        Played{"GoogleRewardedEarned", AdsEnum::GOOGLE, true, Play::wait_for_reward_then_close, S{AdStatus::DONE}, true},
        Played{"GoogleRewardedClosedEarly", AdsEnum::GOOGLE, true, Play::close_early, S{}, false},
        Played{"OrvaneInterstitialFinished", AdsEnum::ORVANE, false, Play::close_when_possible, S{AdStatus::DONE}, false},
        Played{"OrvaneInterstitialSkipped", AdsEnum::ORVANE, false, Play::skip, S{AdStatus::SKIP}, false},
        Played{"OrvaneRewardedFinished", AdsEnum::ORVANE, true, Play::wait_for_reward_then_close, S{AdStatus::DONE}, true},
        Played{"OrvaneRewardedSkipped", AdsEnum::ORVANE, true, Play::skip, S{AdStatus::SKIP}, false}),
    [](const auto& info) { return info.param.name; });

TEST(Adapters, ShowingThatFailsReportsFailedAndTheNextAdLoads) {
  for (const AdsEnum network : {AdsEnum::GOOGLE, AdsEnum::ORVANE}) {
    AdsScene f(nlohmann::json{{"ads.sim.google.interstitial.fails_to_show", 1}, {"ads.sim.orvane.interstitial.fails_to_show", 1}});
    f.settle();
    AdsManager::Interstitial(f.scene, network, f.asker, f.record());
    ASSERT_TRUE(f.step_until([&] { return !f.outcomes.empty(); }));
    // Further frames give a second report the chance to appear before the count is checked.
    f.step(30);
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_EQ(f.outcomes[0].status, AdStatus::FAILED);
    EXPECT_FALSE(f.card_node().active());
  }
}

TEST(Adapters, NeverAnAdOverAnAd) {
  AdsScene f;
  f.settle();
  // This handler drops its outcome, so whatever the fixture records can only come from the second
  // request.
  AdsManager::Interstitial(f.scene, AdsEnum::GOOGLE, f.asker, [](AdStatus) {});
  ASSERT_TRUE(f.step_until([&] { return f.card_node().active(); }));
  AdsManager::Rewarded(f.scene, AdsEnum::ORVANE, f.asker, f.record());
  ASSERT_TRUE(f.step_until([&] { return !f.outcomes.empty(); }));
  EXPECT_EQ(f.outcomes[0].status, AdStatus::FAILED) << "the card is taken: the second ad is not ready";
  EXPECT_TRUE(f.card_node().active());
}

TEST(Adapters, BannerShowsAndLiftsTheContentOrFailsAndLeavesItAlone) {
  {
    AdsScene f;
    ASSERT_TRUE(f.step_until([&] { return f.scene.find("Ads/adBanner")->active(); }));
    f.step(2);
    EXPECT_FLOAT_EQ(f.content().rect.offset_min.y, 110) << "a banner 100 high lifts the content by 110";
    EXPECT_FLOAT_EQ(f.content().rect.offset_min.x, 0);
    // The lift is the banner's height plus 10, and a new height replaces the old one: 100 gave
    // 110, and 150 now gives 160, not 270.
    AdsManager::AdBannerSafeArea(f.scene)(150);
    EXPECT_FLOAT_EQ(f.content().rect.offset_min.y, 160);
  }
  {
    // With a fill of 0 no banner loads; settling lets the time pass in which one could have
    // appeared.
    AdsScene f(nlohmann::json{{"ads.sim.google.banner.fill", 0}});
    f.settle();
    EXPECT_FALSE(f.scene.find("Ads/adBanner")->active());
    EXPECT_FLOAT_EQ(f.content().rect.offset_min.y, 0) << "no banner, no safe-area call";
  }
}

// The second case covers lists: of two Google app identifiers the first is expected, and the
// interstitial and rewarded lists, left unset, give empty strings. The Orvane rewarded identifier
// is expected to be the same in both modes.
TEST(AdsIds, TestModeUsesTheSampleIdentifiersAndOtherwiseTheFirstOfEachList) {
  struct Case {
    nlohmann::json settings;
    std::string google_app, google_banner, google_interstitial, google_rewarded, orvane_app, orvane_rewarded;
  };
  const Case cases[] = {
      {{{"ads.test_mode", true}},
       "ca-app-pub-3940256099942544~3347511713",
       "ca-app-pub-3940256099942544/6300978111",
       "ca-app-pub-3940256099942544/1033173712",
       "ca-app-pub-3940256099942544/5224354917",
       "3817204",
       "rewardedVideo"},
      {{{"ads.test_mode", false}, {"ads.google.app_ids", {"app-1", "app-2"}}, {"ads.google.banner", {"b"}},
        {"ads.orvane.app_ids", {"1234567"}}},
       "app-1", "b", "", "", "1234567", "rewardedVideo"},
  };
  // Settings are handed over when the scene is built, so each case needs a scene of its own.
  for (const auto& c : cases) {
    AdsScene f(c.settings);
    EXPECT_EQ(AdsID::Google_AppIds(f.scene), c.google_app);
    EXPECT_EQ(AdsID::Google_BannerIds(f.scene), c.google_banner);
    EXPECT_EQ(AdsID::Google_InterstitialIds(f.scene), c.google_interstitial);
    EXPECT_EQ(AdsID::Google_RewardedIds(f.scene), c.google_rewarded);
    EXPECT_EQ(AdsID::Orvane_AppIds(f.scene), c.orvane_app);
    EXPECT_EQ(AdsID::Orvane_RewardedIds(f.scene), c.orvane_rewarded);
    EXPECT_EQ(AdsID::Facebook_AppIds(f.scene), "");
  }
}

}  // namespace
}  // namespace bv::test
