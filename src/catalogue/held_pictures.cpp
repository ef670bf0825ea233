/*
 * Keeps widget and picture pairs, oldest first, and prunes stale ones whenever bytes are counted,
 * so the budget is weighed against pictures still on their widgets.
 */
#include "catalogue/held_pictures.h"

#include "engine/node.h"

namespace bv::catalogue {

std::size_t picture_bytes(const engine::Bitmap& picture) { return picture.rgba.size(); }

namespace {

bool still_shown(const engine::NodeRef& widget, const engine::Texture& picture) {
  const auto node = widget.lock();
  return node && !node->destroying() && node->raw_image && node->raw_image->texture == picture;
}

}  // namespace

void HeldPictures::forget_gone() {
  shown_.remove_if([](const Held& h) { return !still_shown(h.widget, h.picture); });
}

std::size_t HeldPictures::held_bytes() {
  forget_gone();
  std::size_t total = 0;
  for (const Held& h : shown_) total += picture_bytes(*h.picture);
  return total;
}

void HeldPictures::show(const engine::NodeRef& widget, engine::Texture picture) {
  const auto node = widget.lock();
  if (!node || !node->raw_image) return;
  std::size_t total = held_bytes() + picture_bytes(*picture);
  // With a budget of 100 and 60 + 30 held, a new 40 makes 130; dropping the 60 leaves 70. A
  // picture over the budget by itself empties the list and is still shown.
  while (total > budget_ && !shown_.empty()) {
    const Held& oldest = shown_.front();
    total -= picture_bytes(*oldest.picture);
    if (const auto gone = oldest.widget.lock()) gone->raw_image->texture = nullptr;
    shown_.pop_front();
  }
  // Set after the loop, which may have cleared this same widget.
  node->raw_image->texture = picture;
  shown_.push_back({widget, std::move(picture)});
}

}  // namespace bv::catalogue
