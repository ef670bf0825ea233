#pragma once
// Sound through SDL2_mixer. Clips are files below a resource folder: "sounds/button_click" is
// <root>/sounds/button_click.wav (or .ogg). Each player has a mixer channel of its own, so a
// play cuts off only that player's previous sound; mute sets the channel's volume to 0 and
// leaves it playing.
//
// Without an audio device (a CI machine, a virtual display) the first load or player logs one
// warning and everything works the same, silently: a silent player plays from play() until
// stop(), as clips without sound have no length.
#include <filesystem>
#include <memory>

#include "engine/audio.h"
#include "engine/log.h"

namespace bv::frontend::sdl {

// One per process: SDL_mixer's channels are shared by the whole process. `log` must outlive it.
[[nodiscard]] std::unique_ptr<engine::Audio> make_mixer_audio(std::filesystem::path root, engine::Log& log);

// The same clip lookup and player behaviour with no sound at all.
[[nodiscard]] std::unique_ptr<engine::Audio> make_silent_audio(std::filesystem::path root, engine::Log& log);

}  // namespace bv::frontend::sdl
