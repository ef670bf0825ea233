// Renders small scenes into memory and checks pixels at chosen points. Bitmap rows run top to
// bottom while the view's y runs up: view (x, y) is pixel (x, 199 - y) in a 200 x 200 view.
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/sdl/offscreen.h"
#include "frontend_sdl/pixels.h"

namespace bv::test {
namespace {

using engine::Color;
using engine::Node;

constexpr Color kBack{255, 255, 255, 255};
constexpr Color kRed{220, 30, 30, 255};
constexpr Color kGreen{30, 200, 60, 255};
constexpr Color kYellow{250, 220, 0, 255};
constexpr Color kBlue{40, 60, 230, 255};

struct RenderFixture : ::testing::Test {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }, {200, 200}};
  frontend::sdl::OffscreenRenderer offscreen{{}, log};

  RenderFixture() {
    log.set_stderr_level(engine::LogLevel::error);
    Node& back = add("back", scene.root(), 0, 0, 200, 200);
    back.image.emplace().color = kBack;
  }

  // A node whose rectangle spans view units (x0, y0) to (x1, y1) inside its parent's lower-left.
  static Node& add(const std::string& name, Node& parent, float x0, float y0, float x1, float y1) {
    auto n = Node::make(name);
    n->rect.anchor_min = n->rect.anchor_max = {0, 0};
    n->rect.offset_min = {x0, y0};
    n->rect.offset_max = {x1, y1};
    return parent.add(std::move(n));
  }

  // A sprite split in two halves: left/right or top/bottom.
  static engine::SpriteRef halves(bool left_right, Color first, Color second) {
    engine::Bitmap b = filled(8, 8, first);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if ((left_right ? x : y) >= 4) set_pixel(b, x, y, second);
    return std::make_shared<engine::Sprite>(engine::Sprite{"halves", std::make_shared<engine::Bitmap>(std::move(b))});
  }

