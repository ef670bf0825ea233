#pragma once
// The game without a window, driven by a script: the scene runs on the headless runner, sound
// is recorded, and the built-in service starts beside the scene and is waited for before the
// first frame, so that scripts see a ready service.
#include <filesystem>
#include <functional>
#include <string>

#include "frontend/front_end.h"
#include "frontend/headless/capture_slot.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/headless/script_driver.h"
#include "platform/share/screen_capture.h"

namespace bv::frontend::headless {

// Makes the `shot` command's function for the scene being run. It comes from the owner: this
// library draws nothing itself.
using ShotMaker = std::function<ShotFunction(engine::Scene& scene, const std::filesystem::path& assets, engine::Log& log)>;
using LabelCheckMaker = std::function<LabelCheck(engine::Scene& scene, const std::filesystem::path& assets, engine::Log& log)>;
// Makes the share's frame drawer (capture_slot.h); from the owner too.
using FrameDrawerMaker = std::function<FrameDrawer(engine::Scene& scene, const std::filesystem::path& assets, engine::Log& log)>;

struct HeadlessOptions {
  RunnerOptions runner;
  std::string script = "-";  // a file, or "-" for standard input
  ShotMaker shot;            // optional: without it `shot` fails
  FrameDrawerMaker frame;    // optional: without it the share captures nothing
  LabelCheckMaker labels;    // optional: without it `expect-labels-fit` fails
};

class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(HeadlessOptions options) : options_(std::move(options)) {}

  // Standard output and error are the script's.
  [[nodiscard]] engine::LogLevel stderr_level() const override { return engine::LogLevel::warning; }
  // Runs repeat themselves.
  [[nodiscard]] std::uint64_t default_seed() const override { return 1; }
  void loading_started(engine::Log&) override {}
  [[nodiscard]] std::function<void()> waker() override { return {}; }
  [[nodiscard]] std::shared_ptr<engine::Audio> make_audio(const std::filesystem::path& assets, engine::Log& log) override;
  // Gives the scene the screen capture, which draws the frame asked for in memory.
  void prepare(engine::Scene& scene) override;
  // Runs the script: 0 when it ends well, 1 after printing the failing line to standard error.
  int run(const GameStart& game) override;

 private:
  HeadlessOptions options_;
  std::shared_ptr<platform::FrameGrab> grab_ = std::make_shared<platform::FrameGrab>();
};

}  // namespace bv::frontend::headless
