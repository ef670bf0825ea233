/*
 * Fills the particle bursts of a subtree, each node before its children, adding the new particles
 * to those a burst already holds.
 */
#include "engine/particles.h"

#include <cmath>
#include <numbers>

#include "engine/node.h"

namespace bv::engine {

namespace {

void play_one(ParticleBurst& burst, Random& random) {
  for (int i = 0; i < burst.count; ++i) {
    const float angle = random.range(0, 2 * std::numbers::pi_v<float>);
    // The factor spreads the particles out: a burst speed of 100 gives 50 to 100.
    const float speed = burst.speed * random.range(0.5f, 1.0f);
    Particle p;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.life = burst.life * random.range(0.7f, 1.0f);
    p.spin = random.range(-360, 360);
    burst.particles.push_back(p);
  }
}

}  // namespace

void play_bursts(Node& node, Random& random) {
  if (node.particles) play_one(*node.particles, random);
  for (const auto& child : node.children()) play_bursts(*child, random);
}

}  // namespace bv::engine
