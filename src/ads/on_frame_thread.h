#pragma once
// Wraps an adapter's handler of an SDK event so that it runs on the frame thread (the SDK may
// raise the event on a thread of its own) and not at all once the adapter is gone.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/scene.h"

namespace bv::ads {

template <class Adapter, class... Args>
std::function<void(Args...)> on_frame_thread(engine::Scene& scene, const std::shared_ptr<Adapter>& adapter,
                                              void (Adapter::*handler)(Args...)) {
  return [queue = scene.frame_queue(), weak = std::weak_ptr<Adapter>(adapter), handler](Args... args) {
    queue->post([weak, handler, copies = std::make_tuple(std::decay_t<Args>(args)...)]() {
      if (auto self = weak.lock()) std::apply([&](const auto&... a) { ((*self).*handler)(a...); }, copies);
    });
  };
}

}  // namespace bv::ads