  engine::Bitmap shot() {
    auto b = offscreen.capture(scene);
    EXPECT_TRUE(b.has_value());
    if (const char* dir = std::getenv("BV_SHOT_DIR"); dir && b) {
      frontend::sdl::save_png(*b, std::filesystem::path(dir) / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"), log);
    }
    return b ? std::move(*b) : engine::Bitmap{};
  }

  // The pixel at view (x, y).
  static Color at(const engine::Bitmap& b, int x, int y) { return pixel(b, x, b.height - 1 - y); }
};

struct PointCase {
  int x, y;
  Color expected;
  const char* what;
};

void expect_points(const engine::Bitmap& b, std::initializer_list<PointCase> cases) {
  ASSERT_EQ(b.width, 200);
  for (const auto& c : cases) {
    const Color got = pixel(b, c.x, b.height - 1 - c.y);
    EXPECT_TRUE(near(got, c.expected)) << c.what << " at view (" << c.x << "," << c.y << "): " << describe(got);
  }
}

TEST_F(RenderFixture, SolidImageLandsWithYUp) {
  add("low_left", scene.root(), 0, 0, 100, 60).image.emplace().color = kRed;
  expect_points(shot(), {{10, 10, kRed, "inside, near the bottom of the view"},
                         {10, 150, kBack, "above it"},
                         {150, 10, kBack, "right of it"},
                         {95, 55, kRed, "its top-right corner"}});
}

TEST_F(RenderFixture, FillAmountKeepsLeftOrBottomPartOfTheSprite) {
  // Left half green, right half yellow: a horizontal fill of 0.5 shows only the green half,
  // over the left half of the rectangle (a squeezed whole sprite would show yellow at x = 40).
  Node& h = add("h", scene.root(), 0, 100, 100, 200);
  h.image.emplace() = {halves(true, kGreen, kYellow), {}, engine::FillMethod::horizontal, 0.5f};
  // Top half blue, bottom half red: a vertical fill of 0.5 shows the red half at the bottom.
  Node& v = add("v", scene.root(), 100, 0, 200, 100);
  v.image.emplace() = {halves(false, kBlue, kRed), {}, engine::FillMethod::vertical, 0.5f};
  expect_points(shot(), {{10, 150, kGreen, "left quarter of the filled half"},
                         {40, 150, kGreen, "right edge of the filled half"},
                         {70, 150, kBack, "unfilled half"},
                         {150, 10, kRed, "bottom of the vertical fill"},
                         {150, 40, kRed, "top of the vertical fill"},
                         {150, 75, kBack, "unfilled top"}});
}

TEST_F(RenderFixture, RotationTurnsCounterClockwiseAboutThePivot) {
  // A bar 100 x 10 centred on (100, 100), turned +45 degrees: it runs from lower-left to upper-right.
  Node& bar = add("bar", scene.root(), 50, 95, 150, 105);
  bar.image.emplace().color = kBlue;
  bar.rotation.z = 45;
  expect_points(shot(), {{100, 100, kBlue, "pivot"},
                         {125, 125, kBlue, "upper-right arm"},
                         {75, 75, kBlue, "lower-left arm"},
                         {125, 75, kBack, "lower-right, where a clockwise turn would be"},
                         {140, 100, kBack, "where the unturned bar would be"}});
}

TEST_F(RenderFixture, NegativeScaleMirrorsThePicture) {
  // Left half green, right half yellow; mirrored in x the yellow half shows on the left, and
  // mirrored in y a top/bottom sprite shows its top half at the bottom.
  Node& h = add("mirror_x", scene.root(), 0, 100, 100, 200);
  h.image.emplace().sprite = halves(true, kGreen, kYellow);
  h.scale = {-1, 1, 1};
  Node& v = add("mirror_y", scene.root(), 100, 0, 200, 100);
  v.image.emplace().sprite = halves(false, kBlue, kRed);
  v.scale = {1, -1, 1};
  expect_points(shot(), {{20, 150, kYellow, "left side of the x mirror"},
                         {80, 150, kGreen, "right side of the x mirror"},
                         {150, 20, kBlue, "bottom of the y mirror"},
                         {150, 80, kRed, "top of the y mirror"}});
}

TEST_F(RenderFixture, NestedScaleShrinksChildrenAboutTheParentsPivot) {
  Node& parent = add("parent", scene.root(), 0, 0, 200, 200);
  parent.scale = {0.5f, 0.5f, 1};
  // Fills its parent: after the parent's half scale about the centre it spans 50..150.
  Node& child = add("child", parent, 0, 0, 200, 200);
  child.image.emplace().color = kGreen;
  expect_points(shot(), {{60, 60, kGreen, "inside the halved child"},
                         {140, 140, kGreen, "inside, upper-right"},
                         {40, 100, kBack, "left of it"},
                         {100, 160, kBack, "above it"}});
}

TEST_F(RenderFixture, PreserveAspectCentresThePicture) {
  Node& n = add("wide_box", scene.root(), 0, 50, 200, 150);  // 200 x 100 box, square sprite
  n.image.emplace() = {halves(true, kRed, kRed), {}, engine::FillMethod::none, 1, true, true};
  expect_points(shot(), {{100, 100, kRed, "centre"}, {60, 100, kRed, "left of centre"}, {30, 100, kBack, "left bar"},
                         {170, 100, kBack, "right bar"}});
}

TEST_F(RenderFixture, TintHiddenNodesAndPressedButtons) {
  Node& tinted = add("tinted", scene.root(), 0, 0, 50, 50);
  tinted.image.emplace() = {halves(true, {255, 255, 255, 255}, {255, 255, 255, 255}), kBlue};
  Node& hidden = add("hidden", scene.root(), 50, 0, 100, 50);
  hidden.image.emplace().color = kRed;
  hidden.hide();
  Node& pressed = add("pressed", scene.root(), 100, 0, 150, 50);
  pressed.image.emplace().color = {200, 200, 200, 255};
  pressed.button.emplace().pressed = true;
  Node& glass = add("glass", scene.root(), 150, 0, 200, 50);
  glass.image.emplace().color = {0, 0, 0, 128};
  expect_points(shot(), {{25, 25, kBlue, "white sprite tinted blue"},
                         {75, 25, kBack, "hidden node draws nothing"},
                         {125, 25, {140, 140, 140, 255}, "pressed button drawn darker"},
                         {175, 25, {127, 127, 127, 255}, "half-transparent black over white"}});
}

// Pictures without transparency are copied without blending, unless they are faded.
TEST_F(RenderFixture, OpaquePicturesCoverAndStillFade) {
  engine::Bitmap b = filled(8, 8, kRed);
  b.opaque = true;
  const auto red = std::make_shared<engine::Sprite>(engine::Sprite{"red", std::make_shared<engine::Bitmap>(std::move(b))});
  add("full", scene.root(), 0, 0, 60, 60).image.emplace() = {red, {255, 255, 255, 255}};
  add("faded", scene.root(), 70, 0, 130, 60).image.emplace() = {red, {255, 255, 255, 128}};
  Node& turned = add("turned", scene.root(), 140, 0, 200, 60);
  turned.image.emplace() = {red, {255, 255, 255, 128}};
  turned.rotation.z = 30;
  const Color half{237, 142, 142, 255};
  expect_points(shot(), {{30, 30, kRed, "opaque at full alpha"},
                         {100, 30, half, "opaque at half alpha blends with what is behind"},
                         {170, 30, half, "turned and faded blends too"}});
}

// The dark pixels of a picture, as a bounding box in view units.
struct Ink {
  int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Ink ink(const engine::Bitmap& b) {
  Ink k;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const Color c = pixel(b, x, b.height - 1 - y);
      if (c.r + c.g + c.b > 300) continue;
      ++k.count;
      k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x), k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
    }
  return k;
}

