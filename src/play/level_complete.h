#pragma once
// The pop-up that ends a sub level: it reports the completion (always three stars and 100
// coins), plays the stars in one by one and asks for an interstitial, all side by side. Once
// the service has confirmed, the claim button grows in; claiming asks for the sub level list
// again, sets the coins to the service's balance and closes the play screen.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "service/ask_until.h"
#include "service/calls.h"
#include "service/protocol/coin_records.h"
#include "session/app_state.h"

namespace bv {

class LevelComplete : public engine::Controller {
 public:
  static constexpr const char* kEarned = "100";

  engine::NodeRef panel;
  engine::NodeRef claim;
  engine::NodeRef coinText;
  std::vector<engine::NodeRef> fillStar;
  std::int32_t user_coin = 0;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_hide() override;

  void Claim();

 private:
  engine::Routine Open();
  void play_star(std::size_t i, std::uint64_t showing);
  void report();
  void ask_for_ad();
  Verdict CallSucess(std::optional<protocol::LevelCompleteWrapper> answer);
  Verdict ClaimCallSucess(std::optional<AppState::SubLevels> answer);

  std::string waitingText_;  // the coin label before the service has confirmed
  std::uint64_t showing_ = 0;  // counts showings, so a star animation of an earlier one stops
  Calls calls_;
  engine::Connection claim_;
};

}  // namespace bv
