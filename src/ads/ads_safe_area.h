#pragma once
// Keeps its node's content above the bottom banner: each time the banner is shown, the node's
// bottom edge moves to the banner's height plus 10 units.
#include "engine/connection.h"
#include "engine/controller.h"

namespace bv {

class AdsSafeArea : public engine::Controller {
 public:
  void on_create() override;

  void AdBannerSafeArea(float height);

 private:
  engine::Connection banner_;
};

}  // namespace bv