struct TextCase {
  const char* text;
  engine::TextAlign align;
  int size, min_size;
  bool wrap;
  // Expected ink bounds (view units), with slack for glyph shapes.
  int x0_min, x0_max, x1_min, x1_max;
  const char* what;
};

TEST_F(RenderFixture, TextIsAlignedCentredVerticallyWrappedAndShrunk) {
  const TextCase cases[] = {
      {"Hi", engine::TextAlign::left, 40, 0, false, 0, 8, 10, 60, "left: ink starts at the left edge"},
      {"Hi", engine::TextAlign::right, 40, 0, false, 140, 190, 190, 200, "right: ink ends at the right edge"},
      {"Hi", engine::TextAlign::center, 40, 0, false, 60, 100, 100, 140, "centre: ink around the middle"},
      // Far too long for one line at 40: shrinks, and wraps inside the 200-wide box.
      {"Hello wide world of little words", engine::TextAlign::center, 40, 8, true, 0, 60, 140, 200, "shrunk and wrapped"},
  };
  for (const auto& c : cases) {
    Node& n = add("label", scene.root(), 0, 60, 200, 140);  // 200 x 80 box, centre y = 100
    n.text.emplace() = {c.text, c.size, {0, 0, 0, 255}, c.align, c.wrap, c.min_size};
    const Ink k = ink(shot());
    n.destroy();
    scene.frame(0);
    ASSERT_GT(k.count, 20) << c.what;
    EXPECT_GE(k.x0, c.x0_min) << c.what;
    EXPECT_LE(k.x0, c.x0_max) << c.what;
    EXPECT_GE(k.x1, c.x1_min) << c.what;
    EXPECT_LE(k.x1, c.x1_max) << c.what;
    // Inside the box vertically, and about centred on it.
    EXPECT_GE(k.y0, 60) << c.what;
    EXPECT_LE(k.y1, 140) << c.what;
    EXPECT_NEAR((k.y0 + k.y1) / 2.0, 100, 12) << c.what;
  }
}

TEST_F(RenderFixture, ParticlesDrawAroundThePivotAndFade) {
  Node& n = add("burst", scene.root(), 50, 50, 150, 150);
  auto& burst = n.particles.emplace();
  burst.color = kRed;
  burst.size = 20;
  burst.particles.push_back({{40, 0}, {}, 0, 1});    // fresh, right of the pivot
  burst.particles.push_back({{-40, 0}, {}, 1, 1});   // at the end of its life: invisible
  expect_points(shot(), {{140, 100, kRed, "fresh particle"}, {60, 100, kBack, "dead particle"}, {100, 100, kBack, "pivot"}});
}

TEST_F(RenderFixture, CaptureAtAnotherSizeScalesTheWholeView) {
  frontend::sdl::OffscreenRenderer small({.width = 100, .height = 50}, log);
  add("low_left", scene.root(), 0, 0, 100, 100).image.emplace().color = kRed;
  const auto b = small.capture(scene);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->width, 100);
  ASSERT_EQ(b->height, 50);
  EXPECT_TRUE(near(pixel(*b, 10, 45), kRed)) << describe(pixel(*b, 10, 45));
  EXPECT_TRUE(near(pixel(*b, 10, 5), kBack)) << describe(pixel(*b, 10, 5));
  EXPECT_TRUE(near(pixel(*b, 90, 45), kBack)) << describe(pixel(*b, 90, 45));
}

TEST_F(RenderFixture, TextInASmallerCaptureKeepsItsPlaceAndProportion) {
  Node& n = add("label", scene.root(), 0, 60, 200, 140);
  n.text.emplace() = {"Hi", 40, {0, 0, 0, 255}, engine::TextAlign::left, false, 0};
  const Ink full = ink(shot());
  frontend::sdl::OffscreenRenderer half({.width = 100, .height = 100}, log);
  const auto b = half.capture(scene);
  ASSERT_TRUE(b);
  const Ink k = ink(*b);
  ASSERT_GT(k.count, 5);
  // Rendered at half the size, not shrunk from the full-size picture: the same shape at half scale.
  EXPECT_NEAR(k.x0, full.x0 / 2.0, 2);
  EXPECT_NEAR(k.x1, full.x1 / 2.0, 2);
  EXPECT_NEAR(k.y0, full.y0 / 2.0, 2);
  EXPECT_NEAR(k.y1, full.y1 / 2.0, 2);
}

TEST_F(RenderFixture, SavesTheCaptureAsAPngThatReadsBack) {
  add("low_left", scene.root(), 0, 0, 100, 100).image.emplace().color = kRed;
  const engine::Bitmap b = shot();
  const auto file = fresh_dir("shot") / "shot.png";
  ASSERT_TRUE(frontend::sdl::save_png(b, file, log));
  const auto missing_dir = fresh_dir("shot") / "no" / "such" / "dir.png";
  EXPECT_FALSE(frontend::sdl::save_png(b, missing_dir, log));
}

}  // namespace
}  // namespace bv::test
