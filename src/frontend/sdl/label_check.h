#pragma once
// Looks at the shown labels as they would be drawn at the scene's text size: a label whose text
// does not fit its rectangle even at its smallest size (clipped), one laid out below its
// smallest size, two sibling labels whose texts, as drawn, overlap, and one line of text on a
// button's picture that reaches the button's sides. Labels a list has
// scrolled (even partly) out of its view are passed over. Headless runs check screens with it
// (`expect-labels-fit`, docs/script.md).
#include <string>
#include <vector>

#include "engine/node.h"
#include "frontend/sdl/font_cache.h"

namespace bv::frontend::sdl {

// One line per fault, naming the label's path and its text; none when all is well.
[[nodiscard]] std::vector<std::string> label_problems(FontCache& fonts, engine::Node& under, float text_scale);

}  // namespace bv::frontend::sdl
