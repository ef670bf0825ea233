// The renderer tells a changed frame from a repeated one, so that a window can skip redrawing.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bv::test
