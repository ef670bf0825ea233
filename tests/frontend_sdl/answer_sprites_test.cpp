// Right and wrong are not told by colour alone: besides the tick and the cross, the three answer
// pictures differ in lightness enough to be told apart in greyscale (and by players who do not
// see red and green apart).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/image/image_codec.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// CIE lightness L* (0 to 100) of the picture's mean relative luminance, over pixels that are
// mostly opaque.
double lightness(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto decoded = platform::make_image_codec()->decode(bytes);
  if (!decoded) ADD_FAILURE() << file << ": " << decoded.error;
  if (!decoded) return -1;
  const auto linear = [](std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  double sum = 0;
  long count = 0;
  const auto& px = decoded.value->rgba;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    if (px[i + 3] < 200) continue;
    sum += 0.2126 * linear(px[i]) + 0.7152 * linear(px[i + 1]) + 0.0722 * linear(px[i + 2]);
    ++count;
  }
  const double y = count ? sum / static_cast<double>(count) : 0;
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

// Lightness apart by at least this much (of 100) reads as different in greyscale.
constexpr double kApart = 10;

TEST(AnswerSprites, NormalRightAndWrongDifferInLightness) {
  const fs::path play = fs::path(BV_SOURCE_ROOT) / "assets" / "sprites" / "play";
  const std::map<std::string, double> l = {{"normal", lightness(play / "answer_normal.png")},
                                           {"right", lightness(play / "answer_right.png")},
                                           {"wrong", lightness(play / "answer_wrong.png")}};
  for (const auto& [a, la] : l)
    for (const auto& [b, lb] : l)
      if (a < b) {
        EXPECT_GE(std::fabs(la - lb), kApart) << a << " L*=" << la << ", " << b << " L*=" << lb;
      }
}

TEST(AnswerSprites, TheTickAndTheCrossDifferInLightnessToo) {
  const fs::path play = fs::path(BV_SOURCE_ROOT) / "assets" / "sprites" / "play";
  const double right = lightness(play / "mark_right.png"), wrong = lightness(play / "mark_wrong.png");
  EXPECT_GE(std::fabs(right - wrong), kApart) << "tick L*=" << right << ", cross L*=" << wrong;
}

}  // namespace
}  // namespace bv::test
