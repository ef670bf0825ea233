#pragma once
// The HTTP client of a web page: the browser's own transfers (emscripten_fetch), so cookies,
// TLS and the page's cache are the browser's. Results arrive on the page's main thread and
// wait there for poll(), which is where the game takes them, as with the desktop's client.
#include <memory>

#include "platform/http/http_client.h"
#include "platform/http/http_settings.h"

namespace bv::platform {

// Used on the page's main thread (it may be made on another). A body over the settings' cap
// fails the transfer; the whole transfer is limited by total_timeout_s.
std::unique_ptr<HttpClient> make_fetch_http_client(HttpSettings settings);

}  // namespace bv::platform
