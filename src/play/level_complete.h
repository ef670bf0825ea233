#pragma once
// The pop-up that ends a sub level: it reports the completion of the round it is given (always
// three stars and 100 coins), plays the stars in one by one and asks for an interstitial, all
// side by side. Once the service has confirmed, the claim button grows in; claiming asks for the
// round's sub level list again, sets the coins to the service's balance and closes the play
// screen. A completion the service refuses shows its message and an OK button, which goes back
// to the refreshed list the same way with nothing paid.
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
  // Shown when a refusal brings no message of its own.
  static constexpr const char* kRefused = "This level was not paid. Play it again later.";

  engine::NodeRef panel;
  engine::NodeRef claim;
  engine::NodeRef close;    // the way on after a refusal
  engine::NodeRef refused;  // the service's message on a refusal
  std::vector<engine::NodeRef> reward;  // what a confirmation shows: hidden on a refusal
  engine::NodeRef coinText;
  std::vector<engine::NodeRef> fillStar;
  std::int32_t user_coin = 0;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_hide() override;

  void Claim();
  // After a refusal: back to the refreshed sub level list, paying nothing.
  void Close();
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
  engine::Routine ClaimWithTheList(std::int32_t main, bool paid);
  void CallSucess(const protocol::LevelCompleteWrapper& answer);
  void show_refusal(const std::string& message);
  void ClaimCallSucess(std::int32_t main, AppState::SubLevels answer, bool paid);
  [[nodiscard]] std::int32_t main_level() const { return round_ ? round_->main_level : 0; }
  [[nodiscard]] std::int32_t sub_level() const { return round_ ? round_->sub_level : 0; }

  std::shared_ptr<const Round> round_;
  protocol::AnswerBatch answers_;
  std::string waitingText_;  // the coin label before the service has confirmed
  std::uint64_t showing_ = 0;  // counts showings, so a star animation of an earlier one stops
  engine::Flows ads_;  // the interstitial and what follows it outlive the showing
  engine::Connections buttons_;
};

}  // namespace bv
