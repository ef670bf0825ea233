// The screenshot share in a real window, on the still screen of window_screen.h: a second after
// the first frame the game's share runs (without a share card, so the screen stays as it was),
// and the program prints "shared <file>" once the picture is written. It stays open until
// closed, so the window can be captured from the X server and compared with the file:
//   window_share OUT_DIR [software|accelerated]
#include <iostream>

#include "bench/window_screen.h"
#include "engine/controller.h"
#include "engine/routine.h"
#include "frontend/sdl/window.h"
#include "platform/files/data_folders.h"
#include "platform/files/sprite_files.h"
#include "platform/settings/settings.h"
#include "platform/share/share_sheet.h"
#include "shell/director.h"

using namespace bv;

namespace {

class PrintingSheet : public platform::ShareSheet {
 public:
  void share(const platform::ShareRequest& request) override {
    std::cout << "shared " << request.attachment.string() << std::endl;
  }
};

class ShareSoon : public engine::Controller {
 public:
  void on_first_frame() override { node().start(share_soon(scene())); }

 private:
  static engine::Routine share_soon(engine::Scene& scene) {
    co_await engine::seconds(1.0);
    Director::Share(scene);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: window_share OUT_DIR [software|accelerated]\n";
    return 2;
  }
  frontend::sdl::WindowOptions options;
  if (argc > 2) {
    const auto choice = frontend::sdl::parse_renderer_choice(argv[2]);
    if (!choice) return 2;
    options.renderer = *choice;
  }
  engine::Log log;
  engine::Scene scene(log, platform::sprite_files(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "sprites", log));
  bench::build_still_screen(scene);
  options.grab = std::make_shared<platform::FrameGrab>();
  options.waker = std::make_shared<frontend::sdl::Waker>();
  scene.frame_queue()->set_waker(frontend::sdl::Waker::function(options.waker));
  auto& services = scene.services();
  services.put<platform::ScreenCapture>(options.grab);
  services.put<platform::Settings>(std::make_shared<platform::Settings>());
  services.put<platform::DataFolders>(std::make_shared<platform::DataFolders>(platform::DataFolders{argv[1], argv[1]}));
  services.put<platform::ShareSheet>(std::make_shared<PrintingSheet>());
  auto managers = engine::Node::make("Managers");
  auto director = std::make_unique<Director>();
  director->gameView = scene.root().shared_from_this();  // the whole view: no banner moves it
  managers->add_controller(std::move(director));
  managers->add_controller(std::make_unique<ShareSoon>());
  scene.root().add(managers);
  return frontend::sdl::run_window(scene, options, log);
}
