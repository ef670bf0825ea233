#pragma once
// The screen that runs one sub level: it plays the round a sub level tile hands it in the
// question mode of the round's main level, owns the level-complete
// pop-up, and leads back to the sub level list once that list has been asked for again, so the
// list shows the service's latest locks. Opened with its letter puzzle
// screen already shown (by the main level list's "Word puzzles"), it plays the puzzles instead:
// without the lives, the bomb and the pass of the questions, and back straight away.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "catalogue/round_player.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "service/protocol/answer_batch.h"
#include "session/app_state.h"
#include "session/round.h"

namespace bv {

class PlayArea : public engine::Controller, public RoundPlayer {
 public:
  // Main levels above this are played as picture questions, the others as text questions.
  static constexpr std::int32_t kLastTextLevel = 8;

  // The first play area created; a later one does not replace it.
  static PlayArea* Instance(engine::Scene& scene);

  engine::NodeRef questionAreaScreen;
  engine::NodeRef alphabateAreaScreen;
  engine::NodeRef ansQueAreaScreen;
  engine::NodeRef sufficientPopUp;
  engine::NodeRef levelComplete;
  engine::NodeRef backButton;
  engine::NodeRef titleText;  // the header's caption: the chosen sub level, as its card reads
  std::vector<engine::NodeRef> quizOnly;  // what only the question modes show (lives, bomb, pass)
  std::string puzzleTitle;                // the caption while the puzzles are played

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_hide() override;

  // Called by the question modes after the right answer to the last question, with how the
  // play's questions went.
  static void LevelDone(engine::Scene& scene, const protocol::AnswerBatch& answers);
  // "You have not sufficient <name>." for one second.
  static void Sufficient(engine::Scene& scene, const std::string& name);

  void Back(const std::shared_ptr<engine::Node>& t);
  // The round the next showing plays (its set is held as Web::GetQuestion too).
  void OpenRound(std::shared_ptr<const Round> round) override;

 private:
  [[nodiscard]] bool playing_puzzles() const;
  [[nodiscard]] std::int32_t main_level() const;
  engine::Routine BackWithTheList(std::int32_t main);
  void CallSubLevelSucess(std::int32_t main, AppState::SubLevels answer);
  void finish_level(const protocol::AnswerBatch& answers);

  std::shared_ptr<const Round> round_;
  engine::Connection registration_;
  engine::Connection back_;
};

}  // namespace bv
