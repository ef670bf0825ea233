/*
 * Runs a script against the loaded scene and turns its result into an exit status. The grab made
 * with the front end links two steps: prepare() offers it to the scene as the screen capture, and
 * run() gives the same one to the capture slot that fills it. The runner steps the frames, and the
 * script driver issues them.
 */
#include "frontend/headless/headless_front_end.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "engine/prefs.h"
#include "frontend/headless/capture_slot.h"
#include "frontend/headless/recording_audio.h"

namespace bv::frontend::headless {
namespace {

long ms_since(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// The flag is shared because the function's own captures are const; it lets the line be logged on
// the first frame only.
engine::Connection log_first_frame(engine::Scene& scene, const GameStart& game) {
  auto first = std::make_shared<bool>(true);
  return scene.before_frame.attach([first, &log = game.log, started = game.started] {
    if (!*first) return;
    *first = false;
    log.info("Headless first frame : " + std::to_string(ms_since(started)) + " ms");
  });
}

ScriptResult run_script(ScriptDriver& driver, const std::string& source) {
  if (source == "-") return driver.run(std::cin);
  std::ifstream in(source);
  if (!in) throw std::runtime_error("cannot read the script " + source);
  return driver.run(in);
}

}  // namespace

void HeadlessFrontEnd::prepare(engine::Scene& scene) { scene.services().put<platform::ScreenCapture>(grab_); }

std::shared_ptr<engine::Audio> HeadlessFrontEnd::make_audio(const std::filesystem::path& assets, engine::Log&) {
  return std::make_shared<RecordingAudio>(assets);
}

int HeadlessFrontEnd::run(const GameStart& game) {
  // There is no window to open meanwhile: the service starts beside the scene.
  game.start_service();
  engine::Scene& scene = game.scene();
  // Comes before the runner is made, since the runner's clock starts in its constructor: in
  // realtime the wait would otherwise count as part of the first frame.
  game.wait_for_service();
  HeadlessRunner runner(scene, options_.runner);
  const engine::Connection first_frame = log_first_frame(scene, game);
  const ShotFunction shot = options_.shot ? options_.shot(scene, game.assets, game.log) : ShotFunction{};
  const CaptureSlot capture(scene, grab_, options_.frame ? options_.frame(scene, game.assets, game.log) : FrameDrawer{});
  ScriptDriver driver(runner, std::cout, scene.services().get<engine::Prefs>(), shot);
  if (options_.labels) driver.set_label_check(options_.labels(scene, game.assets, game.log));
  const ScriptResult result = run_script(driver, options_.script);
  if (result.ok) return 0;
  std::cerr << result.describe(options_.script == "-" ? "stdin" : options_.script) << '\n';
  return 1;
}

}  // namespace bv::frontend::headless
