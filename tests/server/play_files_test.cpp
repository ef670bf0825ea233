// The web game's folder as the service serves it at /play/: files with their types and the
// isolation headers, the page's settings pointing at the service, and nothing outside it.
#include "server/play_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bv::server {
namespace {

namespace fs = std::filesystem;

class PlayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder's name, so the tests of this fixture don't
    // share files.
    root_ = fs::temp_directory_path() / ("bv-play-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "site" / "pictures");
    write("site/index.html", "<html>");
    write("site/brainvale.wasm", "wasm");
    write("site/pictures/a.png", "png");
    // Lies beside site, the folder being served, as the target for the paths that try to climb
    // out.
    write("secret.txt", "outside");
  }
  void TearDown() override { fs::remove_all(root_); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends. Its
  // folder must already exist.
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

  // Calls play_file directly, with no server running. An empty result means the path is not its
  // business, which differs from a 404 answer.
  std::optional<HttpResponse> get(const std::string& path, const std::string& method = "GET") {
    HttpRequest request;
    request.method = method;
    request.path = path;
    return play_file(root_ / "site", request);
  }

  fs::path root_;
};

// The value of the first header with this name, or an empty string when there is none, so a
// missing header fails the comparisons below.
std::string header(const HttpResponse& r, std::string_view name) {
  for (const auto& [n, v] : r.headers) {
    if (same_ascii_text(n, name)) return v;
  }
  return {};
}

TEST_F(PlayFiles, FilesComeWithTheirTypeAndTheIsolationHeaders) {
  struct Case {
    std::string path, type, body;
  };
  // The bare folder path answers with index.html, hence the same type and body in the first two
  // cases.
  for (const Case& c : {Case{"/play/", "text/html; charset=utf-8", "<html>"},
                        Case{"/play/index.html", "text/html; charset=utf-8", "<html>"},
                        Case{"/play/brainvale.wasm", "application/wasm", "wasm"},
                        Case{"/play/pictures/a.png", "image/png", "png"}}) {
    SCOPED_TRACE(c.path);
    const auto r = get(c.path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->content_type, c.type);
    EXPECT_EQ(r->body, c.body);
    // Browsers isolate a page only when it comes with both headers, and shared memory for
    // WebAssembly threads depends on that.
    EXPECT_EQ(header(*r, "Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(header(*r, "Cross-Origin-Embedder-Policy"), "require-corp");
  }
}

TEST_F(PlayFiles, ThePageIsToldToUseThisService) {
  const auto r = get("/play/web-settings.json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // SetUp writes no such file, so the service makes this answer itself. Seen from /play/,
  // "../api/" leads to /api/ on the same host.
  EXPECT_EQ(r->body, R"({"APILink": "../api/"})");
}

TEST_F(PlayFiles, NothingOutsideTheFolderOrMissingIsServed) {
  // Under /play/ a refusal is a 404 answer rather than an empty result, also for a folder, a dot
  // file and a doubled slash.
  for (const std::string path : {"/play/../secret.txt", "/play/pictures/../../secret.txt", "/play/.hidden", "/play/nothing.js",
                                 "/play/pictures", "/play//index.html"}) {
    SCOPED_TRACE(path);
    const auto r = get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body, "not found");
  }
}

TEST_F(PlayFiles, OtherPathsAndMethodsAreLeftToTheService) {
  EXPECT_FALSE(get("/api/login"));
  // Shares the letters of /play but not the whole path segment, so it must not match.
  EXPECT_FALSE(get("/playground/x"));
  EXPECT_FALSE(get("/play/index.html", "POST"));
  // Without the final slash the browser would resolve the page's relative addresses against the
  // root, so the bare path redirects to /play/.
  const auto bare = get("/play");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 308);
  EXPECT_EQ(header(*bare, "Location"), "/play/");
}

}  // namespace
}  // namespace bv::server
