#pragma once
// A subtree as JSON, keys in this order: name, shown (own flag), visible (in the hierarchy),
// text (labels), interactable (buttons), scroll (viewports: offset and max), scale, rect (view
// units, y up, lower-left corner), children.
#include <nlohmann/json.hpp>

namespace bv::engine {
class Node;
}

namespace bv::frontend::headless {

nlohmann::ordered_json dump_node(const engine::Node& node);

}  // namespace bv::frontend::headless
