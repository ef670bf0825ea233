#pragma once
// Where the game's assets that are not read at start come from, one file at a time as it is
// needed (the word puzzles' pictures): a desktop reads them from the asset folder; a web page
// fetches them from its own folder, where its service worker keeps them for offline play.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace bv::platform {

class AssetSource {
 public:
  struct Got {
    std::optional<std::vector<std::uint8_t>> bytes;  // none when the file cannot be had
    std::string problem;                             // why, when there are none
  };
  using Done = std::function<void(Got)>;

  virtual ~AssetSource() = default;
  // Gets the file at `path` below the asset folder (a resource path with its extension, see
  // resource_path.h; any other is refused). `done` runs on the frame thread: at once for a
  // file, at a later frame for a fetch.
  virtual void get(const std::string& path, Done done) = 0;
};

// Reads <assets>/<path>.
class FileAssetSource final : public AssetSource {
 public:
  explicit FileAssetSource(std::filesystem::path assets) : assets_(std::move(assets)) {}
  void get(const std::string& path, Done done) override;

 private:
  std::filesystem::path assets_;
};

// Fetches <base><path> (base ends with "/"); the answers come with the client's poll().
class HttpAssetSource final : public AssetSource {
 public:
  HttpAssetSource(std::string base, std::shared_ptr<HttpClient> http) : base_(std::move(base)), http_(std::move(http)) {}
  void get(const std::string& path, Done done) override;

 private:
  std::string base_;
  std::shared_ptr<HttpClient> http_;
};

}  // namespace bv::platform
