#include "frontend/sdl/alsa_quiet.h"

namespace bv::frontend::sdl {

// A page's sound is the browser's Web Audio: there is no ALSA to quiet.
void quiet_alsa_diagnostics() {}

}  // namespace bv::frontend::sdl
