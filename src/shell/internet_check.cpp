#include "shell/internet_check.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/net/reachability.h"

namespace bv {

void InternetCheck::bind(engine::Fields& fields) { fields.ref("internetImg", internetImg); }

void InternetCheck::on_create() { waitTime = 1.0f; }

// Strictly greater: a frame that brings the timer to exactly the wait does not check yet.
void InternetCheck::on_after_frame() {
  timer += static_cast<float>(scene().clock().delta());
  if (!(timer > waitTime)) return;
  auto* reachability = scene().services().get<platform::Reachability>();
  if (reachability != nullptr) {
    const bool reachable = reachability->reachable();
    if (reachable != isInternet(scene())) scene().log().info(std::string("InternetCheck : ") + (reachable ? "online" : "offline"));
    internetImg->set_active(!reachable);
    KeepInternet(scene(), reachable);
  }
  timer = 0;
}

}  // namespace bv
