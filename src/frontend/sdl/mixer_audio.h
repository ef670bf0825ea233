#pragma once
// Sound through SDL's own audio, mixed by us (the game plays a few WAV clips; a mixing library
// and its synthesiser and codecs cost dozens of shared libraries at every start). Clips are
// WAV files below a resource folder: "sounds/button_click" is <root>/sounds/button_click.wav.
// Each player has a voice of its own, so a play cuts off only that player's previous sound;
// mute silences the voice and leaves it playing.
//
// Without an audio device (a CI machine, a virtual display) the first load or player logs one
// warning and everything works the same, silently: a silent player plays from play() until
// stop(), as clips without sound have no length.
#include <filesystem>
#include <memory>

#include "engine/audio.h"
#include "engine/log.h"

namespace bv::frontend::sdl {

// Opens the default sound device on first use. `log` must outlive it.
[[nodiscard]] std::unique_ptr<engine::Audio> make_mixer_audio(std::filesystem::path root, engine::Log& log);

// The same clip lookup and player behaviour with no sound at all.
[[nodiscard]] std::unique_ptr<engine::Audio> make_silent_audio(std::filesystem::path root, engine::Log& log);

}  // namespace bv::frontend::sdl
