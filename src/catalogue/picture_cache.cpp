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

// Every failure's line.
void fail(const PictureCache::Place& place, std::string_view why) { place.scene.log().error("LeaderBoard User : " + std::string(why)); }

std::optional<engine::Bitmap> read_stored(const PictureCache::Place& place, const fs::path& file) {
  const auto bytes = platform::read_file_bytes(file);
  if (!bytes) {
    fail(place, "cannot read " + file.string());
    return std::nullopt;
  }
  auto decoded = place.codec->decode(*bytes);
  if (!decoded) {
    // Removed, so that the next request fetches it again instead of failing for ever.
    std::error_code ec;
    fs::remove(file, ec);
    fail(place, file.string() + " is not a picture (" + decoded.error + "); removed, to be fetched again");
    return std::nullopt;
  }
  return std::move(*decoded.value);
}

engine::Task<std::optional<engine::Bitmap>> fetch(std::shared_ptr<const PictureCache::Place> place, fs::path file, std::string link, bool ahead) {
  platform::HttpRequest get;
  get.method = "GET";
  get.url = link;
  Call call = send_request(place->scene, std::move(get));
  const std::string body = co_await call;
  const platform::HttpResult& result = call.result();
  if (!result.ok) {
    fail(*place, "cannot fetch \"" + link + "\": " + (result.error.empty() ? std::string("the transfer failed") : result.error));
    co_return std::nullopt;
  }
  // Pictures fetched ahead are checked and stored one a frame (one to show at once): the ten of a
  // picture set, answered together, made one frame of 15-30 ms in a web page.
  if (ahead) {
    while (place->stored_ahead_in_frame == place->scene.clock().frame()) co_await engine::next_frame();
    place->stored_ahead_in_frame = place->scene.clock().frame();
  }
  // An answer that is no picture (an error page) is not stored: it would be shown from the
  // file for ever instead of the picture.
  auto decoded = place->codec->decode(as_bytes(body));
  if (!decoded) {
    fail(*place, link + " sent no picture (status " + std::to_string(result.status) + ", " + decoded.error + "); not stored");
    co_return std::nullopt;
  }
  if (const auto problem = platform::replace_file(file, as_bytes(body))) {
    fail(*place, *problem);
    co_return std::nullopt;
  }
  co_return std::move(*decoded.value);
}

void show(const PictureCache::Place& place, const engine::NodeRef& widget, engine::Bitmap picture) {
  const auto node = widget.lock();
  if (!node) return;  // no widget, or its tile is gone
  if (!node->raw_image) return fail(place, node->path() + " has no raw-image widget");
  node->raw_image->texture = std::make_shared<const engine::Bitmap>(std::move(picture));
  node->set_native_size();
}

engine::Routine show_fetched(std::shared_ptr<const PictureCache::Place> place, engine::NodeRef widget,
                             engine::Task<std::optional<engine::Bitmap>> picture) {
  if (auto fetched = co_await picture) show(*place, widget, std::move(*fetched));
}

}  // namespace

PictureCache::PictureCache(engine::Scene& scene, fs::path data_folder, std::shared_ptr<const platform::ImageCodec> codec)
    : place_(std::make_shared<const Place>(Place{scene, std::move(data_folder), std::move(codec)})) {}

void PictureCache::request(engine::Node& owner, engine::NodeRef widget, std::string_view identifier, std::string link) {
  if (place_->data_folder.empty()) return fail(*place_, "no data folder to keep pictures in");
  fs::path file = cache_file(place_->data_folder, identifier);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    if (widget.expired()) return;  // fetched ahead: it is stored already
    if (auto stored = read_stored(*place_, file)) show(*place_, widget, std::move(*stored));
    return;
  }
  // The routine dies with the owner (the always-shown Managers node), cancelling its transfer.
  if (!owner.visible()) return fail(*place_, "the picture service's node is not shown; " + std::string(identifier) + " is not fetched");
  const bool ahead = widget.expired();
  owner.start(show_fetched(place_, std::move(widget), fetch(place_, std::move(file), std::move(link), ahead)));
}

engine::Task<std::optional<engine::Bitmap>> PictureCache::picture(std::string identifier, std::string link) const {
  const std::shared_ptr<const Place> place = place_;
  if (place->data_folder.empty()) {
    fail(*place, "no data folder to keep pictures in");
    co_return std::nullopt;
  }
  fs::path file = cache_file(place->data_folder, identifier);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) co_return read_stored(*place, file);
  co_return co_await fetch(place, std::move(file), std::move(link), false);
}

}  // namespace bv::catalogue
