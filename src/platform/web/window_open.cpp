#include "platform/web/window_open.h"

#include <emscripten/emscripten.h>

// With "noopener" the browser gives no window back, so a blocked pop-up cannot be told apart.
EM_JS(void, bv_window_open, (const char* address), {
  window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});

namespace bv::platform {

Launcher window_open_launcher() {
  return [](const std::vector<std::string>& argv) -> std::string {
    if (argv.empty()) return "no address";
    bv_window_open(argv.back().c_str());
    return {};
  };
}

}  // namespace bv::platform
