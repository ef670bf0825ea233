#pragma once
// On X11, a protocol error (a request about a window that was just destroyed, say, raced by
// SDL's second display connection at close) ends the process through Xlib's default handler.
// The window front end logs such errors and carries on instead.
namespace bv::frontend::sdl {

// Installs the handler (process-wide; unused when the video driver is not x11).
void tolerate_x11_errors();

}  // namespace bv::frontend::sdl
