/*
 * Replaces the ALSA library's error handler with one that drops each message it gets.
 */
#include "frontend/sdl/alsa_quiet.h"

#include <alsa/asoundlib.h>

namespace bv::frontend::sdl {

namespace {

void ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quiet_alsa_diagnostics() { snd_lib_error_set_handler(&ignore); }

}  // namespace bv::frontend::sdl
