#pragma once
// The sub level list of the chosen main level: one tile a frame from the held sub level answer,
// built anew on every showing and removed on every hiding, so it always shows the service's
// latest locks and completions. Its header names the chosen main level.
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
  // The last fresh sub level answer, read here on every showing, and the main level it is of.
  static const std::optional<AppState::SubLevels>& GetSubLevel(engine::Scene& scene);
  static std::int32_t HeldMainLevel(engine::Scene& scene);
  // The one writer of both: a fresh answer for main level `main` (from the main level list, the
  // play screen's Back or the level-complete Claim).
  static void Hold(engine::Scene& scene, std::int32_t main, AppState::SubLevels answer);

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
  engine::NodeRef title;  // the header's caption; the scene's text when no main level was named
  std::string untitled_;
  engine::Connection back_;
};

}  // namespace bv
