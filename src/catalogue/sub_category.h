#pragma once
// One tile of the sub level list: the sub level's picture, its name and place in the list, its
// lock, and a tick when the player has completed it. An open tile shows its Play button, which fetches the question set and opens the
// play area on it: the set goes to the play area as the round it plays, with the levels it was
// asked for.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "service/protocol/level_records.h"
#include "session/app_state.h"

namespace bv {

class SubCategory : public engine::Controller {
 public:
  engine::NodeRef iconImage;
  engine::NodeRef levelNo;
  engine::NodeRef levelSize;     // not written: shows what the template holds
  engine::NodeRef accuracyText;  // not written: shows what the template holds
  engine::NodeRef play;
  engine::NodeRef done;          // the tick of a completed sub level (may be missing)
  engine::NodeRef subLevel;      // the list, hidden when the play area opens (set in the scene)
  engine::NodeRef playArea;

  void bind(engine::Fields& fields) override;

  // The tile of sub level `sub` of main level `main`.
  void Init(std::int32_t main, const protocol::SubLevelEntity& sub);
  void Play(std::int32_t num);
  // The question set of the sub level: with "success" 1 the play area opens on it.
  void CallSucess(std::int32_t main, std::int32_t sub, AppState::QuestionSet answer);

 private:
  engine::Routine AskQuestions(std::int32_t main, std::int32_t sub);

  std::int32_t main_ = 0;
  engine::Connection play_;
};

}  // namespace bv
