#pragma once
// A scene with the picture service on a shown "Managers" node, a fresh data folder, the real
// HTTP client polled before each frame, and a loopback HTTP server that serves pictures and
// counts the requests of each path. Frames run on the virtual clock while the test waits.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/download.h"
#include "engine/scene.h"
#include "http/loopback_server.h"
#include "platform/http/http_client.h"

namespace bv::test {

using namespace std::chrono_literals;

// PNG bytes of a `width` x `height` picture of one colour.
std::string png_of(int width, int height, std::uint8_t red);

// Serves GET /<name> with what was put under that name, and counts every request.
class PictureServer {
 public:
  PictureServer();
  // A body for /<name>, with its status and type; `delay` holds the answer back.
  void put(const std::string& name, std::string body, int status = 200, std::string type = "image/png",
           std::chrono::milliseconds delay = 0ms);
  [[nodiscard]] std::string url(const std::string& name) const { return server_.url("/" + name); }
  [[nodiscard]] int requests(const std::string& name) const;
  [[nodiscard]] int requests() const;

 private:
  struct Answer {
    std::string body;
    int status;
    std::string type;
    std::chrono::milliseconds delay;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> counts_;
  LoopbackServer server_;
};

class PictureScene {
 public:
  explicit PictureScene(bool with_download = true);
  ~PictureScene();

  engine::Scene& scene() { return scene_; }
  [[nodiscard]] const std::filesystem::path& data() const { return data_; }
  // The folder the data folder is in (nothing of the game's may appear there).
  [[nodiscard]] const std::filesystem::path& outside() const { return root_; }

  // A node with a raw-image widget showing a 1 x 1 placeholder.
  std::shared_ptr<engine::Node> tile(const std::string& name);
  static const engine::Texture& placeholder();

  // Runs frames of 1/60 s until `done` holds; false when `limit` of wall time passed first.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms);
  void run_for(std::chrono::milliseconds span);
  void frames(int n);

  // The error lines logged so far that contain `part`.
  [[nodiscard]] int errors_with(const std::string& part) const;
  [[nodiscard]] std::vector<std::string> errors() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path data_;
  engine::Log log_;
  std::vector<std::string> errors_;
  engine::Scene scene_;
  std::shared_ptr<platform::HttpClient> client_;
  engine::Connection poll_;
  std::shared_ptr<engine::Node> managers_;
};

}  // namespace bv::test
