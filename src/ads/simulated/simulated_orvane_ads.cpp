/*
 * Runs each placement through a cycle of load, ready, show and finish, where finish starts the
 * next load. Placements get their slots at their first load, which initialize starts, so a show
 * before that reports an error. Listeners are held weakly and told of every outcome through
 * notify, which posts to the next frame. The slots' alive flag ties callbacks held by the card or
 * by a pending load to this object's lifetime.
 */
#include "ads/simulated/simulated_orvane_ads.h"

namespace bv::ads {

namespace orvane = platform::orvane_ads;

SimulatedOrvaneAds::SimulatedOrvaneAds(SimulatedNetwork network, std::vector<std::string> placements,
                                       std::string rewarded_placement)
    : network_(std::make_shared<SimulatedNetwork>(std::move(network))),
      placements_(std::move(placements)),
      rewarded_placement_(std::move(rewarded_placement)),
      listeners_(std::make_shared<std::vector<std::weak_ptr<orvane::Listener>>>()) {}

SimulatedOrvaneAds::~SimulatedOrvaneAds() {
  // The card and pending loads may still hold callbacks that capture this. They check alive before
  // using it, so every slot must be marked here.
  for (auto& [id, slot] : slots_) slot->alive = false;
}

void SimulatedOrvaneAds::add_listener(std::weak_ptr<orvane::Listener> listener) { listeners_->push_back(std::move(listener)); }

void SimulatedOrvaneAds::initialize(const std::string&, bool) {
  initialized_ = true;
  for (const auto& id : placements_)
    if (!id.empty()) load(id);
}

const SimulatedKind& SimulatedOrvaneAds::kind_of(const std::string& placement_id) const {
  return placement_id == rewarded_placement_ ? network_->settings().rewarded : network_->settings().interstitial;
}

// Callbacks go out on the frame thread, never inside the call that caused them.
void SimulatedOrvaneAds::notify(Notify call) {
  network_->post([listeners = listeners_, call = std::move(call)] {
    // Iterates over a copy, since a listener may add another during its callback and growing the
    // vector would invalidate the loop. The lambda holds the list itself, not this, so a posted
    // notice still goes out after the network is destroyed. Expired listeners are skipped.
    const auto snapshot = *listeners;
    for (const auto& weak : snapshot)
      if (auto listener = weak.lock()) call(*listener);
  });
}

void SimulatedOrvaneAds::load(const std::string& placement_id) {
  auto& slot = slots_[placement_id];
  if (!slot) slot = std::make_shared<AdSlot>();
  // Using this is sound because the network runs the callback only while the slot is alive. A load
  // without a fill is reported but not retried here.
  network_->load(slot, kind_of(placement_id), [this, slot, placement_id](bool filled) {
    if (!filled) {
      notify([](orvane::Listener& l) { l.OnOrvaneAdsDidError("No fill"); });
      return;
    }
    slot->loaded = true;
    notify([placement_id](orvane::Listener& l) { l.OnOrvaneAdsReady(placement_id); });
  });
}

bool SimulatedOrvaneAds::is_ready(const std::string& placement_id) const {
  // Uses find so that asking about an unknown placement adds no empty slot to the map. A loaded ad
  // also counts as not ready while the card is busy.
  const auto it = slots_.find(placement_id);
  return it != slots_.end() && it->second->loaded && network_->free_card() != nullptr;
}

void SimulatedOrvaneAds::show(const std::string& placement_id) {
  HouseAdCard* card = network_->free_card();
  if (!is_ready(placement_id) || card == nullptr) {
    notify([placement_id](orvane::Listener& l) { l.OnOrvaneAdsDidError("Placement " + placement_id + " is not ready"); });
    return;
  }
  const auto slot = slots_[placement_id];
  // The ad is used up before the failure draw, so a failed show costs it too. Listeners then get
  // the error, followed by a finish with Failed, and the placement loads again.
  slot->loaded = false;
  const SimulatedKind& kind = kind_of(placement_id);
  if (network_->chance(kind.fails_to_show)) {
    notify([](orvane::Listener& l) { l.OnOrvaneAdsDidError("The ad could not be shown"); });
    finish(placement_id, orvane::ShowResult::Failed);
    return;
  }
  const bool rewarded = placement_id == rewarded_placement_;
  HouseAdPlan plan;
  plan.network = network_->name();
  plan.rewarded = rewarded;
  plan.skippable = true;
  // A rewarded card can be closed only after its countdown, which is why on_closed can report
  // Finished. Leaving early goes through skip and reports Skipped.
  plan.close_after_reward = rewarded;
  plan.close_delay_s = kind.close_delay_s;
  plan.length_s = kind.length_s;
  // The slot says whether this network still exists when the player closes the card.
  plan.on_closed = [this, slot, placement_id] {
    if (slot->alive) finish(placement_id, orvane::ShowResult::Finished);
  };
  plan.on_skipped = [this, slot, placement_id] {
    if (slot->alive) finish(placement_id, orvane::ShowResult::Skipped);
  };
  card->Show(std::move(plan));
  notify([placement_id](orvane::Listener& l) { l.OnOrvaneAdsDidStart(placement_id); });
}

// A placement that has been shown loads its next ad.
void SimulatedOrvaneAds::finish(const std::string& placement_id, orvane::ShowResult result) {
  notify([placement_id, result](orvane::Listener& l) { l.OnOrvaneAdsDidFinish(placement_id, result); });
  load(placement_id);
}

}  // namespace bv::ads
