/*
 * Turns the settings into per-kind behaviour for one network, replacing missing values with
 * SimulatedKind's defaults and forcing all of them into range. Later code can thus take chances to
 * be within 0 to 1 and times not to be negative.
 */
#include "ads/simulated/simulated_settings.h"

#include <algorithm>

#include "platform/settings/settings.h"

namespace bv::ads {

namespace {

SimulatedKind read_kind(const platform::Settings& settings, const std::string& at, bool enabled) {
  const SimulatedKind base;
  // A fill of 1.7 becomes 1.0 and a latency of -2 becomes 0.
  SimulatedKind kind{
      .fill = std::clamp(settings.get_double(at + "fill", base.fill), 0.0, 1.0),
      .fails_to_show = std::clamp(settings.get_double(at + "fails_to_show", base.fails_to_show), 0.0, 1.0),
      .load_latency_s = std::max(0.0, settings.get_double(at + "load_latency_s", base.load_latency_s)),
      .close_delay_s = std::max(0.0, settings.get_double(at + "close_delay_s", base.close_delay_s)),
      .length_s = std::max(0.0, settings.get_double(at + "length_s", base.length_s)),
  };
  // Applied after reading, so "ads.enabled" false overrides any configured fill; loads still run
  // their latency and then report no ad.
  if (!enabled) kind.fill = 0;
  return kind;
}

}  // namespace

SimulatedNetworkSettings read_simulated_network(const platform::Settings* settings, const std::string& network) {
  // An empty Settings stands in for a null pointer, so the defaults come from the same path. It
  // must outlive the reference below.
  const platform::Settings none;
  const platform::Settings& from = settings ? *settings : none;
  const bool enabled = from.get_bool("ads.enabled", true);
  const std::string at = "ads.sim." + network + ".";
  return {.banner = read_kind(from, at + "banner.", enabled),
          .interstitial = read_kind(from, at + "interstitial.", enabled),
          .rewarded = read_kind(from, at + "rewarded.", enabled)};
}

}  // namespace bv::ads
