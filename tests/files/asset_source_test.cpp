// The assets read as they are needed: from the asset folder, or fetched below a page's address;
// a refused path, a missing file and a failed or refused fetch give no bytes and say why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontend_sdl/pixels.h"
#include "platform/files/asset_source.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using platform::AssetSource;

// The callback holds references to this function's locals, so it has to run before get() returns.
// That suits a source that answers at once, not one that answers at a later poll.
AssetSource::Got got_from(AssetSource& source, const std::string& path) {
  AssetSource::Got got;
  bool done = false;
  source.get(path, [&](AssetSource::Got g) {
    got = std::move(g);
    done = true;
  });
  EXPECT_TRUE(done) << "a file is given at once";
  return got;
}

TEST(AssetSource, ReadsFilesBelowTheAssetFolder) {
  const fs::path dir = fresh_dir("asset-source");
  fs::create_directories(dir / "puzzles" / "pictures");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the source reads it.
  std::ofstream(dir / "puzzles" / "pictures" / "cat.png") << "png";
  platform::FileAssetSource source(dir);
  EXPECT_EQ(got_from(source, "puzzles/pictures/cat.png").bytes, (std::vector<std::uint8_t>{'p', 'n', 'g'}));
  const auto missing = got_from(source, "puzzles/pictures/dog.png");
  EXPECT_FALSE(missing.bytes);
  // A file that cannot be read is named with its full path, while a path that leaves the folder is
  // refused with a fixed text.
  EXPECT_EQ(missing.problem, "cannot read " + (dir / "puzzles" / "pictures" / "dog.png").string());
  EXPECT_EQ(got_from(source, "../secret.png").problem, "refused path");
  fs::remove_all(dir);
}

// An HttpClient without a network: send() records the request and queues its answer, and nothing
// is delivered until poll(). Set `result` before sending, because each queued answer takes its own
// copy at that moment.
class Answering final : public platform::HttpClient {
 public:
  platform::HttpResult result;
  std::vector<platform::HttpRequest> sent;
  std::vector<std::function<void()>> ready;
  RequestId send(platform::HttpRequest request, std::function<void(platform::HttpResult)> on_done) override {
    sent.push_back(request);
    ready.push_back([on_done = std::move(on_done), r = result] { on_done(r); });
    // The size after the push serves as the id, so ids start at 1 and do not repeat.
    return sent.size();
  }
  void cancel(RequestId) override {}
  std::size_t poll() override {
    // The queue is emptied before its callbacks run, so a callback that sends again adds to the
    // next poll instead of changing the vector being walked.
    auto now = std::move(ready);
    ready.clear();
    for (auto& f : now) f();
    return now.size();
  }
  std::size_t in_flight() const override { return ready.size(); }
};

TEST(AssetSource, FetchesBelowThePagesAddressAndSaysWhyNot) {
  struct Case {
    platform::HttpResult result;
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string problem;
  };
  const std::string url = "https://play.example/game/puzzles/pictures/cat.png";
  // An exchange that worked but ended in 404 gives no bytes, just like one that failed. The
  // problem then carries the status in the first case and the client's own error text in the
  // second.
  const Case cases[] = {
      {{true, 200, "png", {}}, std::vector<std::uint8_t>{'p', 'n', 'g'}, ""},
      {{true, 404, "", {}}, std::nullopt, url + ": HTTP 404"},
      {{false, 0, "", "offline"}, std::nullopt, url + ": offline"},
  };
  for (const Case& c : cases) {
    auto http = std::make_shared<Answering>();
    http->result = c.result;
    platform::HttpAssetSource source("https://play.example/game/", http);
    std::optional<AssetSource::Got> got;
    source.get("puzzles/pictures/cat.png", [&](AssetSource::Got g) { got = std::move(g); });
    EXPECT_FALSE(got) << "answered at the client's poll";
    http->poll();
    ASSERT_TRUE(got);
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].method, "GET");
    EXPECT_EQ(http->sent[0].url, url);
    EXPECT_EQ(got->bytes, c.bytes) << c.problem;
    EXPECT_EQ(got->problem, c.problem);
  }
  auto http = std::make_shared<Answering>();
  platform::HttpAssetSource source("https://play.example/game/", http);
  std::string problem;
  // The refusal arrives inside get(): poll() is not called here, and no request may have been
  // sent.
  source.get("../../etc/passwd", [&](AssetSource::Got g) { problem = g.problem; });
  EXPECT_EQ(problem, "refused path");
  EXPECT_TRUE(http->sent.empty()) << "nothing fetched";
}

}  // namespace
}  // namespace bv::test
