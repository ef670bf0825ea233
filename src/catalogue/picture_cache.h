#pragma once
// The cached picture request: a picture named by an identifier is fetched from its address
// once, kept as a file (cache_file_name.h) and from then on shown from that file, whatever
// address comes with the identifier. Nothing is kept in memory between requests.
//
// A stored picture is shown at once, inside the request. Otherwise the address is fetched with
// a plain GET in a routine of the owner node, which owns the transfer; the widget is held
// weakly, so a tile destroyed meanwhile is never touched, and the picture is still stored.
// Pictures fetched ahead (no widget) that arrive together are checked and stored one a frame.
// Every failure logs an error line "LeaderBoard User : " + why, leaves the widget as it was and
// is not retried.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/bitmap.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "platform/image/image_codec.h"

namespace bv::engine {
class Node;
class Scene;
}  // namespace bv::engine

namespace bv::catalogue {

class PictureCache {
 public:
  // An empty data folder makes every request fail. `scene` and `codec` must outlive this.
  PictureCache(engine::Scene& scene, std::filesystem::path data_folder, const platform::ImageCodec& codec);

  // Shows the picture of `identifier` on `widget` (a node with a raw-image widget, which takes
  // the picture's size); without a widget the picture is only fetched ahead and stored.
  void request(engine::Node& owner, engine::NodeRef widget, std::string_view identifier, std::string link);

 private:
  void show_stored(const engine::NodeRef& widget, const std::filesystem::path& file);
  engine::Routine fetch(engine::NodeRef widget, std::filesystem::path file, std::string link);
  void show(const engine::NodeRef& widget, engine::Bitmap picture);
  void fail(std::string_view why);

  engine::Scene& scene_;
  std::filesystem::path data_folder_;
  const platform::ImageCodec& codec_;
  std::uint64_t stored_ahead_in_frame_ = 0;  // the frame a picture fetched ahead was last stored in
};

}  // namespace bv::catalogue
