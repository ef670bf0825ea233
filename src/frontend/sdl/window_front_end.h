#pragma once
// The game in a desktop window. Its start is arranged around the first frame: the scene loads
// on a thread of lower priority while SDL opens the window, the first screen's pictures are
// decoded and fitted to the window there, and the sound device and the built-in service start
// only once the first frame is shown.
#include <memory>

#include "engine/connection.h"
#include "frontend/front_end.h"
#include "frontend/sdl/fit_ahead.h"
#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/window.h"

namespace bv::frontend::sdl {

class WindowFrontEnd : public FrontEnd {
 public:
  // Changes the environment (see session_bus.h): make it before any other thread starts.
  explicit WindowFrontEnd(RendererChoice renderer, bool frame_times = false);

  [[nodiscard]] engine::LogLevel stderr_level() const override { return engine::LogLevel::warning; }
  [[nodiscard]] std::uint64_t default_seed() const override;
  void loading_started(engine::Log& log) override;
  [[nodiscard]] std::function<void()> waker() override { return Waker::function(waker_); }
  [[nodiscard]] std::shared_ptr<engine::Audio> make_audio(const std::filesystem::path& assets, engine::Log& log) override;
  void prepare(engine::Scene& scene) override;
  int run(const GameStart& game) override;

 private:
  void start_after_first_frame(engine::Scene& scene, std::function<void()> start_service);

  RendererChoice renderer_;
  bool frame_times_;
  std::shared_ptr<Waker> waker_ = std::make_shared<Waker>();
  std::shared_ptr<FittedPictures> fitted_;  // the first screen's pictures, software renderer only
  std::shared_ptr<MixerAudio> mixer_;       // made on the loading thread
  std::shared_ptr<platform::FrameGrab> grab_ = std::make_shared<platform::FrameGrab>();  // the share's capture
  engine::Connection after_first_frame_;
};

}  // namespace bv::frontend::sdl
