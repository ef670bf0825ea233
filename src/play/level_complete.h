#pragma once
// The pop-up that ends a sub level: it reports the completion of the round it is given (always
// three stars and 100 coins), plays the stars in one by one and asks for an interstitial, all
// side by side. Once the service has confirmed, the claim button grows in; claiming asks for the
// round's sub level list again, sets the coins to the service's balance and closes the play
// screen.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "engine/scheduler.h"
#include "service/protocol/answer_batch.h"
#include "service/protocol/coin_records.h"
#include "session/app_state.h"
#include "session/round.h"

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
  // The round the next showing reports and how its questions went (the play area hands them
  // over before it shows this).
  void Play(std::shared_ptr<const Round> round, protocol::AnswerBatch answers) {
    round_ = std::move(round);
    answers_ = std::move(answers);
  }

 private:
  engine::Routine Open();
  void play_star(std::size_t i, std::uint64_t showing);
  engine::Routine Report(std::int32_t main, std::int32_t sub, protocol::AnswerBatch answers);
  engine::Routine AdThenList(std::int32_t main);
  engine::Routine ClaimWithTheList(std::int32_t main);
  void CallSucess(const protocol::LevelCompleteWrapper& answer);
  void ClaimCallSucess(std::int32_t main, AppState::SubLevels answer);
  [[nodiscard]] std::int32_t main_level() const { return round_ ? round_->main_level : 0; }
  [[nodiscard]] std::int32_t sub_level() const { return round_ ? round_->sub_level : 0; }

  std::shared_ptr<const Round> round_;
  protocol::AnswerBatch answers_;
  std::string waitingText_;  // the coin label before the service has confirmed
  std::uint64_t showing_ = 0;  // counts showings, so a star animation of an earlier one stops
  engine::Flows ads_;  // the interstitial and what follows it outlive the showing
  engine::Connection claim_;
};

}  // namespace bv
