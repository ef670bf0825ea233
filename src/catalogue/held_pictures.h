#pragma once
// The decoded pictures the cache has put on widgets, within a budget of bytes: when a new one
// would go over it, the least recently shown ones still on a widget are taken off it first.
// A picture whose widget is gone, or shows something else by now, no longer counts.
#include <cstddef>
#include <list>

#include "engine/bitmap.h"
#include "engine/fields.h"

namespace bv::catalogue {

class HeldPictures {
 public:
  explicit HeldPictures(std::size_t budget_bytes) : budget_(budget_bytes) {}

  // Puts `picture` on the widget's raw image and counts it.
  void show(const engine::NodeRef& widget, engine::Texture picture);
  // Bytes held by pictures still shown.
  [[nodiscard]] std::size_t held_bytes();

 private:
  struct Held {
    engine::NodeRef widget;
    engine::Texture picture;
  };
  void forget_gone();

  std::size_t budget_;
  std::list<Held> shown_;  // oldest first
};

[[nodiscard]] std::size_t picture_bytes(const engine::Bitmap& picture);

}  // namespace bv::catalogue
