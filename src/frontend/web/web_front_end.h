#pragma once
// The game in a web page: one frame per browser frame (the page's requestAnimationFrame, never
// a blocking loop), the scene taken once the loading thread has made it, the canvas kept the
// size of the screen, touch and mouse through SDL, Escape and the page's history as the back
// key. The first frame's pictures are decoded before the scene is handed over; the sound
// device, the built-in service and the other screens' pictures (frontend/web/decode_ahead.h)
// start once the first frame is shown.
#include <memory>

#include "frontend/front_end.h"
#include "frontend/sdl/mixer_audio.h"
#include "platform/share/screen_capture.h"

namespace bv::frontend::web {

class WebFrontEnd : public FrontEnd {
 public:
  explicit WebFrontEnd(bool frame_times = false);
  ~WebFrontEnd() override;

  [[nodiscard]] engine::LogLevel stderr_level() const override { return engine::LogLevel::info; }
  [[nodiscard]] std::uint64_t default_seed() const override;
  void loading_started(engine::Log&) override {}
  // None: the page runs a frame every browser frame and takes answers there.
  [[nodiscard]] std::function<void()> waker() override { return {}; }
  [[nodiscard]] std::shared_ptr<engine::Audio> make_audio(const std::filesystem::path& assets, engine::Log& log) override;
  void prepare(engine::Scene& scene) override;
  // Opens the canvas and hands the frames to the browser; returns 0 at once, while the game
  // goes on in the browser's frames (its owner must stay alive for the page's lifetime).
  int run(const GameStart& game) override;

 private:
  struct Running;
  static void frame(void* self);

  bool frame_times_;
  std::shared_ptr<sdl::MixerAudio> mixer_;  // made on the loading thread
  std::shared_ptr<platform::FrameGrab> grab_ = std::make_shared<platform::FrameGrab>();
  std::unique_ptr<Running> running_;
};

}  // namespace bv::frontend::web
