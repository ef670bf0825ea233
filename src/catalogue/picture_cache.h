#pragma once
// The cached picture request: a picture named by an identifier is fetched from its address
// once, kept as a file (cache_file_name.h) and from then on shown from that file, whatever
// address stays the same (it is kept beside the file; a new one fetches the picture again).
// Pictures are decoded at most "pictures.max_side" across (a larger one is shrunk while it is
// decoded, and stored shrunk), and those on widgets stay within "pictures.budget_mb"
// (held_pictures.h). Nothing else is kept in memory between requests.
//
// A stored picture is shown at once, inside the request. Otherwise the address is fetched with
// a plain GET in a routine of the owner node, which owns the transfer; the widget is held
// weakly, so a tile destroyed meanwhile is never touched, and the picture is still stored.
// `picture` is the same as a task: its routine owns the transfer, and what it does with the
// picture is its own affair (a question's picture dies with its question). Pictures fetched
// ahead (no widget) that arrive together are checked and stored one a frame. Every failure logs
// an error line "LeaderBoard User : " + why, leaves the widget as it was and is not retried.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/held_pictures.h"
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
  // An empty data folder makes every request fail. `scene` must outlive this and every task of it.
  static constexpr int kMaxSide = 256;  // the content pack's own pictures: drawn at 80 to 340 units
  static constexpr int kBudgetMb = 64;

  // The settings give the largest side and the budget (the defaults above without them).
  PictureCache(engine::Scene& scene, std::filesystem::path data_folder, std::shared_ptr<const platform::ImageCodec> codec);

  // Shows the picture of `identifier` on `widget` (a node with a raw-image widget, which takes
  // the picture's size); without a widget the picture is only fetched ahead and stored.
  void request(engine::Node& owner, engine::NodeRef widget, std::string_view identifier, std::string link);
  // The picture of `identifier`: from its file when it is stored (at once), else fetched from
  // `link` and stored; none when that fails. The task keeps what it needs, so it may outlive
  // this cache.
  [[nodiscard]] engine::Task<std::optional<engine::Bitmap>> picture(std::string identifier, std::string link) const;

  // What a request needs, shared with the tasks under way.
  struct Place {
    engine::Scene& scene;
    std::filesystem::path data_folder;
    std::shared_ptr<const platform::ImageCodec> codec;
    int max_side;
    std::shared_ptr<HeldPictures> held;
    mutable std::uint64_t stored_ahead_in_frame = 0;  // the frame a picture fetched ahead was last stored in
  };

 private:
  std::shared_ptr<const Place> place_;
};

}  // namespace bv::catalogue
