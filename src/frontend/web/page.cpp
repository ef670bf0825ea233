/*
 * Passes each call straight to a JavaScript function on Module.bv. While that object is absent,
 * the reads give 0 and the notifications do nothing, so a canvas size of 0 by 0 can mean that the
 * page has no answer yet.
 */
#include "frontend/web/page.h"

#include <emscripten/emscripten.h>

// The page's side lives in Module.bv (page/brainvale.js); these only read and call it.
EM_JS(int, bv_canvas_width, (), { return Module.bv ? Module.bv.canvasWidth() : 0; });
EM_JS(int, bv_canvas_height, (), { return Module.bv ? Module.bv.canvasHeight() : 0; });
EM_JS(int, bv_take_back_presses, (), { return Module.bv ? Module.bv.takeBackPresses() : 0; });
EM_JS(void, bv_mark_first_frame, (), { if (Module.bv) Module.bv.firstFrame(); });
// JavaScript receives only an address in the program's memory; UTF8ToString builds its own string
// from the bytes there, up to the terminating zero.
EM_JS(void, bv_show_fatal, (const char* message), { if (Module.bv) Module.bv.fatal(UTF8ToString(message)); });
EM_JS(void, bv_note_frame_time, (double ms), { if (Module.bv) Module.bv.frameTime(ms); });

namespace bv::frontend::web {

CanvasSize wanted_canvas_size() { return {bv_canvas_width(), bv_canvas_height()}; }
int take_back_presses() { return bv_take_back_presses(); }
void mark_first_frame() { bv_mark_first_frame(); }
void show_fatal(const std::string& message) { bv_show_fatal(message.c_str()); }
void note_frame_time(double ms) { bv_note_frame_time(ms); }

}  // namespace bv::frontend::web
