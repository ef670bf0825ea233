#pragma once
// The desktop's toasts, drawn by the game itself: a message pill near the bottom of the view,
// over everything else, for the length of a short toast. One at a time; a newer one replaces
// the text and starts the time again. Every toast is also logged ("Toast : " + text), which is
// how a headless run sees it besides the node.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "platform/toast/toasts.h"

namespace bv::platform {

class SceneToasts : public Toasts {
 public:
  // How long a short toast stays, in seconds of the scene's clock.
  static constexpr double kShortToast = 2.0;

  // `path` names the pill node; its child "text" is the label. The node is looked up when a
  // toast comes, so the toasts may be made before the scene is loaded.
  SceneToasts(engine::Scene& scene, std::string path) : scene_(scene), path_(std::move(path)) {}

  void show(const std::string& text) override;

 private:
  engine::Scene& scene_;
  std::string path_;
  std::shared_ptr<std::uint64_t> latest_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace bv::platform
