#include "catalogue/picture_cache.h"

#include <memory>
#include <span>
#include <system_error>

#include "catalogue/cache_file_name.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/files/file_bytes.h"
#include "platform/files/replace_file.h"
#include "platform/settings/settings.h"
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
  auto decoded = place.codec->decode_fitting(*bytes, place.max_side);
  if (!decoded) {
    // Removed, so that the next request fetches it again instead of failing for ever.
    std::error_code ec;
    fs::remove(file, ec);
    fail(place, file.string() + " is not a picture (" + decoded.error + "); removed, to be fetched again");
    return std::nullopt;
  }
  return std::move(*decoded.value);
}

// The address a stored picture came from, kept beside it ("<name>.address": cache names hold no
// ".", so it is never taken for a picture).
fs::path address_file(const fs::path& file) {
  fs::path beside = file;
  beside += ".address";
  return beside;
}

std::optional<std::string> stored_address(const fs::path& file) {
  const auto bytes = platform::read_file_bytes(address_file(file));
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void keep_address(const PictureCache::Place& place, const fs::path& file, const std::string& link) {
  if (const auto problem = platform::replace_file(address_file(file), as_bytes(link))) fail(place, *problem);
}

// Whether the stored picture must be fetched again: its address changed. A picture stored before
// addresses were kept takes this one as its own.
bool address_changed(const PictureCache::Place& place, const fs::path& file, const std::string& link) {
  const auto kept = stored_address(file);
  if (!kept) {
    keep_address(place, file, link);
    return false;
  }
  return !link.empty() && *kept != link;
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
  auto decoded = place->codec->decode_fitting(as_bytes(body), place->max_side);
  if (!decoded) {
    fail(*place, link + " sent no picture (status " + std::to_string(result.status) + ", " + decoded.error + "); not stored");
    co_return std::nullopt;
  }
  // A picture larger than it is ever shown is stored as shown: every later start would decode
  // all of it again.
  std::vector<std::uint8_t> shrunk;
  if (decoded.shrunk) {
    if (auto encoded = place->codec->encode_png(*decoded.value)) shrunk = std::move(*encoded.value);
  }
  if (const auto problem = platform::replace_file(file, shrunk.empty() ? as_bytes(body) : std::span<const std::uint8_t>(shrunk))) {
    fail(*place, *problem);
    co_return std::nullopt;
  }
  keep_address(*place, file, link);
  co_return std::move(*decoded.value);
}

void show(const PictureCache::Place& place, const engine::NodeRef& widget, engine::Bitmap picture) {
  const auto node = widget.lock();
  if (!node) return;  // no widget, or its tile is gone
  if (!node->raw_image) return fail(place, node->path() + " has no raw-image widget");
  place.held->show(widget, std::make_shared<const engine::Bitmap>(std::move(picture)));
  node->set_native_size();
}

engine::Routine show_fetched(std::shared_ptr<const PictureCache::Place> place, engine::NodeRef widget,
                             engine::Task<std::optional<engine::Bitmap>> picture) {
  if (auto fetched = co_await picture) show(*place, widget, std::move(*fetched));
}

std::int64_t setting(engine::Scene& scene, std::string_view key, std::int64_t fallback) {
  const auto* settings = scene.services().get<platform::Settings>();
  return settings ? settings->get_int(key, fallback) : fallback;
}

}  // namespace

PictureCache::PictureCache(engine::Scene& scene, fs::path data_folder, std::shared_ptr<const platform::ImageCodec> codec)
    : place_(std::make_shared<const Place>(Place{
          scene, std::move(data_folder), std::move(codec), static_cast<int>(setting(scene, "pictures.max_side", kMaxSide)),
          std::make_shared<HeldPictures>(static_cast<std::size_t>(setting(scene, "pictures.budget_mb", kBudgetMb)) << 20)})) {}

void PictureCache::request(engine::Node& owner, engine::NodeRef widget, std::string_view identifier, std::string link) {
  if (place_->data_folder.empty()) return fail(*place_, "no data folder to keep pictures in");
  fs::path file = cache_file(place_->data_folder, identifier);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    const bool changed = address_changed(*place_, file, link);
    // Shown at once; a new address replaces it when its picture comes.
    if (!widget.expired()) {
      if (auto stored = read_stored(*place_, file)) show(*place_, widget, std::move(*stored));
    }
    if (!changed) return;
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
  const bool stored = fs::is_regular_file(file, ec);
  if (stored && !address_changed(*place, file, link)) co_return read_stored(*place, file);
  auto fetched = co_await fetch(place, file, std::move(link), false);
  // The picture of the old address serves while the new one cannot be had.
  if (!fetched && stored && fs::is_regular_file(file, ec)) co_return read_stored(*place, file);
  co_return fetched;
}

}  // namespace bv::catalogue
