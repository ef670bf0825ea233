// The screenshot share on a small scene drawn in memory, as a headless run draws it: the written
// file is read back and compared with the scene that was drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "engine/node.h"
#include "engine/scene.h"
#include "frontend/headless/capture_slot.h"
#include "frontend/sdl/offscreen.h"
#include "platform/files/data_folders.h"
#include "platform/files/file_bytes.h"
#include "platform/image/image_codec.h"
#include "platform/settings/settings.h"
#include "platform/share/share_sheet.h"
#include "session/session.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Node;

constexpr Color kGrey{90, 90, 90, 255};
constexpr Color kRed{220, 30, 30, 255};
constexpr Color kBlue{40, 60, 230, 255};
constexpr Color kGreen{30, 200, 60, 255};
// Nothing in the scene is drawn in black, so a black pixel in the picture means an area the view
// did not cover.
constexpr Color kBlack{0, 0, 0, 255};

// Stands in for the platform's sheet and keeps each request, so that a test can wait for the first
// one and then inspect its attachment and texts.
struct RecordingSheet : platform::ShareSheet {
  std::vector<platform::ShareRequest> requests;
  void share(const platform::ShareRequest& r) override { requests.push_back(r); }
};

// A view of 300 × 200 units: far smaller than the capture, which draws it 1536 × 1024.
struct ShareFixture {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }, {300, 200}};
  frontend::sdl::OffscreenRenderer offscreen{{}, log};
  // The same object goes to the capture slot and into the scene's services, which joins the code
  // asking for a capture to the code that draws it.
  std::shared_ptr<platform::FrameGrab> grab = std::make_shared<platform::FrameGrab>();
  // Must stay below scene, grab and offscreen: it is built from the first two and its callback
  // draws with the third, and members are built in the order of declaration.
  frontend::headless::CaptureSlot slot{scene, grab, [this](int size) { return offscreen.capture_square(scene, size); }};
  std::shared_ptr<RecordingSheet> sheet = std::make_shared<RecordingSheet>();
  fs::path cache = fs::temp_directory_path() / ("bv_share_" + std::to_string(::getpid()));
  Node* card = nullptr;

  explicit ShareFixture(const std::string& installer = "") {
    log.set_stderr_level(engine::LogLevel::error);
    // The folder is removed but not made again, so tests that do not create it themselves also
    // check that sharing works without it.
    fs::remove_all(cache);
    auto settings = std::make_shared<platform::Settings>();
    settings->set("installer_name", installer);
    settings->set("store_page", "https://store.example/brainvale");
    scene.services().put<platform::Settings>(settings);
    scene.services().put<platform::DataFolders>(std::make_shared<platform::DataFolders>(platform::DataFolders{cache, cache}));
    scene.services().put<platform::ScreenCapture>(grab);
    scene.services().put<platform::ShareSheet>(sheet);
    add("back", 0, 0, 300, 200, kGrey);
    add("lowerLeft", 0, 0, 20, 10, kRed);
    // Blue begins at x = 280 while the square ends at 200 units, so none of it belongs in the
    // picture. A capture that squeezed the whole view into the square would show it in the upper
    // right.
    add("upperRight", 280, 190, 300, 200, kBlue);
    card = &add("card", 100, 50, 200, 150, kGreen);
    // Hidden from the start, so green can reach the picture only if the share shows the card for
    // the captured frame.
    card->hide();
    auto managers = Node::make("Managers");
    auto director = std::make_unique<Director>();
    director->gameView = scene.root().shared_from_this();
    managers->add_controller(std::move(director));
    // The registry's other screens play no part here: empty nodes of their own.
    auto ui = std::make_unique<UIManager>();
    for (engine::NodeRef* screen : {&ui->loadingScreen, &ui->mainScreen, &ui->mainLevel, &ui->subLevel, &ui->playArea,
                                    &ui->DailySpin, &ui->VipSpin, &ui->CollectPopUP, &ui->PurchasedPopUP, &ui->Setting,
                                    &ui->clickParticle}) {
      auto empty = Node::make("unused");
      empty->hide();
      *screen = empty;
      // The reference above is set first because this move empties the local pointer; the managers
      // node then holds the screen.
      managers->add(std::move(empty));
    }
    ui->shareScreen = card->shared_from_this();
    managers->add_controller(std::move(ui));
    scene.root().add(managers);
    scene.frame(1.0 / 60);
  }
  ~ShareFixture() {
    fs::remove_all(cache);
  }

  Node& add(const std::string& name, float x0, float y0, float x1, float y1, Color color) {
    auto n = Node::make(name);
    // With both anchors on the parent's lower-left corner the offsets are plain coordinates:
    // lowerLeft covers x from 0 to 20 and y from 0 to 10.
    n->rect.anchor_min = n->rect.anchor_max = {0, 0};
    n->rect.offset_min = {x0, y0};
    n->rect.offset_max = {x1, y1};
    n->image.emplace().color = color;
    return scene.root().add(std::move(n));
  }

  // Shares and runs frames until the share has been handed on (the encode takes real time).
  void share() {
    Director::Share(scene);
    // A wall-clock limit, since stepping virtual frames does not hurry the encode. When it runs
    // out the loop simply ends, and the caller's check on the number of requests fails instead of
    // the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sheet->requests.empty() && std::chrono::steady_clock::now() < deadline) {
      scene.frame(1.0 / 60);
      if (sheet->requests.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

Color at(const engine::Bitmap& b, int x, int y) {
  // Rows run from the top of the picture, so y = 1023 is the bottom row of the square. The row is
  // widened before multiplying, and the decoded pixels take four bytes each even though the file
  // has no alpha.
  const auto* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(ScreenshotShare, TheFileIsTheLowerLeftSquareInRgbOfTheViewDrawnToCoverIt) {
  ShareFixture f;
  f.share();
  ASSERT_EQ(f.sheet->requests.size(), 1u);
  EXPECT_FALSE(f.card->active()) << "the card is hidden again";
  const auto bytes = platform::read_file_bytes(f.sheet->requests[0].attachment);
  // Guards the read of byte 25. A PNG starts with 8 signature bytes and 8 of chunk length and
  // type; width and height take bytes 16 to 23, the bit depth 24 and the colour type 25.
  ASSERT_TRUE(bytes && bytes->size() > 26);
  EXPECT_EQ((*bytes)[25], 2) << "PNG colour type 2: RGB, no alpha";
  const auto decoded = platform::make_image_codec()->decode(*bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  const engine::Bitmap& png = *decoded.value;
  ASSERT_EQ(png.width, 1024);
  ASSERT_EQ(png.height, 1024);
  // The view drawn 5.12 pixels a unit, so that its 200 rows fill the square's 1024: the square
  // holds its left 200 units, and nothing of it is black.
  struct Point {
    int x, y;
    Color want;
    const char* what;
  };
  // At 5.12 pixels a unit the red corner is 102.4 by 51.2 pixels, so x = 95 is still red and x =
  // 110 is grey. The card spans x from 512 to 1024 and 256 to 768 pixels above the bottom, which
  // takes in the green point.
  for (const Point& p : {Point{5, 1023 - 5, kRed, "the view's lower-left corner"},
                         Point{95, 1023 - 45, kRed, "the corner's 20 x 10 units, scaled"},
                         Point{110, 1023 - 5, kGrey, "beside the corner"},
                         Point{700, 1024 - 500, kGreen, "the share card, shown in the captured frame"},
                         Point{256, 512, kGrey, "the view's background"},
                         Point{1023, 0, kGrey, "the far corner, 200 units right of the view's edge"}}) {
    EXPECT_EQ(at(png, p.x, p.y), p.want) << p.what;
  }
  // A step of 31 lands on both 0 and 1023, as 33 × 31 = 1023, so the samples include all four
  // edges.
  for (int y = 0; y < 1024; y += 31)
    for (int x = 0; x < 1024; x += 31) ASSERT_NE(at(png, x, y), kBlack) << x << ", " << y;
}

TEST(ScreenshotShare, SubjectAndInvitationWithTheStorePage) {
  ShareFixture f;
  f.share();
  ASSERT_EQ(f.sheet->requests.size(), 1u);
  EXPECT_EQ(f.sheet->requests[0].subject, "Brainvale");
  EXPECT_EQ(f.sheet->requests[0].text, "Download and enjoy this game. \n https://store.example/brainvale");
}

TEST(ScreenshotShare, TheFileIsNamedByTheInstallerAndAnOldOneIsReplaced) {
  struct Case {
    const char* installer;
    const char* file;
  };
  // Joined to the cache path as it stands, the last installer name would put the picture in the
  // parent folder as outside_img.png. The expected result is the bare suffix inside the cache.
  for (const Case& c : {Case{"", "_img.png"}, Case{"org.example.store", "org.example.store_img.png"},
                        Case{"../outside", "_img.png"}}) {
    // A new fixture for each case: its destructor clears the folder, so no picture from the case
    // before can satisfy the checks.
    ShareFixture f(c.installer);
    fs::create_directories(f.cache);
    // Plain text is no image, so the successful decode below proves that the old content was
    // replaced.
    std::ofstream(f.cache / c.file) << "an older picture";
    f.share();
    ASSERT_EQ(f.sheet->requests.size(), 1u) << c.installer;
    EXPECT_EQ(f.sheet->requests[0].attachment, f.cache / c.file) << c.installer;
    const auto bytes = platform::read_file_bytes(f.cache / c.file);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(platform::make_image_codec()->decode(*bytes)) << c.installer << ": replaced by the new picture";
    EXPECT_FALSE(fs::exists(f.cache.parent_path() / "outside_img.png"));
  }
}

}  // namespace
}  // namespace bv::test
