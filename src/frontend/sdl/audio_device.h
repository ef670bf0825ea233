#pragma once
// The sound device and its voices: SDL's own audio, mixed in its callback. Each voice plays
// one clip at a time; clips are decoded once into the mixer's format (16-bit stereo, 44.1 kHz;
// SDL converts to the real device). Voices and clips work before the device is started, so
// that the scene can set up its players while the window opens; until then they are silent.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "frontend/sdl/sdl_handles.h"

namespace bv::frontend::sdl {

struct Samples {
  std::vector<std::int16_t> frames;  // interleaved left, right
};

// A clip as voices play it. Its samples come once decoded, which may be after a voice started
// it: the voice then sounds from the clip's start when they arrive.
struct Clip {
  std::filesystem::path file;
  mutable std::shared_ptr<const Samples> samples;  // under the device's lock; null until decoded
};

class AudioDevice {
 public:
  struct Voice;

  AudioDevice();  // the mixer alone: silent until start()
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens SDL's default sound device and mixes into it from now on; false, with error() set,
  // when there is none. Once only, on the thread that runs SDL's video.
  bool start();
  [[nodiscard]] bool open() const { return id_ != 0; }
  [[nodiscard]] const std::string& error() const { return error_; }

  // A WAV file in the mixer's format, or null with `error` set. Needs no device.
  static std::shared_ptr<const Samples> load_wav(const std::filesystem::path& file, std::string& error);

  Voice* take_voice();
  void give_back(Voice* voice);
  // Gives a clip its decoded samples.
  void fill(const Clip& clip, std::shared_ptr<const Samples> samples);
  // Starts `clip` from its beginning on the voice, cutting off what it played.
  void play(Voice* voice, std::shared_ptr<const Clip> clip, bool loop);
  void stop(Voice* voice);
  void set_volume(Voice* voice, bool silent);
  [[nodiscard]] bool playing(const Voice* voice) const;

 private:
  static void mix(void* self, Uint8* stream, int bytes);
  void mix_into(std::int16_t* out, std::size_t samples);

  std::optional<SubsystemHold> audio_;
  SDL_AudioDeviceID id_ = 0;
  SDL_AudioSpec spec_{};
  std::string error_;
  mutable std::mutex mutex_;  // voices, shared with the mixing callback
  std::vector<std::unique_ptr<Voice>> voices_;
};

}  // namespace bv::frontend::sdl
