#pragma once
// The ad identifiers and the test switch, read from the build's settings:
//   "ads.test_mode"                          the test switch
//   "ads.google.app_ids", ".banner", ".interstitial", ".rewarded_video"   lists of texts
//   "ads.orvane.app_ids", ... and "ads.orvane.test_game_id"               the second network
//   "ads.facebook.app_ids", ...                                           kept, used by nothing
// Only the first entry of a list is used; an empty list gives an empty identifier, which turns
// that kind of ad off.
#include <string>
#include <vector>

namespace bv {

namespace platform {
class Settings;
}
namespace engine {
class Scene;
}

// The identifier lists of one network.
struct NetworkIdLists {
  std::vector<std::string> AppIds;
  std::vector<std::string> Banner;
  std::vector<std::string> Interstitial;
  std::vector<std::string> RewardedVideo;
};
using GoogleIDEntity = NetworkIdLists;
using OrvaneIDEntity = NetworkIdLists;
using FacebookIDEntity = NetworkIdLists;

class AdsID {
 public:
  bool isTestMode = false;
  GoogleIDEntity GoogleID;
  OrvaneIDEntity OrvaneID;
  FacebookIDEntity facebookID;
  std::string orvaneTestGameId;  // the second network's seven-digit test game identifier

  static AdsID from_settings(const platform::Settings& settings);

  // The shared record: the first registered (the dispatcher registers its own when none is).
  static const AdsID* _THIS(engine::Scene& scene);

  static bool IsTesting(engine::Scene& scene);
  static std::string Google_AppIds(engine::Scene& scene);
  static std::string Google_BannerIds(engine::Scene& scene);
  static std::string Google_InterstitialIds(engine::Scene& scene);
  static std::string Google_RewardedIds(engine::Scene& scene);
  static std::string Orvane_AppIds(engine::Scene& scene);
  static std::string Orvane_BannerIds(engine::Scene& scene);
  static std::string Orvane_InterstitialIds(engine::Scene& scene);
  static std::string Orvane_RewardedIds(engine::Scene& scene);
  static std::string Facebook_AppIds(engine::Scene& scene);
  static std::string Facebook_BannerIds(engine::Scene& scene);
  static std::string Facebook_InterstitialIds(engine::Scene& scene);
  static std::string Facebook_RewardedIds(engine::Scene& scene);
};

}  // namespace bv
