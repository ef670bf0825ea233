#pragma once
// Opening an address from a web page: window.open in a new tab, with no way back to the game's
// page from it. The address opener (platform/device/url_opener.h) checks it first, by the same
// http and https rules as on the desktop.
#include "platform/device/url_opener.h"

namespace bv::platform {

// A launcher for UrlOpener: opens the last argument (the address). Main thread only.
[[nodiscard]] Launcher window_open_launcher();

}  // namespace bv::platform
