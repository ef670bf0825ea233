#include "catalogue/picture_cache.h"

#include <memory>
#include <span>
#include <system_error>

#include "catalogue/cache_file_name.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/files/file_bytes.h"
#include "platform/files/replace_file.h"
#include "service/call.h"

namespace bv::catalogue {

namespace fs = std::filesystem;

namespace {

std::span<const std::uint8_t> as_bytes(const std::string& body) {
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

}  // namespace

PictureCache::PictureCache(engine::Scene& scene, fs::path data_folder, const platform::ImageCodec& codec)
    : scene_(scene), data_folder_(std::move(data_folder)), codec_(codec) {}

void PictureCache::request(engine::Node& owner, engine::NodeRef widget, std::string_view identifier, std::string link) {
  if (data_folder_.empty()) return fail("no data folder to keep pictures in");
  fs::path file = cache_file(data_folder_, identifier);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) return show_stored(widget, file);
  // The routine dies with the owner (the always-shown Managers node), cancelling its transfer.
  if (!owner.visible()) return fail("the picture service's node is not shown; " + std::string(identifier) + " is not fetched");
  owner.start(fetch(std::move(widget), std::move(file), std::move(link)));
}

void PictureCache::show_stored(const engine::NodeRef& widget, const fs::path& file) {
  if (widget.expired()) return;  // fetched ahead: it is stored already
  const auto bytes = platform::read_file_bytes(file);
  if (!bytes) return fail("cannot read " + file.string());
  auto decoded = codec_.decode(*bytes);
  if (!decoded) {
    // Removed, so that the next request fetches it again instead of failing for ever.
    std::error_code ec;
    fs::remove(file, ec);
    return fail(file.string() + " is not a picture (" + decoded.error + "); removed, to be fetched again");
  }
  show(widget, std::move(*decoded.value));
}

engine::Routine PictureCache::fetch(engine::NodeRef widget, fs::path file, std::string link) {
  platform::HttpRequest get;
  get.method = "GET";
  get.url = link;
  Call call = send_request(scene_, std::move(get));
  const std::string body = co_await call;
  const platform::HttpResult& result = call.result();
  if (!result.ok) {
    fail("cannot fetch \"" + link + "\": " + (result.error.empty() ? std::string("the transfer failed") : result.error));
    co_return;
  }
  // Pictures fetched ahead are checked and stored one a frame (one to show at once): the ten of a
  // picture set, answered together, made one frame of 15-30 ms in a web page.
  if (widget.expired()) {
    while (stored_ahead_in_frame_ == scene_.clock().frame()) co_await engine::next_frame();
    stored_ahead_in_frame_ = scene_.clock().frame();
  }
  // An answer that is no picture (an error page) is not stored: it would be shown from the
  // file for ever instead of the picture.
  auto decoded = codec_.decode(as_bytes(body));
  if (!decoded) {
    fail(link + " sent no picture (status " + std::to_string(result.status) + ", " + decoded.error + "); not stored");
    co_return;
  }
  if (const auto problem = platform::replace_file(file, as_bytes(body))) {
    fail(*problem);
    co_return;
  }
  show(widget, std::move(*decoded.value));
}

void PictureCache::show(const engine::NodeRef& widget, engine::Bitmap picture) {
  const auto node = widget.lock();
  if (!node) return;  // no widget, or its tile is gone
  if (!node->raw_image) return fail(node->path() + " has no raw-image widget");
  node->raw_image->texture = std::make_shared<const engine::Bitmap>(std::move(picture));
  node->set_native_size();
}

void PictureCache::fail(std::string_view why) { scene_.log().error("LeaderBoard User : " + std::string(why)); }

}  // namespace bv::catalogue
