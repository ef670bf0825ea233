/*
 * Finds the scene's Session, or makes one and stores it in the scene on first use.
 */
#include "session/session.h"

#include <memory>

#include "engine/scene.h"

namespace bv {

Session& session(engine::Scene& scene) {
  auto& services = scene.services();
  if (auto* held = services.get<Session>()) return *held;
  auto made = std::make_shared<Session>();
  services.put<Session>(made);
  return *made;
}

}  // namespace bv
