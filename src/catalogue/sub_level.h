#pragma once
// The sub level list of the chosen main level: one tile a frame from the held sub level answer,
// built anew on every showing and removed on every hiding, so it always shows the service's
// latest locks.
#include <memory>
#include <optional>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "session/app_state.h"

namespace bv {

class SubLevel : public engine::Controller {
 public:
  // The last fresh sub level answer; written by the main level list, the play area and level
  // completion, read here on every showing.
  static std::optional<AppState::SubLevels>& GetSubLevel(engine::Scene& scene);

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_hide() override;

  void Back(const std::shared_ptr<engine::Node>& t);

 private:
  engine::Routine BuildTiles();

  engine::NodeRef listCategory;
  engine::NodeRef categoryPrefab;
  engine::NodeRef backButton;
  engine::Connection back_;
};

}  // namespace bv
