/*
 * Reaches the preference store by way of the session: on_create registers the first controller
 * there, and the static accessors look up that registration on each call. Sub level and picture
 * entries get their store key from the same helper for writing and reading, so both sides agree on
 * it.
 */
#include "service/pp_manager.h"

#include "engine/scene.h"
#include "session/session.h"

namespace bv {

void PPManager::on_create() {
  if (session(scene()).registered.get<PPManager>()) return;
  // Looked up before the claim below, so the controller is not registered with its store pointer
  // still unset.
  prefs_ = scene().services().get<engine::Prefs>();
  if (!prefs_) scene().log().error("PPManager : no preference store; cached answers are not kept");
  // Claimed even when no store was found, so a PPManager created while this one is registered does
  // not take its place.
  registration_ = session(scene()).registered.claim(this);
}

engine::Prefs* PPManager::Store(engine::Scene& scene) {
  const PPManager* first = session(scene).registered.get<PPManager>();
  return first ? first->prefs_ : nullptr;
}

std::string PPManager::API_DATA_MainLevel(engine::Scene& scene) {
  auto* store = Store(scene);
  return store ? store->get_string(MainLevelData) : std::string();
}

void PPManager::API_DATA_MainLevel(engine::Scene& scene, std::string_view value) {
  if (auto* store = Store(scene)) store->set_string(MainLevelData, value);
}

void PPManager::Set_API_DATA_SubLevel(engine::Scene& scene, std::int32_t UniqueNum, std::string_view dataValue) {
  if (auto* store = Store(scene)) store->set_string(SubLevelKey(UniqueNum), dataValue);
}

std::optional<std::string> PPManager::Get_API_DATA_SubLevel(engine::Scene& scene, std::int32_t UniqueNum) {
  auto* store = Store(scene);
  return store ? store->find_string(SubLevelKey(UniqueNum)) : std::nullopt;
}

void PPManager::Set_API_DATA_ImageData(engine::Scene& scene, std::string_view keyUnique, std::string_view dataValue) {
  if (auto* store = Store(scene)) store->set_string(ImageKey(keyUnique), dataValue);
}

std::optional<std::string> PPManager::Get_API_DATA_ImageData(engine::Scene& scene, std::string_view keyUnique) {
  auto* store = Store(scene);
  return store ? store->find_string(ImageKey(keyUnique)) : std::nullopt;
}

void PPManager::DeleteAllKey(engine::Scene& scene) {
  if (auto* store = Store(scene)) store->delete_all();
}

}  // namespace bv
