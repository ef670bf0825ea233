#include "frontend/sdl/x11_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace bv::frontend::sdl {

namespace {

int log_and_continue(Display*, XErrorEvent* e) {
  std::fprintf(stderr, "Window : X error %d on request %d ignored\n", static_cast<int>(e->error_code),
               static_cast<int>(e->request_code));
  return 0;
}

}  // namespace

// Before SDL's video starts: SDL chains to the handler it finds and puts it back when video
// quits, which is when errors raised on its second connection arrive.
void tolerate_x11_errors() { XSetErrorHandler(&log_and_continue); }

}  // namespace bv::frontend::sdl
