// The parts of the share: the square cut from a frame, the picture's name and the desktop's share.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/share/file_share_sheet.h"
#include "platform/share/screen_capture.h"
#include "platform/share/share_file_name.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// A frame whose pixel (x, y) holds (x, y, 7) (and alpha 200 for RGBA), rows top to bottom.
std::vector<std::uint8_t> frame(int w, int h, int bpp) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * bpp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = &out[(static_cast<std::size_t>(y) * w + x) * bpp];
      // The frames here are at most 6 pixels on a side, so both coordinates fit a byte and each
      // pixel tells where it came from.
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
      // Differs from the other channels, so a cut that stepped through RGBA pixels by three bytes,
      // or kept the alpha, would show up in the comparison.
      if (bpp == 4) p[3] = 200;
    }
  return out;
}

TEST(LowerLeftSquare, FrameRowsAndColumnsLandFromTheLowerLeftAndTheRestIsBlack) {
  struct Case {
    int w, h, bpp, size;
  };
  // In turn: a frame wider but lower than the square, in RGB and in RGBA; one narrower but taller;
  // and one larger both ways, where nothing is left black.
  for (const Case& c : {Case{5, 3, 3, 4}, Case{5, 3, 4, 4}, Case{3, 6, 4, 4}, Case{6, 6, 3, 4}}) {
    const auto pixels = frame(c.w, c.h, c.bpp);
    const auto square = platform::lower_left_square(pixels.data(), c.w, c.h, c.w * c.bpp, c.bpp, c.size);
    ASSERT_EQ(square.width, c.size);
    ASSERT_EQ(square.rgb.size(), static_cast<std::size_t>(c.size * c.size * 3));
    for (int r = 0; r < c.size; ++r)
      for (int x = 0; x < c.size; ++x) {
        // Bottom rows are aligned. For 5 x 3 into 4, row 0 gives y = -1 and is black, while row 3
        // gives y = 2, the frame's last. For 3 x 6, row 0 gives y = 2, so the top two rows are
        // dropped.
        const int y = c.h - c.size + r;  // the frame's row at the square's row r
        const auto* p = &square.rgb[(static_cast<std::size_t>(r) * c.size + x) * 3];
        const bool inside = y >= 0 && x < c.w;
        const std::vector<int> want = inside ? std::vector<int>{x, y, 7} : std::vector<int>{0, 0, 0};
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), want) << c.w << "x" << c.h << " at " << x << "," << r;
      }
  }
}

TEST(ShareFileName, InstallerNameThenImgPngAndNoOtherFolderNorTooLongAName) {
  // The suffix has 8 characters, so 247 letters make a name of exactly 255.
  const std::string kLongest(255 - 8, 'a');  // with "_img.png", the longest name file systems take
  const std::string kLongestName = kLongest + "_img.png";
  const std::string kTooLong(300, 'a');
  struct Case {
    const char* installer;
    const char* name;
    bool problem;
  };
  // An unusable installer name falls back to the bare suffix and reports a problem. An empty one
  // gives the same file name with no problem, so the name alone does not tell the two apart.
  for (const Case& c : {Case{"", "_img.png", false}, Case{"com.example.market", "com.example.market_img.png", false},
                        Case{"../up", "_img.png", true}, Case{"a/b", "_img.png", true}, Case{"..", "_img.png", true},
                        Case{"a\\b", "_img.png", true}, Case{"line\nbreak", "_img.png", true},
                        Case{kLongest.c_str(), kLongestName.c_str(), false},
                        Case{kTooLong.c_str(), "_img.png", true}}) {
    const auto got = platform::share_file_name(c.installer);
    EXPECT_EQ(got.name, c.name) << c.installer;
    EXPECT_EQ(!got.problem.empty(), c.problem) << c.installer;
  }
}

// Keeps the shown texts in order, so a test can check both the wording and that no further toast
// appeared.
struct RecordingToasts : platform::Toasts {
  std::vector<std::string> shown;
  void show(const std::string& text) override { shown.push_back(text); }
};

TEST(FileShareSheet, WritesTheMessageBesideThePictureAndSaysWhere) {
  const fs::path dir = fs::temp_directory_path() / ("bv_file_share_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::Log log;
  auto toasts = std::make_shared<RecordingToasts>();
  platform::FileShareSheet sheet(toasts, log);
  // The picture is never created here: its path alone decides where the message goes, with the
  // extension changed from .png to .txt.
  sheet.share({.attachment = dir / "_img.png",
               .subject = "Brainvale",
               .text = "Download and enjoy this game. \n https://store.example",
               .saved_toast = "Saved to \u2026/_img.png",
               .not_saved_toast = "Could not save the message",
               .downloaded_toast = {}});
  std::ifstream in(dir / "_img.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Subject: Brainvale\n\nDownload and enjoy this game. \n https://store.example\n");
  // Comparing the whole list also rules out a second toast, such as the one for a failed save.
  EXPECT_EQ(toasts->shown, std::vector<std::string>{"Saved to \u2026/_img.png"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bv::test
