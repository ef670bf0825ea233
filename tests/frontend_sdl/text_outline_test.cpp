// A label's outline lies under its glyphs: one line of text wrapped at its box keeps to one line
// in its outline too, even when the glyphs fill the box (the outline is wider than the box then).
#include "frontend/sdl/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log.h"

namespace bv::test {
namespace {

TEST(TextOutline, IsTheGlyphsGrownOnEverySideWhenTheTextJustFillsItsBox) {
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::error);
  frontend::sdl::FontCache fonts(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts", log);
  engine::Text text;
  text.text = "2000";
  text.size = 40;
  text.wrap = true;
  constexpr int outline = 5;
  // The box as wide as the glyphs, and a box with room to spare.
  const frontend::sdl::LaidOutText loose = frontend::sdl::lay_out_text(fonts, text, {400, 100}, 1.0f, 1.0f, 0);
  ASSERT_TRUE(loose.surface);
  for (const int width : {loose.surface->w, 400}) {
    const engine::Vec2 box{static_cast<float>(width), 100};
    const frontend::sdl::LaidOutText laid = frontend::sdl::lay_out_text(fonts, text, box, 1.0f, 1.0f, 0);
    const frontend::sdl::SurfacePtr edge = frontend::sdl::outline_text(fonts, text, box, 1.0f, laid.size, outline);
    ASSERT_TRUE(laid.surface && edge) << "box " << width;
    EXPECT_EQ(edge->h, laid.surface->h + 2 * outline) << "box " << width << ": the outline broke into lines";
    EXPECT_EQ(edge->w, laid.surface->w + 2 * outline) << "box " << width;
  }
}

}  // namespace
}  // namespace bv::test
