#pragma once
// The open sound device and its voices: SDL's own audio, mixed in its callback. Each voice plays
// one clip at a time; clips are decoded once into the device's format (16-bit stereo).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/sdl/sdl_handles.h"

namespace bv::frontend::sdl {

struct Samples {
  std::vector<std::int16_t> frames;  // interleaved left, right
};

class AudioDevice {
 public:
  struct Voice;

  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  [[nodiscard]] bool open() const { return id_ != 0; }
  [[nodiscard]] const std::string& error() const { return error_; }

  // A WAV file in the device's format, or null with `error` set.
  std::shared_ptr<const Samples> load_wav(const std::filesystem::path& file, std::string& error) const;

  Voice* take_voice();
  void give_back(Voice* voice);
  // Starts `clip` from its beginning on the voice, cutting off what it played.
  void play(Voice* voice, std::shared_ptr<const Samples> clip, bool loop);
  void stop(Voice* voice);
  void set_volume(Voice* voice, bool silent);
  [[nodiscard]] bool playing(const Voice* voice) const;

 private:
  static void mix(void* self, Uint8* stream, int bytes);
  void mix_into(std::int16_t* out, std::size_t samples);

  SubsystemHold audio_;
  SDL_AudioDeviceID id_ = 0;
  SDL_AudioSpec spec_{};
  std::string error_;
  std::vector<std::unique_ptr<Voice>> voices_;
};

}  // namespace bv::frontend::sdl
