#pragma once
// The connectivity indicator: about once a second, after the frame's other updates, it asks the
// platform whether a network is reachable, shows the no-connection picture when none is, and
// keeps the answer in the session for the picture download.
#include "engine/controller.h"
#include "engine/fields.h"
#include "session/session.h"

namespace bv {

class InternetCheck : public engine::Controller {
 public:
  // The last answer; false until the first check.
  static bool isInternet(engine::Scene& scene) { return session(scene).state.isInternet.get(); }
  // Its one writer: the answer of a connectivity check.
  static void KeepInternet(engine::Scene& scene, bool reachable) { session(scene).state.isInternet.set(reachable); }

  engine::NodeRef internetImg;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_after_frame() override;

 private:
  float waitTime = 1.0f;  // seconds between checks
  float timer = 0;        // seconds since the last check
};

}  // namespace bv
