#pragma once
// Typical screens of the game built from the shipped sprites and font. The still screen: a
// background, a header with counters, a panel with a title, three buttons with labels and a
// turned picture. The list: a background, a header and a scroll view over a grid of picture
// tiles with captions, each tile its own picture as the picture cache hands them out.
#include <memory>
#include <string>

#include "engine/scene.h"

namespace bv::bench {

inline engine::Node& place(engine::Node& parent, const std::string& name, float cx, float cy, float w, float h) {
  auto n = engine::Node::make(name);
  n->rect.anchor_min = n->rect.anchor_max = {0, 0};
  n->rect.offset_min = {cx - w / 2, cy - h / 2};
  n->rect.offset_max = {cx + w / 2, cy + h / 2};
  return parent.add(std::move(n));
}

inline engine::Node& picture(engine::Scene& s, engine::Node& parent, const std::string& sprite, float cx, float cy, float w, float h) {
  engine::Node& n = place(parent, sprite, cx, cy, w, h);
  n.image.emplace().sprite = s.sprites().get(sprite);
  return n;
}

inline engine::Node& label(engine::Node& parent, const std::string& text, int size, engine::Color colour) {
  engine::Node& n = place(parent, "label", 0, 0, 0, 0);
  n.rect.anchor_min = {0, 0};
  n.rect.anchor_max = {1, 1};
  n.rect.offset_min = n.rect.offset_max = {0, 0};
  n.text.emplace() = {text, size, colour, engine::TextAlign::center, true, size / 2};
  return n;
}

inline void build_still_screen(engine::Scene& s) {
  engine::Node& root = s.root();
  picture(s, root, "ui/background", 360, 640, 720, 1280);
  picture(s, root, "ui/header_bar", 360, 1220, 720, 120);
  const char* counters[] = {"icons/coin", "icons/life", "icons/bomb", "icons/pass"};
  for (int i = 0; i < 4; ++i) {
    engine::Node& c = picture(s, root, "ui/counter", 100 + i * 173, 1220, 150, 64);
    picture(s, c, counters[i], 20, 32, 56, 56);
    label(c, std::to_string(100 * (i + 1)), 30, {255, 255, 255, 255});
  }
  engine::Node& panel = picture(s, root, "ui/panel", 360, 640, 620, 820);
  engine::Node& title = place(panel, "title", 310, 700, 560, 120);
  title.text.emplace() = {"Brainvale", 72, {60, 40, 120, 255}, engine::TextAlign::center, false, 40};
  engine::Node& mark = picture(s, panel, "main_screen/question_mark_1", 520, 560, 110, 150);
  mark.rotation.z = 12;
  const char* buttons[][2] = {{"Button/generic_orange", "Play"}, {"Button/generic_blue", "Settings"}, {"Button/generic_green", "Share"}};
  for (int i = 0; i < 3; ++i) {
    engine::Node& b = picture(s, panel, buttons[i][0], 310, 420 - i * 150, 380, 130);
    b.button.emplace();
    label(b, buttons[i][1], 44, {255, 255, 255, 255});
  }
}

// Returns the scroll view; its content is `tiles` tiles of 300 x 300 units in two columns.
inline engine::Node& build_list_screen(engine::Scene& s, int tiles) {
  engine::Node& root = s.root();
  picture(s, root, "ui/background", 360, 640, 720, 1280);
  picture(s, root, "ui/header_bar", 360, 1220, 720, 120);
  engine::Node& list = place(root, "list", 360, 580, 720, 1160);
  list.scroll.emplace();
  engine::Node& content = place(list, "content", 0, 0, 0, 0);
  content.rect.anchor_min = {0, 1};
  content.rect.anchor_max = {1, 1};
  content.rect.pivot = {0.5f, 1};
  content.rect.offset_min = content.rect.offset_max = {0, 0};
  content.layout = engine::Layout{engine::LayoutKind::grid, 30, 20, {300, 300}, 2, true};
  const engine::Texture tile = s.sprites().get("ui/tile")->bitmap();
  for (int i = 0; i < tiles; ++i) {
    engine::Node& t = place(content, "tile" + std::to_string(i), 0, 0, 300, 300);
    t.raw_image.emplace().texture = std::make_shared<engine::Bitmap>(*tile);
    t.button.emplace();
    engine::Node& caption = label(t, "Category " + std::to_string(i + 1), 34, {255, 255, 255, 255});
    caption.rect.anchor_max = {1, 0};
    caption.rect.offset_min = {0, 10};
    caption.rect.offset_max = {0, 70};
  }
  return list;
}

}  // namespace bv::bench
