#pragma once
// The local answer cache: raw service answers kept in the preference store across runs,
// exactly as they arrived (decoding is the reader's business). Keys:
//   "MainLevelData"                    the main level list answer
//   "SubLevelData" + main level id     the sub level list of that main level ("SubLevelData7")
//   "ImageData" + picture key          a picture's bytes as Base64 text
// Every write is committed by the store before it returns.
//
// PPManager is a controller on the scene's "Managers" node: when created, the first one
// registers itself and takes the engine::Prefs from the scene's services. Store(scene) is the
// game's one way to the preference store from class-level code (the counters use it too).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/prefs.h"

namespace bv {

class PPManager : public engine::Controller {
 public:
  PPManager() = default;

  void on_create() override;

  // The preference store of the registered PPManager; null when none exists (or it found
  // no store). While it is null, reads give nothing and writes are dropped.
  static engine::Prefs* Store(engine::Scene& scene);

  // The main level list answer; the empty text when none is stored.
  static std::string API_DATA_MainLevel(engine::Scene& scene);
  static void API_DATA_MainLevel(engine::Scene& scene, std::string_view value);

  static void Set_API_DATA_SubLevel(engine::Scene& scene, std::int32_t UniqueNum, std::string_view dataValue);
  // Absent when nothing was ever stored for that main level (an empty answer is not absent).
  static std::optional<std::string> Get_API_DATA_SubLevel(engine::Scene& scene, std::int32_t UniqueNum);

  static void Set_API_DATA_ImageData(engine::Scene& scene, std::string_view keyUnique, std::string_view dataValue);
  static std::optional<std::string> Get_API_DATA_ImageData(engine::Scene& scene, std::string_view keyUnique);

  // Deletes every key of the store, the counters included.
  static void DeleteAllKey(engine::Scene& scene);

  // The keys, for readers and tests.
  static std::string SubLevelKey(std::int32_t UniqueNum) { return SubLevelData + std::to_string(UniqueNum); }
  static std::string ImageKey(std::string_view keyUnique) { return ImageData + std::string(keyUnique); }

 private:
  static inline const std::string MainLevelData = "MainLevelData";
  static inline const std::string SubLevelData = "SubLevelData";
  static inline const std::string ImageData = "ImageData";

  engine::Prefs* prefs_ = nullptr;
  engine::Connection registration_;
};

}  // namespace bv
