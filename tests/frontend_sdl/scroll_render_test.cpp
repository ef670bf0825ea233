// Viewports clip what lies inside them: on the target, in the list of what is drawn and in the
// comparison that spares a window unchanged frames. Pictures keep their fitted textures while
// they scroll.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scroll.h"
#include "frontend/sdl/quad.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/texture_cache.h"
#include "frontend_sdl/pixels.h"

namespace bv::test {
namespace {

using engine::Color;
using engine::Node;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGreen{30, 200, 60, 255};
constexpr Color kRed{220, 30, 30, 255};
constexpr Color kBlue{40, 60, 230, 255};
constexpr Color kYellow{250, 220, 0, 255};
constexpr Color kOrange{240, 140, 20, 255};

// A 200 x 200 view drawn at its size. The viewport spans view (50, 50) to (150, 150); its
// content is 300 tall, anchored to its top.
struct ClipFixture : ::testing::Test {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }, {200, 200}};
  frontend::sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32)};
  frontend::sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  frontend::sdl::SceneRenderer drawer{*renderer, std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts", log};
  Node* viewport = nullptr;
  Node* content = nullptr;

  ClipFixture() {
    log.set_stderr_level(engine::LogLevel::error);
    add_in_view("back", scene.root(), 0, 0, 200, 200, kWhite);
    viewport = &add_in_view("list", scene.root(), 50, 50, 150, 150, {0, 0, 0, 0});
    viewport->scroll.emplace();
    auto c = Node::make("content");
    c->rect.anchor_min = {0, 1};
    c->rect.anchor_max = {1, 1};
    c->rect.pivot = {0.5f, 1};
    c->rect.offset_min = {0, -300};
    c->rect.offset_max = {0, 0};
    content = &viewport->add(std::move(c));
  }

  // A plain rectangle spanning view (x0, y0) to (x1, y1) as its parent stands now.
  static Node& add_in_view(const std::string& name, Node& parent, float x0, float y0, float x1, float y1, Color color) {
    const engine::Rect at = parent.view_rect();
    auto n = Node::make(name);
    n->rect.anchor_min = n->rect.anchor_max = {0, 0};
    n->rect.offset_min = {x0 - at.x, y0 - at.y};
    n->rect.offset_max = {x1 - at.x, y1 - at.y};
    n->image.emplace().color = color;
    return parent.add(std::move(n));
  }

  bool changed() { return drawer.collect(scene, {200, 200}); }
  // Draws the scene; the colour at view (x, y).
  Color at(int x, int y) const { return pixel(shot(), x, 199 - y); }
  engine::Bitmap shot() const {
    engine::Bitmap b{200, 200, std::vector<std::uint8_t>(200 * 200 * 4)};
    SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, b.rgba.data(), 200 * 4);
    return b;
  }
  void draw() {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    drawer.draw(scene, {200, 200});
    SDL_RenderPresent(renderer.get());
  }
};

TEST_F(ClipFixture, WhatLiesOutsideAViewportIsCutOffOrLeftOut) {
  add_in_view("inside", *content, 60, 100, 140, 140, kGreen);
  add_in_view("across", *content, 60, 130, 140, 180, kRed);
  add_in_view("below", *content, 60, 10, 140, 40, kBlue);
  Node& turned = add_in_view("turned", *content, 85, 40, 115, 70, kYellow);  // about (100, 55), reaching below 50
  turned.rotation.z = 45;
  Node& inner = add_in_view("inner", *content, 125, 60, 180, 90, {0, 0, 0, 0});
  inner.scroll.emplace();
  add_in_view("nested", inner, 110, 55, 190, 95, kOrange);
  draw();
  const engine::Bitmap b = shot();

  struct Point {
    int x, y;
    Color expected;
    const char* what;
  };
  const Point points[] = {
      {100, 120, kGreen, "inside"},
      {100, 145, kRed, "across the top edge: the part inside"},
      {100, 155, kWhite, "across the top edge: the part outside"},
      {100, 25, kWhite, "below the viewport"},
      {100, 60, kYellow, "turned, the part inside"},
      {100, 45, kWhite, "turned, the part outside"},
      {140, 75, kOrange, "in a viewport inside the viewport"},
      {165, 75, kWhite, "in the inner viewport but outside the outer one"},
      {140, 58, kWhite, "outside the inner viewport"},
  };
  for (const auto& p : points) {
    const Color got = pixel(b, p.x, 199 - p.y);
    EXPECT_TRUE(near(got, p.expected)) << p.what << " at (" << p.x << ", " << p.y << "): " << describe(got);
  }
  // The background and the four that show; nothing for the rectangle below.
  EXPECT_EQ(drawer.items().size(), 5u);
}

