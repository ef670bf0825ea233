#pragma once
// SDL connects to the desktop's session bus when it starts. Where no bus is announced (a
// virtual display, a kiosk), the bus library forks to launch one, which costs the window a
// few milliseconds and stalls the loading threads on copy-on-write faults meanwhile. A game
// has no reason to start a bus of its own.
namespace bv::frontend::sdl {

// Tells the bus library not to launch a bus when none is announced. Changes the environment:
// call before any other thread starts.
void never_launch_session_bus();

}  // namespace bv::frontend::sdl
