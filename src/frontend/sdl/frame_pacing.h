#pragma once
// How long the window's loop sleeps between frames.
namespace bv::frontend::sdl {

// Longest frame step handed to the scene: a stall (a dragged window, a suspended process)
// must not make every timer jump at once.
inline constexpr double kMaxFrameStep = 0.1;
// Frames while something moves: at most this many per second.
inline constexpr double kFrameInterval = 1.0 / 60.0;
// A still screen still looks at the world this often (routines, transfers without a waker).
inline constexpr int kIdleWaitCapMs = 250;

// The real time since the last frame as the step of the scene's clock. The loop's own sleep
// (`slept`, planned before the frame) is time that passed on purpose and counts in full; only a
// stall beyond it is cut to kMaxFrameStep.
[[nodiscard]] double frame_step(double elapsed, double slept = 0);

// How long to wait for an event before the next frame, in milliseconds. A busy scene (moving,
// or changed in the last frame) waits out the rest of its frame interval; a still scene waits
// until its next routine wakes (`next_wake` in scene time, negative when none), at most `cap_ms`.
[[nodiscard]] int wait_before_next_frame(bool busy, double spent_in_frame, double now, double next_wake,
                                         int cap_ms = kIdleWaitCapMs);

}  // namespace bv::frontend::sdl