TEST_F(ClipFixture, ScrollingAndMovingClipsAreChangesButMovesOutOfSightAreNot) {
  add_in_view("tile", *content, 60, 100, 140, 140, kGreen);
  Node& below = add_in_view("below", *content, 60, -100, 140, -60, kBlue);
  ASSERT_TRUE(changed());
  struct Step {
    const char* what;
    std::function<void()> change;
    bool changed;
  };
  const Step steps[] = {
      {"scrolled", [&] { engine::scroll_by(*viewport, 20); }, true},
      {"the viewport's lower edge moves: only the clip changes", [&] { viewport->rect.offset_min.y += 10; }, true},
      {"a rectangle out of sight moves", [&] { below.rect.offset_min.y -= 5; }, false},
      {"scrolled to the end", [&] { engine::scroll_by(*viewport, 1000); }, true},
  };
  for (const auto& s : steps) {
    s.change();
    EXPECT_EQ(changed(), s.changed) << s.what;
    EXPECT_FALSE(changed()) << s.what << ", repeated";
  }
}

SDL_Point size_of(SDL_Texture* t) {
  SDL_Point size{0, 0};
  SDL_QueryTexture(t, nullptr, nullptr, &size.x, &size.y);
  return size;
}

// As the window draws with the software renderer: the 720 x 1280 view in logical units on a
// 450 x 800 target, pictures fitted to the size they are shown at. Moved by fractions of a
// unit, a picture's size comes out a hair short of a whole pixel at some places.
TEST(ScrollRender, PicturesThatScrollKeepTheirFittedTextures) {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }};
  frontend::sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGB888)};
  frontend::sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  SDL_RenderSetLogicalSize(renderer.get(), 720, 1280);
  frontend::sdl::SceneRenderer drawer{*renderer, std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts", log};
  drawer.set_fit_pictures(true);
  auto viewport = Node::make("list");
  viewport->rect.set_size({700, 1200});
  viewport->scroll.emplace();
  auto content = Node::make("content");
  content->rect.anchor_min = {0, 1};
  content->rect.anchor_max = {1, 1};
  content->rect.offset_min = {0, -3000};
  content->rect.offset_max = {0, 0};
  // Sizes 150 to 220 units, side by side near the viewport's foot: 160 and 200 units are
  // exactly 100 and 125 pixels. They rise by 0.37 units at a time and stay inside.
  for (int i = 0; i < 8; ++i) {
    auto p = Node::make(std::string("p").append(std::to_string(i)));
    const float size = 150.0f + 10.0f * static_cast<float>(i);
    p->rect.anchor_min = p->rect.anchor_max = {0, 1};
    p->rect.offset_min = {10.3f + 80.0f * static_cast<float>(i), -920.7f - size};
    p->rect.offset_max = {p->rect.offset_min.x + size, p->rect.offset_min.y + size};
    p->image.emplace().sprite =
        std::make_shared<engine::Sprite>(engine::Sprite{p->name(), std::make_shared<engine::Bitmap>(filled(256, 256, kRed))});
    content->add(std::move(p));
  }
  viewport->add(std::move(content));
  engine::Node& list = scene.root().add(std::move(viewport));
  drawer.collect(scene, {720, 1280});
  const std::vector<frontend::sdl::DrawItem> first = drawer.items();
  ASSERT_EQ(first.size(), 8u);
  for (int step = 0; step < 2000; ++step) {
    engine::scroll_by(list, 0.37f);
    drawer.collect(scene, {720, 1280});
    ASSERT_EQ(drawer.items().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      const int expected = static_cast<int>((150.0f + 10.0f * static_cast<float>(i)) * 0.625f);
      const SDL_Point size = size_of(drawer.items()[i].texture);
      ASSERT_EQ(drawer.items()[i].serial, first[i].serial) << "picture " << i << " at step " << step << ": " << size.x << " x " << size.y;
      ASSERT_EQ(size.x, expected) << "picture " << i;
    }
  }
}

// The fitted texture is drawn at the size it was fitted to, so SDL copies it unscaled.
TEST(ScrollRender, AnUprightPictureCoversTheWholePixelsItIsCountedAt) {
  frontend::sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGB888)};
  frontend::sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  SDL_RenderSetLogicalSize(renderer.get(), 720, 1280);
  const auto picture = frontend::sdl::make_texture(*renderer, filled(125, 10, kWhite));
  for (const float width : {199.9999f, 200.0f, 199.6f}) {
    const int counted = frontend::sdl::pixels_across(width, 0.625f);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    const frontend::sdl::TargetMap map{{720, 1280}, {720, 1280}};
    frontend::sdl::draw_quad(*renderer, picture.get(),
                             frontend::sdl::make_quad({}, map, {100.1f, 600, width, 16}, {}, {255, 255, 255, 255}));
    SDL_RenderPresent(renderer.get());
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) + 420 * surface->pitch);
    const auto lit = std::count_if(row, row + 450, [](Uint32 p) { return (p & 0xff) > 128; });
    EXPECT_EQ(lit, counted) << width << " units";
  }
  EXPECT_EQ(frontend::sdl::pixels_across(199.9999f, 0.625f), 125);
}

}  // namespace
}  // namespace bv::test
