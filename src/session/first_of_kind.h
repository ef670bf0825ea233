#pragma once
// The objects registered as "the one" of their kind (the service client, the registry of
// screens, the sound manager…). The first to register wins and keeps the registration's
// connection as a member; a later one gets an empty connection and does not replace it. The
// object is forgotten when its connection goes, so a destroyed object is never found.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/connection.h"

namespace bv {

class FirstOfKind {
 public:
  template <class T>
  [[nodiscard]] T* get() const {
    const auto it = objects_.find(std::type_index(typeid(T)));
    return it == objects_.end() || !it->second->live ? nullptr : static_cast<T*>(it->second->object);
  }
  template <class T>
  [[nodiscard]] engine::Connection claim(T* object) {
    auto& slot = objects_[std::type_index(typeid(T))];
    if (slot && slot->live) return {};
    slot = std::make_shared<Slot>(Slot{object, true});
    return engine::Connection(std::weak_ptr<bool>(std::shared_ptr<bool>(slot, &slot->live)));
  }

 private:
  struct Slot {
    void* object;
    bool live;
  };
  std::unordered_map<std::type_index, std::shared_ptr<Slot>> objects_;
};

}  // namespace bv
