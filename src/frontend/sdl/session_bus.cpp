#include "frontend/sdl/session_bus.h"

#include <cstdlib>

namespace bv::frontend::sdl {

void never_launch_session_bus() {
  // "disabled:" is the bus library's address that connects to nothing.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace bv::frontend::sdl
