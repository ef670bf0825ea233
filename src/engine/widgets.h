#pragma once
// The optional parts a node can carry: what it draws and how it reacts to the pointer.
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/hook.h"
#include "engine/math.h"

namespace bv::engine {

// Where a node sits inside its parent, as anchors (fractions of the parent's rectangle),
// offsets of its corners from those anchors, and the pivot it scales and rotates about.
struct RectTransform {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 offset_min{-50, -50};
  Vec2 offset_max{50, 50};
  Vec2 pivot{0.5f, 0.5f};

  [[nodiscard]] Vec2 size_delta() const { return offset_max - offset_min; }
  // Size when both anchors coincide; position of the pivot relative to the anchor point.
  void set_size(Vec2 size);
  [[nodiscard]] Vec2 anchored_position() const;
  void set_anchored_position(Vec2 pos);
  // The rectangle inside a parent rectangle, before scale and rotation, relative to the parent's lower-left.
  [[nodiscard]] Rect resolve(Vec2 parent_size) const;
};

enum class FillMethod { none, horizontal, vertical };

struct Image {
  SpriteRef sprite;
  Color color{};
  FillMethod fill = FillMethod::none;
  float fill_amount = 1.0f;
  bool raycast = true;
  bool preserve_aspect = false;
};

struct RawImage {
  Texture texture;
  Color color{};
  bool raycast = true;
  bool preserve_aspect = false;
};

enum class TextAlign { left, center, right };

struct Text {
  std::string text;
  int size = 32;
  Color color{20, 20, 20, 255};
  TextAlign align = TextAlign::center;
  bool wrap = true;
  // Smallest size the label may shrink to so that the text fits its rectangle.
  int min_size = 0;
  // Units kept clear at the left and at the right of the rectangle (the round ends of a pill).
  int inset = 0;
  // Labels of one fit group (a list's captions) are all drawn at the size that the one needing
  // the smallest fits in, so a list does not mix sizes from tile to tile. Empty: on its own.
  std::string fit_group = {};
  // Width in units of an outline drawn round the glyphs, behind them (0: none).
  int outline = 0;
  Color outline_color{20, 20, 20, 255};
  std::string font = "game";
  bool raycast = false;
  // The text as the scene file wrote it (English), before the scene's translation.
  std::string source{};
};

struct Button {
  bool interactable = true;
  Hook<> on_click;
  // Drawn darker while the pointer holds it down.
  bool pressed = false;
  // Keys that press it while it can be reached (engine/focus.h, engine/key_names.h).
  std::vector<std::string> keys;
};

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float life = 0;
  float spin = 0;
  float rotation = 0;
};

// A short burst of particles thrown out from the node's pivot and fading out.
struct ParticleBurst {
  SpriteRef sprite;
  Color color{255, 230, 120, 255};
  int count = 14;
  float speed = 420;
  float life = 0.45f;
  float size = 28;
  float gravity = -600;
  std::vector<Particle> particles;
};

enum class LayoutKind { vertical, horizontal, grid };

// Places the shown children one after another, top to bottom (or left to right, or in rows of a grid).
struct Layout {
  LayoutKind kind = LayoutKind::vertical;
  float spacing = 10;
  float padding = 0;
  Vec2 cell{100, 100};
  int columns = 1;
  bool fit_content = true;  // grows the node's height (width) to hold its children
};

// Makes the node a viewport onto its first child, the content, which scrolls vertically: the
// content's top sits `offset` above the viewport's top. Nothing inside is drawn or pressed
// outside the viewport's rectangle. engine/scroll.h places the content.
struct Scroll {
  // How far the content has moved up from its top position, in the viewport's units (view
  // units unless it is scaled); kept within [0, content height - viewport height].
  float offset = 0;
  float wheel_step = 90;  // how far one notch of the mouse wheel moves the content
};

}  // namespace bv::engine
