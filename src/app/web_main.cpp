// The game's entry point in a web page. The page (frontend/web/page/brainvale.js) has mounted
// the persistent folder before this runs; main() starts the game and returns, and the game
// goes on in the browser's frames.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/game.h"
#include "app/web_platform.h"
#include "frontend/web/page.h"
#include "frontend/web/web_front_end.h"

extern char** environ;

// The page's folder, and what its address asks for: "service" (a real game service's
// address, resolved against the page) and "frames" (log each frame's time).
EM_JS(char*, bv_page_text, (const char* what), { return stringToNewUTF8(Module.bv.pageText(UTF8ToString(what))); });

namespace {

std::string page_text(const char* what) {
  std::unique_ptr<char, decltype(&std::free)> text(bv_page_text(what), &std::free);
  return text ? std::string(text.get()) : std::string();
}

// A file the page's host may put beside it (web-settings.json) with settings of its own, such
// as a game service's address; the page copies it here when there is one.
constexpr const char* kHostSettings = "/app/web-settings.json";

}  // namespace

int main() {
  bv::app::AppOptions options;
  options.data_dir = "/data";
  if (std::filesystem::exists(kHostSettings)) options.settings_file = kHostSettings;
  if (const std::string service = page_text("service"); !service.empty()) options.service = service;
  options.frame_times = page_text("frames") == "1";
  try {
    // Lives as long as the page: the browser's frames run it after main() has returned.
    static std::unique_ptr<bv::app::Game> game;
    game = std::make_unique<bv::app::Game>(options, environ, std::make_unique<bv::frontend::web::WebFrontEnd>(options.frame_times),
                                           bv::app::make_web_platform(page_text("base")));
    return game->run();
  } catch (const std::exception& e) {
    std::cerr << "brainvale: " << e.what() << '\n';
    bv::frontend::web::show_fatal(e.what());
    return 1;
  }
}
