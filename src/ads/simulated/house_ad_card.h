#pragma once
// The full-screen card the desktop's simulated ad networks show: a house ad for one of the
// game's own features (the promotions are set in the scene), the network's name, a close button
// that works after a short wait and, for the second network, a skip button. A rewarded card
// counts down and pays its reward at the end. One card at a time.
#include <functional>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"

namespace bv::ads {

struct HouseAdPlan {
  std::string network;
  bool rewarded = false;
  bool skippable = false;            // a skip button, usable at once
  bool close_after_reward = false;   // rewarded: the close button waits for the reward
  double close_delay_s = 1.0;
  double length_s = 5.0;             // rewarded: seconds until the reward
  std::function<void()> on_reward;   // rewarded: the countdown reached its end
  std::function<void()> on_closed;   // the player closed the card
  std::function<void()> on_skipped;  // the player skipped it
};

class HouseAdCard : public engine::Controller {
 public:
  struct Promotion {
    std::string art;
    std::string headline;
    std::string caption;
  };

  engine::NodeRef network;
  engine::NodeRef art;
  engine::NodeRef headline;
  engine::NodeRef caption;
  engine::NodeRef countdown;
  engine::NodeRef closeButton;
  engine::NodeRef skipButton;
  std::vector<Promotion> promotions;

  void bind(engine::Fields& fields) override;
  void on_create() override;

  // Shows the card; false (and nothing shown) while another card is up.
  bool Show(HouseAdPlan plan);
  [[nodiscard]] bool Showing() const;
  // The button presses (also reachable by tapping the buttons).
  void Close();
  void Skip();

 private:
  void fill(const Promotion& promotion);
  void set_usable(const engine::NodeRef& button, bool usable);
  engine::Routine EnableClose(double after_s);
  engine::Routine CountDown();

  HouseAdPlan plan_;
  engine::Connections clicks_;
};

}  // namespace bv::ads
