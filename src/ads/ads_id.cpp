/*
 * Reads the ad identifiers from the settings into an AdsID and answers which identifier to use
 * now. from_settings() builds a record; the static getters find the one registered in the session
 * and take the first entry of the list that a member pointer selects. In test mode the Google
 * getters give fixed test identifiers and the second network swaps only its app identifier, while
 * the Facebook getters do not look at the switch. A missing record or an empty list gives an empty
 * text, not an error.
 */
#include "ads/ads_id.h"

#include "platform/settings/settings.h"
#include "session/session.h"

namespace bv {

namespace {

// Google's published sample identifiers, which always fill with test ads.
constexpr const char* kTestGoogleApp = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kTestGoogleBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestGoogleInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestGoogleRewarded = "ca-app-pub-3940256099942544/5224354917";

// Builds the setting names from the network's name: "orvane" leads to "ads.orvane.app_ids",
// "ads.orvane.banner" and so on.
NetworkIdLists lists(const platform::Settings& settings, const std::string& network) {
  const std::string at = "ads." + network + ".";
  // Designated initialisers must keep the order in which NetworkIdLists declares its fields.
  return {.AppIds = settings.get_string_list(at + "app_ids"),
          .Banner = settings.get_string_list(at + "banner"),
          .Interstitial = settings.get_string_list(at + "interstitial"),
          .RewardedVideo = settings.get_string_list(at + "rewarded_video")};
}

// front() on an empty vector is undefined, so the empty case is answered first.
std::string first(const std::vector<std::string>& list) { return list.empty() ? std::string() : list.front(); }

// The first entry of one list of the shared record, or the empty text without a record.
template <class Pick>
std::string first_of(engine::Scene& scene, Pick pick) {
  const AdsID* ids = AdsID::_THIS(scene);
  return ids ? first(pick(*ids)) : std::string();
}

// The test switch is looked at before the lists, so the configured Google lists may be empty in
// test mode. `list` points to a member, which lets one function serve the four kinds.
std::string google(engine::Scene& scene, const char* test_value, std::vector<std::string> NetworkIdLists::*list) {
  if (AdsID::IsTesting(scene)) return test_value;
  return first_of(scene, [list](const AdsID& ids) { return ids.GoogleID.*list; });
}

std::string orvane(engine::Scene& scene, std::vector<std::string> NetworkIdLists::*list) {
  return first_of(scene, [list](const AdsID& ids) { return ids.OrvaneID.*list; });
}

std::string facebook(engine::Scene& scene, std::vector<std::string> NetworkIdLists::*list) {
  return first_of(scene, [list](const AdsID& ids) { return ids.facebookID.*list; });
}

}  // namespace

AdsID AdsID::from_settings(const platform::Settings& settings) {
  AdsID ids;
  // A build that does not set the switch is not in test mode.
  ids.isTestMode = settings.get_bool("ads.test_mode", false);
  ids.GoogleID = lists(settings, "google");
  ids.OrvaneID = lists(settings, "orvane");
  ids.facebookID = lists(settings, "facebook");
  ids.orvaneTestGameId = settings.get_string("ads.orvane.test_game_id");
  return ids;
}

// Null when no record is registered, so callers check the pointer unless IsTesting() has just
// returned true.
const AdsID* AdsID::_THIS(engine::Scene& scene) { return session(scene).registered.get<AdsID>(); }

// Without a record the answer is false, the same as for a record with the switch off.
bool AdsID::IsTesting(engine::Scene& scene) {
  const AdsID* ids = _THIS(scene);
  return ids != nullptr && ids->isTestMode;
}

std::string AdsID::Google_AppIds(engine::Scene& scene) { return google(scene, kTestGoogleApp, &NetworkIdLists::AppIds); }
std::string AdsID::Google_BannerIds(engine::Scene& scene) { return google(scene, kTestGoogleBanner, &NetworkIdLists::Banner); }
std::string AdsID::Google_InterstitialIds(engine::Scene& scene) { return google(scene, kTestGoogleInterstitial, &NetworkIdLists::Interstitial); }
std::string AdsID::Google_RewardedIds(engine::Scene& scene) { return google(scene, kTestGoogleRewarded, &NetworkIdLists::RewardedVideo); }

std::string AdsID::Orvane_AppIds(engine::Scene& scene) {
  // IsTesting() is true only when a record exists, so the pointer needs no second check. An empty
  // test identifier is returned as it is; the live one does not replace it.
  if (IsTesting(scene)) return _THIS(scene)->orvaneTestGameId;
  return orvane(scene, &NetworkIdLists::AppIds);
}
// The placement identifiers are the same in test mode and outside it; only the app identifier
// above depends on the switch.
std::string AdsID::Orvane_BannerIds(engine::Scene& scene) { return orvane(scene, &NetworkIdLists::Banner); }
std::string AdsID::Orvane_InterstitialIds(engine::Scene& scene) { return orvane(scene, &NetworkIdLists::Interstitial); }
std::string AdsID::Orvane_RewardedIds(engine::Scene& scene) { return orvane(scene, &NetworkIdLists::RewardedVideo); }

std::string AdsID::Facebook_AppIds(engine::Scene& scene) { return facebook(scene, &NetworkIdLists::AppIds); }
std::string AdsID::Facebook_BannerIds(engine::Scene& scene) { return facebook(scene, &NetworkIdLists::Banner); }
std::string AdsID::Facebook_InterstitialIds(engine::Scene& scene) { return facebook(scene, &NetworkIdLists::Interstitial); }
std::string AdsID::Facebook_RewardedIds(engine::Scene& scene) { return facebook(scene, &NetworkIdLists::RewardedVideo); }

}  // namespace bv
