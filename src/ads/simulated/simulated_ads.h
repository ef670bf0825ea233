#pragma once
// Puts the desktop's simulated ad networks into the scene's services, unless real SDKs are
// there already. A controller of the "Ads" node, whose house ad card and banner they show and
// whose routines time their loads; it runs before the dispatcher's first frame.
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv::ads {

class SimulatedAds : public engine::Controller {
 public:
  engine::NodeRef card;
  engine::NodeRef banner;

  void bind(engine::Fields& fields) override {
    fields.ref("card", card);
    fields.ref("banner", banner);
  }
  void on_create() override;
};

}  // namespace bv::ads
