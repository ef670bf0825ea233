#include "frontend/sdl/label_check.h"

#include <cmath>
#include <optional>

#include "frontend/sdl/image_layout.h"
#include "frontend/sdl/text_layout.h"

namespace bv::frontend::sdl {

namespace {

// One-line text on a button's picture keeps this far from its left and right edges, the rim of
// the art. (A wrapping label is laid out as wide as its box, so its lines are not measured.)
constexpr float kButtonMargin = 12;

struct Drawn {
  engine::Node* node;
  engine::Rect text;  // the text as drawn, in view units
};

struct Check {
  FontCache& fonts;
  float text_scale;
  std::vector<std::string> problems;

  static bool inside(const engine::Rect& r, const engine::Rect& clip) {
    return r.x >= clip.x - 0.5f && r.y >= clip.y - 0.5f && r.x + r.w <= clip.x + clip.w + 0.5f && r.y + r.h <= clip.y + clip.h + 0.5f;
  }

  // The label's drawn text, after reporting what is wrong with it; null when it is not checked.
  // `on` is the space of the button whose picture it is drawn on, if it is.
  std::optional<Drawn> label(engine::Node& n, const engine::NodeSpace& space, const engine::Rect& clip,
                             const engine::NodeSpace* on = nullptr) {
    if (!n.text || n.text->text.empty() || n.text->color.a == 0) return std::nullopt;
    const engine::Rect box = engine::view_bounds(space);
    if (!inside(box, clip)) return std::nullopt;
    const LaidOutText laid = lay_out_text(fonts, *n.text, space.size, 1, text_scale);
    if (!laid.surface) return std::nullopt;
    const std::string what = n.path() + " \"" + n.text->text + "\"";
    const TextPixels p = text_pixels(*n.text, space.size, 1, text_scale);
    if (!laid.fits)
      problems.push_back(what + " is clipped: " + std::to_string(laid.surface->w) + " x " + std::to_string(laid.surface->h) +
                         " in a box of " + std::to_string(p.box_w) + " x " + std::to_string(p.box_h));
    if (p.min_size > 0 && laid.size < p.min_size)
      problems.push_back(what + " shrinks to " + std::to_string(laid.size) + ", below its smallest size " + std::to_string(p.min_size));
    const engine::Rect local =
        place_text(space.size, {static_cast<float>(laid.surface->w), static_cast<float>(laid.surface->h)}, n.text->align);
    const engine::Vec2 a = space.to_view.apply({local.x, local.y}), b = space.to_view.apply({local.x + local.w, local.y + local.h});
    const Drawn drawn{&n, {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
    if (on && !n.text->wrap && laid.fits) {
      const engine::Rect button = engine::view_bounds(*on);
      if (drawn.text.x < button.x + kButtonMargin - 0.5f || drawn.text.x + drawn.text.w > button.x + button.w - kButtonMargin + 0.5f)
        problems.push_back(what + " runs onto the edge of its button");
    }
    return drawn;
  }

  void walk(engine::Node& n, const engine::NodeSpace& space, engine::Rect clip) {
    if (!n.visible() || std::fabs(space.to_view.determinant()) < 1e-12f) return;
    if (n.scroll) clip = engine::overlap(clip, engine::view_bounds(space));
    std::vector<Drawn> texts;
    for (const auto& c : n.children()) {
      if (!c->visible()) continue;
      const engine::NodeSpace child = c->space_in(space);
      const bool on_button = n.button && n.image;
      if (auto drawn = label(*c, child, clip, on_button ? &space : nullptr)) texts.push_back(*drawn);
      walk(*c, child, clip);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const engine::Rect o = engine::overlap(texts[i].text, texts[j].text);
        if (o.w > 1 && o.h > 1)
          problems.push_back(texts[i].node->path() + " \"" + texts[i].node->text->text + "\" overlaps its sibling " +
                             texts[j].node->path() + " \"" + texts[j].node->text->text + "\"");
      }
  }
};

}  // namespace

std::vector<std::string> label_problems(FontCache& fonts, engine::Node& under, float text_scale) {
  Check check{fonts, text_scale, {}};
  const engine::NodeSpace space = under.space();
  const engine::Rect everything{-1e6f, -1e6f, 2e6f, 2e6f};
  check.label(under, space, everything);
  check.walk(under, space, everything);
  return check.problems;
}

}  // namespace bv::frontend::sdl
