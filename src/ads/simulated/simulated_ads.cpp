/*
 * Builds the two simulated networks and registers each with the scene's services only where
 * nothing is registered for its interface yet. Both get the same host node, card and banner, so
 * they share one card, while each reads its own section of the settings. Settings may be absent;
 * the built-in defaults and an empty placement list then apply.
 */
#include "ads/simulated/simulated_ads.h"

#include "ads/ads_id.h"
#include "ads/simulated/simulated_google_ads.h"
#include "ads/simulated/simulated_orvane_ads.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/settings/settings.h"

namespace bv::ads {

namespace {

// Takes just the first id of each list: if rewarded_video lists "a" and "b", only "a" is loaded.
// on_create picks the rewarded id the same way, and the two must agree or that placement would
// play as an interstitial.
std::vector<std::string> orvane_placements(const platform::Settings* settings) {
  if (settings == nullptr) return {};
  std::vector<std::string> all;
  for (const char* kind : {"interstitial", "rewarded_video"}) {
    const auto list = settings->get_string_list(std::string("ads.orvane.") + kind);
    if (!list.empty()) all.push_back(list.front());
  }
  return all;
}

}  // namespace

void SimulatedAds::on_create() {
  auto& services = scene().services();
  const auto* settings = services.get<platform::Settings>();
  const engine::NodeRef host = node().weak_from_this();
  if (!services.get<platform::google_ads::MobileAds>()) {
    SimulatedNetwork google("Google", host, card, banner, read_simulated_network(settings, "google"));
    services.put<platform::google_ads::MobileAds>(std::make_shared<SimulatedGoogleAds>(std::move(google)));
  }
  if (!services.get<platform::orvane_ads::Ads>()) {
    SimulatedNetwork orvane("Orvane", host, card, banner, read_simulated_network(settings, "orvane"));
    const auto rewarded = settings ? settings->get_string_list("ads.orvane.rewarded_video") : std::vector<std::string>{};
    services.put<platform::orvane_ads::Ads>(std::make_shared<SimulatedOrvaneAds>(
        std::move(orvane), orvane_placements(settings), rewarded.empty() ? std::string() : rewarded.front()));
  }
  scene().log().info("Ads : simulated networks with house ads");
}

}  // namespace bv::ads
