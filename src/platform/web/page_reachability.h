#pragma once
// Network reachability in a web page: the browser's navigator.onLine, kept by the page from
// its online and offline events.
#include <memory>

#include "platform/net/reachability.h"

namespace bv::platform {

// Call on the page's main thread.
[[nodiscard]] std::unique_ptr<Reachability> make_page_reachability();

}  // namespace bv::platform
