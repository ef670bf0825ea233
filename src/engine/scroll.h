#pragma once
// Vertical scrolling of a viewport (a node with the Scroll widget) over its first child, the
// content. The scene places every shown viewport's content after the frame's layouts, so a
// list that grew in a frame is placed in the same frame.
namespace bv::engine {

class Node;

// How far the content can move up: its height beyond the viewport's, never below 0 (0 for a
// node without the widget or without children).
[[nodiscard]] float scroll_max(const Node& viewport);

// Moves the content by `dy` in the viewport's units (positive shows what is further down),
// kept within [0, scroll_max], and places it at once. Returns how far it moved.
float scroll_by(Node& viewport, float dy);

// Keeps the offset within [0, scroll_max] and puts the content's top `offset` above the
// viewport's top.
void place_scroll_content(Node& viewport);

}  // namespace bv::engine
