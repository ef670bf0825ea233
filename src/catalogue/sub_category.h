#pragma once
// One tile of the sub level list: the sub level's picture, its name and place in the list, and
// its lock. An open tile shows its Play button, which fetches the question set and opens the
// play area.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "service/ask_until.h"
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
  engine::NodeRef subLevel;      // the list, hidden when the play area opens (set in the scene)
  engine::NodeRef playArea;

  void bind(engine::Fields& fields) override;

  void Init(const protocol::SubLevelEntity& sub);
  void Play(std::int32_t num);
  // One decoded question answer: held for the play area; "success" 1 opens it.
  Verdict CallSucess(std::optional<AppState::QuestionSet> answer);

 private:
  engine::Connection play_;
};

}  // namespace bv
