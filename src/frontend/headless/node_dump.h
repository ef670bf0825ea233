#pragma once
// A subtree as JSON: name, shown (own flag), visible (in the hierarchy), text (labels),
// interactable (buttons), scale, rect (view units, y up, lower-left corner) and children.
#include <nlohmann/json.hpp>

namespace bv::engine {
class Node;
}

namespace bv::frontend::headless {

nlohmann::json dump_node(const engine::Node& node);

}  // namespace bv::frontend::headless
