#include <gtest/gtest.h>

#include "engine/sprites.h"

namespace {

using namespace bv::engine;

TEST(Sprites, WithAProbeDecodeOnlyWhenFirstDrawnAndOnce) {
  int decoded = 0;
  Sprites sprites([&](std::string_view) {
    ++decoded;
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = 2;
    return Texture(b);
  });
  sprites.set_probe([](std::string_view path) { return path != "missing"; });
  EXPECT_EQ(sprites.get("missing"), nullptr);
  const SpriteRef s = sprites.get("Button/play");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->path, "Button/play");
  EXPECT_EQ(decoded, 0);
  EXPECT_EQ(s->bitmap()->width, 2);
  EXPECT_EQ(sprites.get("Button/play")->bitmap()->height, 2);
  EXPECT_EQ(decoded, 1);
}

}  // namespace
