/*
 * Sets up an engine scene, an HTTP client and a loopback server so that a test can drive picture
 * downloads frame by frame. The server answers from a map that the test fills and counts what was
 * asked for; one mutex guards both maps, because handlers run on server threads while the test
 * writes and reads. The client is polled before each frame, so a response reaches the scene while
 * frames run, and a test must keep running frames to see a download finish. Logged errors are
 * collected on the side for later checks.
 */
#include "catalogue/picture_scene.h"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "platform/files/data_folders.h"
#include "platform/http/curl_http_client.h"
#include "platform/image/image_codec.h"
#include "session/session.h"

namespace bv::test {

namespace fs = std::filesystem;

std::string png_of(int width, int height, std::uint8_t red) {
  engine::Bitmap b{width, height, {}, true};
  // Four bytes per pixel, so a 2 x 3 picture takes 24. The resize fills with zeros, which is why
  // the loop sets red and alpha and leaves green and blue alone.
  b.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = red;
    b.rgba[i + 3] = 255;
  }
  const auto png = platform::make_image_codec()->encode_png(b);
  return {png.value->begin(), png.value->end()};
}

PictureServer::PictureServer() {
  server_.routes().Get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
    std::optional<Answer> answer;
    {
      // The lock covers the count and a copy of the answer and ends before the hold below, so a
      // delayed answer does not block put, requests or another handler.
      const std::lock_guard lock(mutex_);
      // Counted before the lookup, so a request for a name that was never put counts too.
      ++counts_[request.matches[1]];
      if (const auto it = answers_.find(request.matches[1]); it != answers_.end()) answer = it->second;
    }
    if (!answer) {
      response.status = 404;
      response.set_content("<html><body>Not Found</body></html>", "text/html");
      return;
    }
    if (answer->delay > 0ms) server_.hold(answer->delay);
    response.status = answer->status;
    response.set_content(answer->body, answer->type);
  });
  // Started after the route is registered, so no request can arrive before there is a handler for
  // it.
  server_.start();
}

void PictureServer::put(const std::string& name, std::string body, int status, std::string type, std::chrono::milliseconds delay) {
  const std::lock_guard lock(mutex_);
  // A second put under the same name replaces the answer, while the count of its requests goes on.
  answers_[name] = Answer{std::move(body), status, std::move(type), delay};
}

int PictureServer::requests(const std::string& name) const {
  const std::lock_guard lock(mutex_);
  const auto it = counts_.find(name);
  return it == counts_.end() ? 0 : it->second;
}

int PictureServer::requests() const {
  const std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& [name, count] : counts_) n += count;
  return n;
}

namespace {

fs::path fresh_folder() {
  // mkdtemp writes the final name over the X's in place, so it needs this writable string, which
  // then holds the path of the new folder.
  std::string pattern = (fs::temp_directory_path() / "bv-pictures-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace

// Members are initialised in the order the class declares them: root_ must come before data_,
// which is built from it, and log_ before scene_, which is given it.
PictureScene::PictureScene(bool with_download)
    : root_(fresh_folder()),
      data_(root_ / "data"),
      scene_(log_, [](std::string_view) { return engine::Texture{}; }),
      client_(platform::make_curl_http_client({})) {
  fs::create_directories(data_);
  log_.set_stderr_level(engine::LogLevel::error);
  log_.add_observer([this](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::error) errors_.emplace_back(line);
  });
  scene_.services().put<platform::HttpClient>(client_);
  scene_.services().put<platform::DataFolders>(std::make_shared<platform::DataFolders>(platform::DataFolders{data_, root_ / "cache"}));
  poll_ = scene_.before_frame.attach([client = client_.get()] { client->poll(); });
  managers_ = engine::Node::make("Managers");
  if (with_download) managers_->add_controller(std::make_unique<Download>());
  scene_.root().add(managers_);
  scene_.frame(1.0 / 60.0);  // creates the controllers
}

PictureScene::~PictureScene() {
  // With an error code, a folder that cannot be removed does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

const engine::Texture& PictureScene::placeholder() {
  // Made once, so each tile starts with the same texture and a test can tell by comparing pointers
  // whether it was replaced.
  static const engine::Texture one = std::make_shared<const engine::Bitmap>(engine::Bitmap{1, 1, {0, 0, 0, 255}, true});
  return one;
}

std::shared_ptr<engine::Node> PictureScene::tile(const std::string& name) {
  auto node = engine::Node::make(name);
  node->raw_image.emplace().texture = placeholder();
  node->rect.set_size({10, 10});
  scene_.root().add(node);
  return node;
}

bool PictureScene::run_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline and before the first frame: if it already holds,
  // no frame runs and the result is true even with a limit of zero. The sleep gives the server
  // real time to answer, while each turn moves the scene on by 1/60 s, so scene time can run well
  // ahead of wall time.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    scene_.frame(1.0 / 60.0);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void PictureScene::run_for(std::chrono::milliseconds span) {
  // The condition never holds, so this ends at the deadline and the false it returns means
  // nothing.
  run_until([] { return false; }, span);
}

void PictureScene::frames(int n) {
  for (int i = 0; i < n; ++i) scene_.frame(1.0 / 60.0);
}

int PictureScene::errors_with(const std::string& part) const {
  int n = 0;
  for (const auto& line : errors_) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

std::vector<std::string> PictureScene::errors() const { return errors_; }

}  // namespace bv::test
