#pragma once
// ALSA prints its own diagnostics to standard error while SDL probes for a sound device (a
// dozen lines on a machine without one). The mixer reports the outcome itself, in one line.
namespace bv::frontend::sdl {

void quiet_alsa_diagnostics();

}  // namespace bv::frontend::sdl
