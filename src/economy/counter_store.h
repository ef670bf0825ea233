#pragma once
// A counter kept in the preference store: 5 until its key is first written, never below 0.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "service/pp_manager.h"

namespace bv::economy {

inline constexpr std::int32_t kCounterDefault = 5;

inline std::int32_t read_counter(engine::Scene& scene, std::string_view key) {
  const engine::Prefs* store = PPManager::Store(scene);
  return store == nullptr ? kCounterDefault : store->get_int(key, kCounterDefault);
}

// Values below 1 are stored as 0.
inline void write_counter(engine::Scene& scene, std::string_view key, std::int32_t value) {
  if (engine::Prefs* store = PPManager::Store(scene)) store->set_int(key, std::max(value, 0));
}

}  // namespace bv::economy
