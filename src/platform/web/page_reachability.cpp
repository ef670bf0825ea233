/*
 * Answers reachability by calling into JavaScript on each query, with nothing cached on the C++
 * side.
 */
#include "platform/web/page_reachability.h"

#include <emscripten/emscripten.h>

// Without Module.bv the browser's own flag is used.
EM_JS(int, bv_online, (), { return Module.bv ? Module.bv.online() : navigator.onLine; });

namespace bv::platform {
namespace {

class PageReachability final : public Reachability {
 public:
  bool reachable() override { return bv_online() != 0; }
};

}  // namespace

std::unique_ptr<Reachability> make_page_reachability() { return std::make_unique<PageReachability>(); }

}  // namespace bv::platform
