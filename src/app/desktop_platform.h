#pragma once
// The desktop's platform: the built-in service as a module serving a loopback socket, libcurl
// for HTTP, toasts drawn in the scene, the share as files, the desktop's address opener and
// reachability from the network interfaces.
#include <memory>

#include "app/game_platform.h"

namespace bv::app {

[[nodiscard]] std::unique_ptr<GamePlatform> make_desktop_platform();

}  // namespace bv::app
