/*
 * Builds the JSON recursively, one object per node with its children nested inside. The ordered
 * JSON type keeps keys as inserted, so the order of the statements is the order of the output.
 */
#include "frontend/headless/node_dump.h"

#include <cmath>

#include "engine/node.h"
#include "engine/scroll.h"

namespace bv::frontend::headless {

namespace {
// Floats printed as doubles show their binary noise (0.800000011920929); three decimals are plenty.
double tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
}  // namespace

nlohmann::ordered_json dump_node(const engine::Node& node) {
  nlohmann::ordered_json j;
  j["name"] = node.name();
  j["shown"] = node.active();
  j["visible"] = node.visible();
  if (node.text) j["text"] = node.text->text;
  if (node.button) j["interactable"] = node.button->interactable;
  if (node.scroll) j["scroll"] = {{"offset", tidy(node.scroll->offset)}, {"max", tidy(engine::scroll_max(node))}};
  j["scale"] = {{"x", tidy(node.scale.x)}, {"y", tidy(node.scale.y)}, {"z", tidy(node.scale.z)}};
  const engine::Rect r = node.view_rect();
  j["rect"] = {{"x", tidy(r.x)}, {"y", tidy(r.y)}, {"w", tidy(r.w)}, {"h", tidy(r.h)}};
  // Made an array from the start, so a leaf prints [] and not null.
  auto children = nlohmann::ordered_json::array();
  for (const auto& c : node.children()) {
    // Children being destroyed are left out with their subtrees; the node the dump starts from is
    // not tested.
    if (!c->destroying()) children.push_back(dump_node(*c));
  }
  j["children"] = std::move(children);
  return j;
}

}  // namespace bv::frontend::headless
