#pragma once
// Sound through SDL's own audio, mixed by us (the game plays a few WAV clips; a mixing library
// and its synthesiser and codecs cost dozens of shared libraries at every start). Clips are
// WAV files below a resource folder: "sounds/button_click" is <root>/sounds/button_click.wav.
// Each player has a voice of its own, so a play cuts off only that player's previous sound;
// mute silences the voice and leaves it playing.
//
// Clips load and players work at once; the sound device opens later, on open_device(), so that
// looking for it does not hold up the first frame. Players sound from then on (a looping clip
// started before is heard from its start). Without an audio device (a CI machine, a virtual
// display) open_device() logs one warning and everything works the same, silently: a player
// plays from play() until stop(), as nothing moves a clip on.
#include <filesystem>
#include <memory>

#include "engine/audio.h"
#include "engine/log.h"

namespace bv::frontend::sdl {

class MixerAudio : public engine::Audio {
 public:
  // Opens the default sound device. Once, on the thread that runs SDL's video.
  virtual void open_device() = 0;
};

// `log` must outlive it.
[[nodiscard]] std::unique_ptr<MixerAudio> make_mixer_audio(std::filesystem::path root, engine::Log& log);

// The same clip lookup and player behaviour with no sound at all.
[[nodiscard]] std::unique_ptr<MixerAudio> make_silent_audio(std::filesystem::path root, engine::Log& log);

}  // namespace bv::frontend::sdl
