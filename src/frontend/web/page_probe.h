#pragma once
// What the page's automation (the browser tests and benchmarks, tests/web) may ask the running
// game from JavaScript, as the headless script asks it: whether a node is shown, a label's
// text, a preference, and where on the page to touch a node or a button by its text. It only
// reads; the touches themselves are the browser's.
#include <SDL.h>

#include "engine/scene.h"

namespace bv::frontend::web {

// The scene and renderer being shown (null: none yet). Main thread only.
void set_probed(engine::Scene* scene, SDL_Renderer* renderer);

}  // namespace bv::frontend::web
