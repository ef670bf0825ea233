#pragma once
// What shows the game: a desktop window, or a headless run driven by a script. The game starts
// in one order (settings, log, data folder, service socket, the loading thread, the built-in
// service, the run); its front end supplies what differs between them. No SDL here.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace bv::frontend {

// What the game hands its front end to run: where things are, and the start-up steps that
// wait for the front end's own moments.
struct GameStart {
  std::filesystem::path assets;  // sprites, fonts, sounds and the scene file
  engine::Log& log;
  std::chrono::steady_clock::time_point started;  // the program's start, for start-up log lines
  // Waits for the loading thread and gives its scene; throws what stopped the load.
  std::function<engine::Scene&()> scene;
  // Whether the loading thread has finished, so that scene() returns (or throws) at once.
  std::function<bool()> scene_ready;
  // Starts the built-in service on a thread of its own; does nothing when there is none or it
  // has started. Until then requests wait in its socket's queue.
  std::function<void()> start_service;
  // Waits until the started service is ready; throws what stopped it. A service that fails
  // later throws out of the frame after it fails.
  std::function<void()> wait_for_service;
};

class FrontEnd {
 public:
  FrontEnd() = default;
  virtual ~FrontEnd() = default;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Log lines at this level and above also go to standard error.
  [[nodiscard]] virtual engine::LogLevel stderr_level() const = 0;
  // The seed of the game's random numbers when the command line gives none.
  [[nodiscard]] virtual std::uint64_t default_seed() const = 0;

  // On the loading thread, in this order, while the main thread goes on to run():
  // first, before anything is made there;
  virtual void loading_started(engine::Log& log) = 0;
  // the function the HTTP client calls from its worker thread when a transfer finishes, to
  // wake the frame loop (may be empty);
  [[nodiscard]] virtual std::function<void()> waker() = 0;
  // the audio back end, for clips below `assets`;
  [[nodiscard]] virtual std::shared_ptr<engine::Audio> make_audio(const std::filesystem::path& assets,
                                                                  engine::Log& log) = 0;
  // last, the loaded scene readied for its first frame.
  virtual void prepare(engine::Scene& scene) = 0;

  // Runs the game (the window until it is closed, a script to its end) and gives the exit
  // status; throws what stops it. It starts the built-in service when that suits it: before
  // its first frame and waiting for it, or once the first frame is shown.
  virtual int run(const GameStart& game) = 0;
};

}  // namespace bv::frontend
