#pragma once
// A web page's platform: the built-in service embedded in the page (asked in-process, its
// storage in the page's persistent folder, its pictures served from the page's own folder),
// the browser's transfers, toasts drawn in the scene, the browser's share sheet or a download,
// window.open and navigator.onLine.
#include <memory>
#include <string>

#include "app/game_platform.h"

namespace bv::app {

// `page_base` is the address of the page's folder ("https://host/play/"): the embedded
// service's address is below it, and the pictures are files in it.
[[nodiscard]] std::unique_ptr<GamePlatform> make_web_platform(std::string page_base);

}  // namespace bv::app
