/*
 * Shows the held sub level answer as a list of tiles. Hold puts the answer and its main level into
 * the session state; each showing starts BuildTiles, which reads them back and fills one
 * SubCategory per record. Because the routine waits between tiles, the answer can change under it,
 * so it reads the state again after each wait.
 */
#include "catalogue/sub_level.h"

#include "catalogue/sub_category.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "session/session.h"
#include "shell/director.h"

namespace bv {

const std::optional<AppState::SubLevels>& SubLevel::GetSubLevel(engine::Scene& scene) { return session(scene).state.getSubLevel.get(); }

std::int32_t SubLevel::HeldMainLevel(engine::Scene& scene) { return session(scene).state.subLevelMain.get(); }

void SubLevel::Hold(engine::Scene& scene, std::int32_t main, AppState::SubLevels answer) {
  AppState& state = session(scene).state;
  state.getSubLevel.set(std::move(answer));
  state.subLevelMain.set(main);
}

void SubLevel::bind(engine::Fields& fields) {
  fields.ref("listCategory", listCategory);
  fields.ref("categoryPrefab", categoryPrefab);
  fields.ref("backButton", backButton, engine::Has::button);
  fields.optional_ref("title", title, engine::Has::text);
}

void SubLevel::on_create() {
  back_ = backButton->button->on_click.attach([this] { Back(backButton.lock()); });
  // Kept before on_show first overwrites the caption, so that a showing without a chosen name can
  // put the scene's own text back.
  if (!title.expired()) untitled_ = title->text->text;
}

void SubLevel::on_show() {
  if (!title.expired()) title->text->text = Director::whichMainLevelName(scene()).value_or(untitled_);
  node().start(BuildTiles());
}

// The routine stops with the hiding; the tiles go with it.
void SubLevel::on_hide() {
  for (const auto& tile : listCategory->children()) tile->destroy();
}

// A wait before every tile, the first included: one tile a frame, in the answer's order.
engine::Routine SubLevel::BuildTiles() {
  const auto& held = GetSubLevel(scene());
  // The count is fixed here, while the answer is looked up anew below. If 5 records shrink to 3
  // during a wait, the routine ends at i = 3; if they grow to 8, it still stops after 5.
  const std::size_t count = held ? held->level.size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    co_await engine::end_of_frame();
    const auto& now = GetSubLevel(scene());
    if (!now || i >= now->level.size()) co_return;
    engine::Node& tile = scene().instantiate(*categoryPrefab, *listCategory);
    if (auto* card = tile.get<SubCategory>()) card->Init(HeldMainLevel(scene()), now->level[i]);
  }
}

void SubLevel::Back(const std::shared_ptr<engine::Node>& t) { Director::ButtonAnimation(t, [this] { Director::Pop(scene()); }); }

}  // namespace bv
