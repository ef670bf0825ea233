#pragma once
// The objects registered as "the one" of their kind (the service client, the registry of
// screens, the sound manager…). The first to register wins; a later one does not replace it,
// and an object going away is forgotten only if it is the registered one.
#include <typeindex>
#include <unordered_map>

namespace bv {

class FirstOfKind {
 public:
  template <class T>
  [[nodiscard]] T* get() const {
    const auto it = objects_.find(std::type_index(typeid(T)));
    return it == objects_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  void claim(T* object) {
    objects_.try_emplace(std::type_index(typeid(T)), object);
  }
  template <class T>
  void release(const T* object) {
    const auto it = objects_.find(std::type_index(typeid(T)));
    if (it != objects_.end() && it->second == object) objects_.erase(it);
  }
  void clear() { objects_.clear(); }

 private:
  std::unordered_map<std::type_index, void*> objects_;
};

}  // namespace bv
