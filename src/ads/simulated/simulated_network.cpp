/*
 * Times loads, draws chances and finds the card for the simulated networks. It holds the nodes by
 * weak reference and locks them at each use, so a vanished node makes a call do nothing or answer
 * null or false. Loads run as routines on the host node, and AdSlot's counter decides which of
 * them may still report.
 */
#include "ads/simulated/simulated_network.h"

#include "engine/node.h"
#include "engine/scene.h"

namespace bv::ads {

namespace {

// The parameters are taken by value because the routine outlives the call that starts it. If load
// 1 is still waiting when load 2 begins, it wakes to find loads at 2 and drops its result.
engine::Routine load_after(double seconds, std::shared_ptr<AdSlot> slot, std::uint64_t load, bool filled,
                           std::function<void(bool)> done) {
  if (seconds > 0) co_await engine::seconds(seconds);
  if (slot->alive && slot->loads == load) done(filled);
}

}  // namespace

SimulatedNetwork::SimulatedNetwork(std::string name, engine::NodeRef host, engine::NodeRef card, engine::NodeRef banner,
                                   SimulatedNetworkSettings settings)
    : name_(std::move(name)), host_(std::move(host)), card_(std::move(card)), banner_(std::move(banner)), settings_(settings) {}

HouseAdCard* SimulatedNetwork::free_card() const {
  auto node = card_.lock();
  HouseAdCard* card = node ? node->get<HouseAdCard>() : nullptr;
  return card && !card->Showing() ? card : nullptr;
}

bool SimulatedNetwork::chance(double probability) const {
  // The ends are settled without a draw, so 0 and 1 hold even without a scene and leave the random
  // sequence where it was.
  if (probability <= 0) return false;
  if (probability >= 1) return true;
  auto host = host_.lock();
  return host && host->scene() && host->scene()->random().range(0.0f, 1.0f) < probability;
}

void SimulatedNetwork::load(const std::shared_ptr<AdSlot>& slot, const SimulatedKind& kind, std::function<void(bool)> done) {
  slot->loaded = false;
  const std::uint64_t load = ++slot->loads;
  auto host = host_.lock();
  // Without a host the slot stays unloaded and done is never called.
  if (!host) return;
  // Whether the load fills is drawn here, when it starts, not when the latency ends.
  host->start(load_after(kind.load_latency_s, slot, load, chance(kind.fill), std::move(done)));
}

void SimulatedNetwork::post(std::function<void()> work) const {
  auto host = host_.lock();
  if (host && host->scene()) host->scene()->frame_queue()->post(std::move(work));
}

}  // namespace bv::ads
