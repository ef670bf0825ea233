#pragma once
// The platform's toast service: a short message to the player that goes away by itself. Where a
// platform has none, the game's toasts are dropped without a word.
#include <string>

namespace bv::platform {

class Toasts {
 public:
  virtual ~Toasts() = default;
  // Shows `text` as a short toast; a newer toast takes the place of the one shown.
  virtual void show(const std::string& text) = 0;
};

}  // namespace bv::platform
