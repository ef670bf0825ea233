/*
 * Delivers an asset's bytes, or the reason there are none, through `done`. Both sources turn down
 * a refused path before reading or sending; the file source answers before get() returns, the HTTP
 * one from the client's callback.
 */
#include "platform/files/asset_source.h"

#include <utility>

#include "platform/files/file_bytes.h"
#include "platform/files/resource_path.h"

namespace bv::platform {

void FileAssetSource::get(const std::string& path, Done done) {
  const auto file = resource_file(assets_, path, "");
  if (!file) return done({std::nullopt, "refused path"});
  auto bytes = read_file_bytes(*file);
  if (!bytes) return done({std::nullopt, "cannot read " + file->string()});
  done({std::move(bytes), {}});
}

void HttpAssetSource::get(const std::string& path, Done done) {
  if (!is_safe_resource_path(path)) return done({std::nullopt, "refused path"});
  const std::string url = base_ + path;
  // Owns its address and `done` and does not use `this`, so it does not depend on the source still
  // existing.
  http_->send({"GET", url, {}, {}}, [url, done = std::move(done)](HttpResult result) {
    if (!result.ok) return done({std::nullopt, url + ": " + result.error});
    if (result.status != 200) return done({std::nullopt, url + ": HTTP " + std::to_string(result.status)});
    done({std::vector<std::uint8_t>(result.body.begin(), result.body.end()), {}});
  });
}

}  // namespace bv::platform
