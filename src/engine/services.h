#pragma once
// Services of the device and the game that the scene carries for its controllers
// (the HTTP client, the clock text, random numbers…), found by type.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace bv::engine {

class Services {
 public:
  template <class T>
  void put(std::shared_ptr<T> service) {
    map_[std::type_index(typeid(T))] = std::move(service);
  }
  // The service of type T, or null when none was put.
  template <class T>
  [[nodiscard]] T* get() const {
    auto it = map_.find(std::type_index(typeid(T)));
    return it == map_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // The same, shared: for holders that must know when the service is gone.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> shared() const {
    auto it = map_.find(std::type_index(typeid(T)));
    return it == map_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> map_;
};

}  // namespace bv::engine
