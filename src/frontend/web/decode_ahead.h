#pragma once
// When the page's pictures are decoded. The page's thread draws every frame and must never wait
// for a decode (a wait there blocks the whole page), nor decode a screen's pictures in the
// frame that first shows it. So the pictures of the first frame are decoded before the scene
// is handed to the page's thread, several at once; and once the first frame is shown, the
// rest of the scene's pictures are decoded in the background, in the order of the scene.
#include "engine/scene.h"

namespace bv::frontend::web {

// Decodes the pictures of what is shown below `root` on the calling thread and `helpers` more,
// and returns once all are decoded.
void decode_shown_now(engine::Node& root, int helpers);

// Queues every picture of the scene not decoded yet on the scene's background decoder: the
// nodes' pictures first, shown or not, then those its controllers asked for.
void decode_rest_in_background(engine::Scene& scene);

}  // namespace bv::frontend::web
