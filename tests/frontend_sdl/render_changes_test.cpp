// The renderer tells a changed frame from a repeated one, so that a window can skip redrawing.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/sdl/scene_renderer.h"
#include "frontend_sdl/pixels.h"

namespace bv::test {
namespace {

using frontend::sdl::SceneRenderer;

struct ChangeFixture : ::testing::Test {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }, {100, 100}};
  frontend::sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32)};
  frontend::sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  SceneRenderer drawer{*renderer, std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts", log};
  engine::Node* node = nullptr;

  ChangeFixture() {
    auto n = engine::Node::make("n");
    n->image.emplace().sprite = sprite({255, 0, 0, 255});
    n->text.emplace().text = std::string("A");
    node = &scene.root().add(n);
  }
  static engine::SpriteRef sprite(engine::Color c) {
    return std::make_shared<engine::Sprite>(engine::Sprite{"s", std::make_shared<engine::Bitmap>(filled(4, 4, c))});
  }
  bool changed() { return drawer.collect(scene, {100, 100}); }
};

TEST_F(ChangeFixture, OnlyAChangeOfWhatIsShownCountsAsAChange) {
  ASSERT_TRUE(changed()) << "the first frame";
  EXPECT_FALSE(changed()) << "nothing changed";
  EXPECT_EQ(drawer.items().size(), 2u);

  struct Step {
    const char* what;
    std::function<void(engine::Node&)> change;
  };
  const Step steps[] = {
      {"colour", [](engine::Node& n) { n.image->color = {200, 200, 200, 255}; }},
      {"moved", [](engine::Node& n) { n.rect.set_anchored_position({5, 0}); }},
      {"turned", [](engine::Node& n) { n.rotation.z = 10; }},
      {"fill", [](engine::Node& n) { n.image->fill = engine::FillMethod::horizontal, n.image->fill_amount = 0.5f; }},
      {"text", [](engine::Node& n) { n.text->text = std::string("B"); }},
      {"pressed", [](engine::Node& n) { n.button.emplace().pressed = true; }},
      {"hidden", [](engine::Node& n) { n.hide(); }},
      {"shown", [](engine::Node& n) { n.show(); }},
  };
  for (const auto& s : steps) {
    s.change(*node);
    EXPECT_TRUE(changed()) << s.what;
    EXPECT_FALSE(changed()) << s.what << ", repeated";
  }
}

TEST_F(ChangeFixture, ANewPictureCountsEvenWhereTheOldOneLay) {
  ASSERT_TRUE(changed());
  // Replace the bitmap many times: a freed bitmap's address (and its texture's) is soon reused.
  for (int i = 0; i < 20; ++i) {
    node->image->sprite = sprite({static_cast<std::uint8_t>(i), 0, 0, 255});
    EXPECT_TRUE(changed()) << "picture " << i;
  }
  EXPECT_LE(drawer.cached_textures(), 2u) << "textures of pictures that are gone are released";
}

// Nothing drawn before an opaque picture that covers the whole target is kept (the share card
// over the screen below it); one that lets anything show through keeps what is below.
TEST_F(ChangeFixture, AnOpaquePictureOverTheWholeTargetDropsWhatLiesBelowIt) {
  auto cover = engine::Node::make("cover");
  cover->rect.anchor_min = {0, 0};
  cover->rect.anchor_max = {1, 1};
  auto opaque = filled(4, 4, {0, 0, 255, 255});
  opaque.opaque = true;
  cover->image.emplace().sprite =
      std::make_shared<engine::Sprite>(engine::Sprite{"cover", std::make_shared<engine::Bitmap>(std::move(opaque))});
  scene.root().add(cover);
  struct Step {
    const char* what;
    std::function<void(engine::Node&)> change;
    std::size_t items;
  };
  const Step steps[] = {
      {"opaque over all", [](engine::Node&) {}, 1},
      {"see-through colour", [](engine::Node& c) { c.image->color = {255, 255, 255, 128}; }, 3},
      {"turned", [](engine::Node& c) { c.image->color = {255, 255, 255, 255}, c.rotation.z = 5; }, 3},
      {"short of the edge", [](engine::Node& c) { c.rotation.z = 0, c.rect.offset_max = {-2, 0}; }, 3},
      {"over all again", [](engine::Node& c) { c.rect.offset_max = {0, 0}; }, 1},
  };
  for (const Step& s : steps) {
    s.change(*cover);
    changed();
    EXPECT_EQ(drawer.items().size(), s.items) << s.what;
  }
}

// Labels of one fit group are drawn at one size: the short name shrinks with the long one.
TEST_F(ChangeFixture, LabelsOfAFitGroupShareTheSizeTheLongestFitsIn) {
  node->hide();
  const auto label = [&](const char* name, const char* text, const char* group, float y) {
    auto n = engine::Node::make(name);
    n->rect.set_size({60, 20});
    n->rect.set_anchored_position({0, y});
    n->text.emplace() = {};
    n->text->text = std::string(text);
    n->text->size = 20;
    n->text->min_size = 6;
    n->text->wrap = false;
    n->text->fit_group = std::string(group);
    scene.root().add(n);
  };
  label("short", "Cats", "names", 30);
  label("long", "Hippopotamuses", "names", 0);
  label("alone", "Cats", "", -30);
  changed();
  ASSERT_EQ(drawer.items().size(), 3u);
  const auto height = [&](std::size_t i) {
    return std::fabs(drawer.items()[i].quad[2].position.y - drawer.items()[i].quad[0].position.y);
  };
  EXPECT_NEAR(height(0), height(1), 0.5f) << "the group's two labels at one size";
  EXPECT_GT(height(2), height(0) + 2) << "a label of no group keeps its own size";
}

// A pop-up asked for ahead has its labels laid out, two a frame, while it is still hidden, so
// its first frame shown lays out none.
TEST_F(ChangeFixture, APopUpsTextsArePreparedAheadWhileItIsHidden) {
  auto popup = engine::Node::make("popup");
  for (const char* text : {"Wrong answer", "Unclear question", "Cancel"}) {
    auto label = engine::Node::make(text);
    label->rect.set_size({80, 20});
    label->text.emplace().text = std::string(text);
    popup->add(label);
  }
  popup->hide();
  const std::shared_ptr<engine::Node> shared = popup;
  scene.root().add(popup);
  changed();
  const std::size_t before = drawer.cached_texts();
  scene.prepare_ahead(shared);
  changed();
  EXPECT_EQ(drawer.cached_texts(), before + 2) << "two the first frame";
  changed();
  EXPECT_EQ(drawer.cached_texts(), before + 3);
  EXPECT_EQ(drawer.texts_ahead(), 0u);
  shared->show();
  changed();
  EXPECT_EQ(drawer.cached_texts(), before + 3) << "shown, it lays out nothing new";
}

}  // namespace
}  // namespace bv::test
