// Opaque pictures are kept in the target's own format, so SDL's software renderer scales them
// straight into it, and fitted to the size they are shown at; the colours must come through.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "frontend/sdl/fit_ahead.h"
#include "frontend/sdl/texture_cache.h"
#include "frontend_sdl/pixels.h"

namespace bv::test {
namespace {

struct Target {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface;
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer;
  explicit Target(Uint32 format)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, format), &SDL_FreeSurface),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, &SDL_DestroyRenderer) {}

  engine::Color at(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
    return {r, g, b, 255};
  }
};

Uint32 format_of(SDL_Texture* t) {
  Uint32 format = 0;
  SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
  return format;
}

TEST(TextureFormat, OpaquePicturesTakeTheTargetsFormatAndKeepTheirColours) {
  for (const Uint32 target_format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
    Target target(target_format);
    ASSERT_TRUE(target.renderer) << SDL_GetError();
    engine::Bitmap picture = filled(4, 4, {200, 40, 10, 255});
    set_pixel(picture, 3, 3, {10, 60, 220, 255});
    picture.opaque = true;
    const auto texture = frontend::sdl::make_texture(*target.renderer, picture, target_format);
    ASSERT_TRUE(texture);
    EXPECT_EQ(format_of(texture.get()), target_format) << SDL_GetPixelFormatName(target_format);
    const SDL_Rect whole{0, 0, 8, 8};
    SDL_RenderCopy(target.renderer.get(), texture.get(), nullptr, &whole);
    SDL_RenderPresent(target.renderer.get());
    EXPECT_TRUE(near(target.at(1, 1), {200, 40, 10, 255})) << describe(target.at(1, 1));
    EXPECT_TRUE(near(target.at(7, 7), {10, 60, 220, 255})) << describe(target.at(7, 7));

    // A picture that may be transparent keeps its alpha channel.
    picture.opaque = false;
    EXPECT_EQ(format_of(frontend::sdl::make_texture(*target.renderer, picture, target_format).get()),
              static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  }
}

SDL_Point size_of(SDL_Texture* t) {
  SDL_Point size{0, 0};
  SDL_QueryTexture(t, nullptr, nullptr, &size.x, &size.y);
  return size;
}

// The software renderer would scale a large picture on every draw; fitted, it is scaled once.
TEST(TextureFormat, PicturesShownSmallerAreFittedOnceUntilTheirSizeKeepsChanging) {
  Target target(SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(target.renderer) << SDL_GetError();
  frontend::sdl::TextureSerial serial;
  frontend::sdl::TextureCache cache(*target.renderer, serial);
  cache.set_target_format(SDL_PIXELFORMAT_RGB888);
  cache.set_fit_pictures(true);
  engine::Bitmap halves = filled(16, 16, {200, 40, 10, 255});
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) set_pixel(halves, x, y, {10, 60, 220, 255});
  halves.opaque = true;
  const auto picture = std::make_shared<const engine::Bitmap>(halves);

  const auto fitted = cache.get(picture, {8, 8});
  ASSERT_TRUE(fitted.texture);
  EXPECT_EQ(size_of(fitted.texture).x, 8);
  EXPECT_EQ(cache.get(picture, {8, 8}).serial, fitted.serial) << "the same size is fitted once";
  const SDL_Rect at{0, 0, 8, 8};
  SDL_RenderCopy(target.renderer.get(), fitted.texture, nullptr, &at);
  SDL_RenderPresent(target.renderer.get());
  EXPECT_TRUE(near(target.at(1, 4), {200, 40, 10, 255})) << describe(target.at(1, 4));
  EXPECT_TRUE(near(target.at(6, 4), {10, 60, 220, 255})) << describe(target.at(6, 4));

  // Not for pictures shown at their size or larger, nor drawn turned or in part ({0, 0}).
  EXPECT_EQ(size_of(cache.get(picture, {16, 16}).texture).x, 16);
  EXPECT_EQ(size_of(cache.get(picture, {0, 0}).texture).x, 16);
  // A size that keeps changing (an animation) goes back to the full picture for good.
  for (int w = 9; w <= 12; ++w) cache.get(picture, {w, w});
  EXPECT_EQ(size_of(cache.get(picture, {13, 13}).texture).x, 16);
  EXPECT_EQ(size_of(cache.get(picture, {8, 8}).texture).x, 16);

  // Pictures that may be transparent are fitted too, and keep their alpha; caches that do not
  // fit keep the full size.
  halves.opaque = false;
  const auto transparent = std::make_shared<const engine::Bitmap>(halves);
  const auto fitted_transparent = cache.get(transparent, {8, 8});
  EXPECT_EQ(size_of(fitted_transparent.texture).x, 8);
  EXPECT_EQ(format_of(fitted_transparent.texture), static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  EXPECT_FALSE(fitted_transparent.opaque);
  frontend::sdl::TextureCache plain(*target.renderer, serial);
  EXPECT_EQ(size_of(plain.get(picture, {8, 8}).texture).x, 16);
}

// A node showing a picture over the whole 32 x 32 view.
engine::Node& picture_node(engine::Node& parent, const std::string& name, engine::Bitmap bitmap) {
  auto n = engine::Node::make(name);
  n->rect.anchor_min = n->rect.anchor_max = {0, 0};
  n->rect.offset_min = {0, 0};
  n->rect.offset_max = {32, 32};
  n->image.emplace().sprite =
      std::make_shared<engine::Sprite>(engine::Sprite{name, std::make_shared<engine::Bitmap>(std::move(bitmap))});
  return parent.add(std::move(n));
}

// The window's first screen is fitted on the loading thread; the window's cache takes it.
TEST(TextureFormat, TheFirstScreensPicturesAreFittedAheadAndTakenOnce) {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }, {32, 32}};
  engine::Bitmap back = filled(32, 32, {200, 40, 10, 255});
  back.opaque = true;
  engine::Node& full = picture_node(scene.root(), "back", back);
  engine::Node& glass = picture_node(scene.root(), "glass", filled(32, 32, {0, 0, 0, 128}));
  glass.image->color.a = 0;  // draws nothing: not fitted
  engine::Node& turned = picture_node(scene.root(), "turned", back);
  turned.rotation.z = 30;  // not upright: not fitted

  frontend::sdl::FittedPictures ahead;
  frontend::sdl::fit_ahead(scene, {16, 24}, SDL_PIXELFORMAT_RGB888, ahead);  // the 32 x 32 view fits a 16 x 24 window at 16 x 16
  const auto bitmap = full.image->sprite->bitmap();
  EXPECT_FALSE(ahead.take(turned.image->sprite->bitmap().get(), {16, 16}));
  EXPECT_FALSE(ahead.take(glass.image->sprite->bitmap().get(), {16, 16}));
  const auto pixels = ahead.take(bitmap.get(), {16, 16});
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->w, 16);
  EXPECT_EQ(pixels->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
  EXPECT_FALSE(ahead.take(bitmap.get(), {16, 16})) << "taken once";

  Target target(SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(target.renderer) << SDL_GetError();
  auto handed = std::make_shared<frontend::sdl::FittedPictures>();
  frontend::sdl::fit_ahead(scene, {16, 24}, SDL_PIXELFORMAT_BGR888, *handed);  // another format than the target's
  frontend::sdl::TextureSerial serial;
  frontend::sdl::TextureCache cache(*target.renderer, serial);
  cache.set_target_format(SDL_PIXELFORMAT_RGB888);
  cache.set_fit_pictures(true);
  cache.set_fitted_ahead(handed);
  const auto texture = cache.get(bitmap, {16, 16});
  ASSERT_TRUE(texture.texture);
  EXPECT_EQ(size_of(texture.texture).x, 16);
  EXPECT_FALSE(handed->take(bitmap.get(), {16, 16})) << "the cache took the fitted pixels";
  const SDL_Rect at{0, 0, 8, 8};
  SDL_RenderCopy(target.renderer.get(), texture.texture, nullptr, &at);
  SDL_RenderPresent(target.renderer.get());
  EXPECT_TRUE(near(target.at(4, 4), {200, 40, 10, 255})) << describe(target.at(4, 4));
}

}  // namespace
}  // namespace bv::test
