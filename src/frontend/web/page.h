#pragma once
// What the game's page tells the game and is told by it, beside SDL: the canvas's size on the
// screen, the back presses of the page's history, the first frame's moment and a fatal error.
// The page's side is page/brainvale.js.
#include <string>

namespace bv::frontend::web {

struct CanvasSize {
  int width = 0, height = 0;  // CSS pixels: the screen's width and height the canvas fills
  bool operator==(const CanvasSize&) const = default;
};

// The size the page's canvas is to have now (the visual viewport).
[[nodiscard]] CanvasSize wanted_canvas_size();
// Back presses (the history's back, a phone's back gesture) since the last call.
[[nodiscard]] int take_back_presses();
// Tells the page the first frame is on screen (for its own timing and the tests).
void mark_first_frame();
// Shows why the game stopped over the canvas.
void show_fatal(const std::string& message);
// The time of one frame, in milliseconds, for the page's own frame-time list.
void note_frame_time(double ms);

}  // namespace bv::frontend::web
