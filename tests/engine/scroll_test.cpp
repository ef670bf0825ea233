// A viewport over a list: the wheel and drags move the content within its limits, a drag is
// not a click, and what the viewport cuts off cannot be pressed.
#include "engine/scroll.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

using namespace bv::engine;

namespace {

constexpr float kTop = 940;  // the viewport spans y 340 to 940 (600 tall), x 160 to 560
constexpr float kTileStep = 110;  // tiles are 100 tall with 10 between them

// A list of clickable tiles in a viewport centred on (360, 640), with one click counter per tile.
// Its handlers capture this, so a fixture has to stay where it was built.
struct ListFixture : bv::test::SceneFixture {
  std::shared_ptr<Node> viewport, content;
  std::vector<std::shared_ptr<Node>> tiles;
  std::vector<int> clicks;

  explicit ListFixture(int count = 10) {
    viewport = add("list");
    viewport->rect.set_size({400, 600});
    viewport->scroll.emplace();
    content = add("content", viewport.get());
    // Stretched across the width of the viewport and hung from its top edge, with the pivot at the
    // top as well, so the content grows downwards as the layout adds tiles.
    content->rect.anchor_min = {0, 1};
    content->rect.anchor_max = {1, 1};
    content->rect.pivot = {0.5f, 1};
    content->rect.offset_min = content->rect.offset_max = {0, 0};
    content->layout.emplace().spacing = kTileStep - 100;
    for (int i = 0; i < count; ++i) add_tile();
    // Runs the layout once, so the content has its height before a test scrolls it; without that
    // there would be nothing to scroll.
    frames(1);
  }
  void add_tile() {
    auto tile = add("tile" + std::to_string(tiles.size()), content.get());
    tile->rect.set_size({300, 100});
    tile->image.emplace();
    tile->button.emplace();
    // The handler keeps an index and not a reference to its counter, because a later push_back may
    // move the vector's storage.
    const std::size_t index = clicks.size();
    clicks.push_back(0);
    links += tile->button->on_click.attach([this, index] { ++clicks[index]; });
    tiles.push_back(tile);
  }
  [[nodiscard]] float offset() const { return viewport->scroll->offset; }
  // Where tile i's centre is drawn at the current offset.
  [[nodiscard]] Vec2 tile_center(int i) const { return {360, kTop + offset() - (kTileStep * i + 50)}; }
  // A view rect's y is its bottom edge, so the top is y + h.
  [[nodiscard]] float content_top() const { return content->view_rect().y + content->view_rect().h; }
  // Only queues the event; the tests run a frame afterwards to have it handled.
  void pointer(PointerPhase phase, Vec2 at) { scene.input().queue_pointer(phase, at); }
};

TEST(Scroll, OffsetStaysBetweenTheTopAndTheEndOfTheContent) {
  struct Case {
    const char* what;
    int tiles;  // 10 tiles make 1090 units of content: 490 beyond the viewport
    float start, dy;
    float offset;
  };
  const Case cases[] = {
      {"down within the list", 10, 0, 120, 120},
      {"back up within the list", 10, 300, -120, 180},
      {"up past the top", 10, 50, -200, 0},
      {"down past the end", 10, 400, 500, 490},
      {"at the end, further down", 10, 490, 1, 490},
      {"a list shorter than its viewport", 3, 0, 200, 0},
      {"an empty list", 0, 0, 50, 0},
  };
  for (const auto& c : cases) {
    ListFixture f(c.tiles);
    // Set directly and followed by a frame, so that scroll_by starts from content already placed
    // at the starting offset.
    f.viewport->scroll->offset = c.start;
    f.frames(1);
    const float moved = scroll_by(*f.viewport, c.dy);
    EXPECT_FLOAT_EQ(f.offset(), c.offset) << c.what;
    // The result is the distance really moved, not the one asked for: 500 from offset 400 gives
    // 90, and 1 at the end gives 0.
    EXPECT_FLOAT_EQ(moved, c.offset - c.start) << c.what;
    EXPECT_FLOAT_EQ(f.content_top(), kTop + c.offset) << c.what << ": the content is placed at once";
    // The frame places the content again and must agree with where scroll_by put it.
    f.frames(1);
    EXPECT_FLOAT_EQ(f.content_top(), kTop + c.offset) << c.what << ", a frame later";
  }

  ListFixture f;
  f.viewport->scroll->offset = std::nanf("");
  f.frames(1);
  EXPECT_EQ(f.offset(), 0) << "an offset that is not a number goes to the top";
  EXPECT_FLOAT_EQ(scroll_max(*f.viewport), 490);
  EXPECT_EQ(scroll_max(*f.content), 0) << "not a viewport";
}

TEST(Scroll, ContentThatGrowsIsPlacedInTheSameFrame) {
  ListFixture f(0);
  struct Grow : Controller {
    ListFixture* f = nullptr;
    bool done = false;
    void on_frame() override {
      if (done) return;
      done = true;
      for (int i = 0; i < 10; ++i) f->add_tile();
      // The content has no height yet at this point. Were the offset limited before the layout
      // runs, it would be cut back to 0.
      f->viewport->scroll->offset = 200;  // only possible once the layout has grown the content
    }
  };
  // add_controller returns the base type; the cast holds because the object passed in is a Grow.
  static_cast<Grow&>(f.content->add_controller(std::make_unique<Grow>())).f = &f;
  float drawn_top = 0, drawn_tile = 0;
  // Positions are taken while the frame is being drawn. Read after the frame, they would not show
  // whether the content was placed before or after drawing.
  f.scene.render = [&] {
    drawn_top = f.content_top();
    drawn_tile = f.tiles.at(3)->view_rect().center().y;
  };
  f.frames(1);
  EXPECT_FLOAT_EQ(f.offset(), 200);
  EXPECT_FLOAT_EQ(drawn_top, kTop + 200);
  EXPECT_FLOAT_EQ(drawn_tile, f.tile_center(3).y);
}

TEST(Scroll, TheWheelScrollsTheTopmostViewportUnderThePointer) {
  ListFixture f;
  // A second list inside the first one's tile 1, and a picture over the first list's lower part.
  auto inner = f.add("inner", f.tiles[1].get());
  // Fills tile 1, which is 100 tall, while its own content is 500 tall, so the inner list has 400
  // to scroll.
  inner->rect.anchor_min = {0, 0};
  inner->rect.anchor_max = {1, 1};
  inner->rect.offset_min = inner->rect.offset_max = {0, 0};
  inner->scroll.emplace().wheel_step = 10;
  auto inner_content = f.add("content", inner.get());
  inner_content->rect.anchor_min = {0, 1};
  inner_content->rect.anchor_max = {1, 1};
  inner_content->rect.offset_min = {0, -500};
  inner_content->rect.offset_max = {0, 0};
  auto cover = f.add("cover");
  // Covers y 0 to 400 and so overlaps the lowest 60 units of the viewport. It has no scroll of its
  // own, yet the wheel must not pass through it.
  cover->rect.anchor_min = cover->rect.anchor_max = {0, 0};
  cover->rect.offset_min = {0, 0};
  cover->rect.offset_max = {720, 400};
  cover->image.emplace();
  f.frames(1);

  struct Step {
    const char* what;
    Vec2 at;
    float notches;
    float outer, inner;
  };
  // The steps build on each other. One notch moves the outer list by 90 and the inner by 10, with
  // negative notches going down: -0.5 from 90 gives 135, and 2 would give -45, held at 0. That
  // return to 0 matters, because the centre of tile 1 is worked out here, before the first step,
  // and is right only at offset 0.
  const Step steps[] = {
      {"towards the player: further down", {360, 560}, -1, 90, 0},
      {"a fraction of a notch", {360, 560}, -0.5f, 135, 0},
      {"away from the player: back up", {360, 560}, 2, 0, 0},
      {"over the inner list", f.tile_center(1), -2, 0, 20},
      {"beside the list", {100, 800}, -1, 0, 20},
      {"over the picture on top", {360, 380}, -1, 0, 20},
      {"past the end", {360, 560}, -10, 490, 20},
  };
  for (const auto& s : steps) {
    f.scene.input().queue_wheel(s.at, s.notches);
    f.frames(1);
    EXPECT_FLOAT_EQ(f.offset(), s.outer) << s.what;
    EXPECT_FLOAT_EQ(inner->scroll->offset, s.inner) << s.what;
  }
}

TEST(Scroll, ADragMovesTheContentWithThePointerAndClicksNothing) {
  ListFixture f;
  const Vec2 press = f.tile_center(2);
  struct Step {
    const char* what;
    float dy;  // from the press
    float offset;
    bool pressed;
  };
  // Distances are from the press, and past the threshold the whole distance counts, so 50 gives
  // offset 50. Movement beyond the limit is not saved up: from -100, held at 0, going back to -70
  // gives 30 straight away.
  const Step steps[] = {
      {"a little: still a press", 6, 0, true},
      {"past the threshold: the content follows", 50, 50, false},
      {"further", 80, 80, false},
      {"down past the top: held at the top", -100, 0, false},
      {"and back up: follows at once", -70, 30, false},
  };
  f.pointer(PointerPhase::down, press);
  f.frames(1);
  for (const auto& s : steps) {
    f.pointer(PointerPhase::move, {press.x, press.y + s.dy});
    f.frames(1);
    EXPECT_FLOAT_EQ(f.offset(), s.offset) << s.what;
    EXPECT_EQ(f.tiles[2]->button->pressed, s.pressed) << s.what;
  }
  // Released over the tile it started on, which now lies under the pointer again.
  f.pointer(PointerPhase::up, f.tile_center(2));
  // The last move was at y 600 and the release is at 700, but the offset must stay at 30, as the
  // last check of this test confirms.
  f.frames(1);
  EXPECT_EQ(f.clicks[2], 0) << "a drag is not a click";

  // A press that moves less than the threshold, and a still tap, still click.
  f.pointer(PointerPhase::down, f.tile_center(2));
  // With 30 sideways added, the straight-line distance is over the threshold, yet this must still
  // click: the vertical part alone stays below it.
  f.pointer(PointerPhase::move, {f.tile_center(2).x + 30, f.tile_center(2).y + kDragThreshold - 1});
  f.pointer(PointerPhase::up, f.tile_center(2));
  f.frames(1);
  f.scene.tap(f.tile_center(4));
  f.frames(1);
  EXPECT_EQ(f.clicks[2], 1);
  EXPECT_EQ(f.clicks[4], 1);
  EXPECT_FLOAT_EQ(f.offset(), 30);
}

TEST(Scroll, WhatTheViewportCutsOffIsNotPressed) {
  ListFixture f;
  // A button behind the list that reaches out above it.
  auto behind = f.add("behind");
  // First among its siblings, so the list is drawn over it and is hit before it.
  behind->set_sibling_index(0);
  behind->rect.set_size({400, 800});
  // Spans y 340 to 1140, which leaves 200 units showing above the viewport.
  behind->rect.set_anchored_position({0, 100});
  behind->image.emplace();
  behind->button.emplace();
  int behind_clicks = 0;
  f.links += behind->button->on_click.attach([&] { ++behind_clicks; });
  // Tile 2 now reaches from 850 to 950, so 10 units of it are outside, and tile 0 is centred at
  // 1120, still in front of the button behind.
  scroll_by(*f.viewport, 230);  // tiles 0 and 1 are above the viewport, tile 2 straddles its top
  f.frames(1);

  struct Case {
    const char* what;
    Vec2 at;
    Node* hit;
  };
  const Case cases[] = {
      {"tile 0, scrolled out: what lies behind", f.tile_center(0), behind.get()},
      {"tile 2's part outside", {360, kTop + 5}, behind.get()},
      {"tile 2's part inside", {360, kTop - 5}, f.tiles[2].get()},
      {"tile 5, inside", f.tile_center(5), f.tiles[5].get()},
      {"a gap between tiles: the list, not what is behind", {360, f.tile_center(5).y - 55}, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hit_test(f.scene.root(), c.at), c.hit) << c.what;
    f.scene.tap(c.at);
    f.frames(1);
  }
  EXPECT_EQ(f.clicks[0], 0);
  EXPECT_EQ(f.clicks[2], 1);
  EXPECT_EQ(f.clicks[5], 1);
  // The taps on tile 0 and on the outer part of tile 2. The tap in the gap reaches no button,
  // since the list takes it.
  EXPECT_EQ(behind_clicks, 2);
}

}  // namespace
