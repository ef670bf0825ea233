/*
 * Scrolls by shifting the content's rectangle offsets, with the limit worked out afresh from the
 * current sizes at each placement.
 */
#include "engine/scroll.h"

#include <algorithm>

#include "engine/node.h"

namespace bv::engine {

namespace {

float limit(float content_height, float viewport_height) { return std::max(0.0f, content_height - viewport_height); }

}  // namespace

float scroll_max(const Node& viewport) {
  if (!viewport.scroll || viewport.child_count() == 0) return 0;
  const Vec2 size = viewport.space().size;
  return limit(viewport.child(0)->rect.resolve(size).h, size.y);
}

float scroll_by(Node& viewport, float dy) {
  if (!viewport.scroll) return 0;
  const float before = viewport.scroll->offset;
  viewport.scroll->offset += dy;
  place_scroll_content(viewport);
  // At the limit this is less than `dy`: from 190 with a limit of 200, asking for 30 returns 10.
  return viewport.scroll->offset - before;
}

void place_scroll_content(Node& viewport) {
  if (!viewport.scroll) return;
  float& offset = viewport.scroll->offset;
  Node* content = viewport.child(0);
  if (!content) {
    offset = 0;
    return;
  }
  const Vec2 size = viewport.space().size;
  const Rect r = content->rect.resolve(size);
  // Written so that a NaN offset (from code that set it) ends at the top.
  offset = offset > 0 ? std::min(offset, limit(r.h, size.y)) : 0.0f;
  // With y pointing up, a viewport 100 high and offset 50 want the content's top at 150; a top at
  // 120 gives 30. Shifting both offsets keeps the height.
  const float dy = size.y + offset - (r.y + r.h);
  if (dy == 0) return;
  content->rect.offset_min.y += dy;
  content->rect.offset_max.y += dy;
}

}  // namespace bv::engine
