#pragma once
// Builds a scene from its description (a JSON scene file): nodes with their rectangles and
// widgets, and controllers, found by type name in a registry, with their fields.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/controller.h"
#include "engine/fields.h"

namespace bv::engine {

class Node;
class Scene;
class Audio;

class ControllerRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Controller>()>;

  template <class C>
  void add(const std::string& type) {
    factories_[type] = [] { return std::make_unique<C>(); };
  }
  void add(const std::string& type, Factory f) { factories_[type] = std::move(f); }
  [[nodiscard]] std::unique_ptr<Controller> make(const std::string& type) const;
  [[nodiscard]] bool has(const std::string& type) const { return factories_.contains(type); }

 private:
  std::map<std::string, Factory> factories_;
};

// A scene file read whole, to be built later (perhaps on another thread).
struct SceneFile {
  std::string path;
  std::optional<std::string> text;  // none when it cannot be read
};

[[nodiscard]] SceneFile read_scene_file(const std::string& path);

class SceneLoader {
 public:
  SceneLoader(Scene& scene, ControllerRegistry registry, Audio* audio)
      : scene_(scene), registry_(std::move(registry)), audio_(audio) {}

  // Loads the file's nodes below the scene root and starts them (their controllers are created
  // and shown). Throws SceneError naming the file and the entry on any fault.
  void load_file(const std::string& path);
  void load_file(const SceneFile& file);
  void load(const nlohmann::json& doc, const std::string& source);

  // An active copy of a template node (its description kept at load time).
  [[nodiscard]] std::shared_ptr<Node> instantiate(const Node& template_node);

 private:
  struct Pending {
    std::shared_ptr<Node> node;
    const nlohmann::json* fields;
    Controller* controller;
    std::string where;
  };
  std::shared_ptr<Node> build(const nlohmann::json& spec, const std::string& at, std::vector<Pending>& pending,
                              std::shared_ptr<const nlohmann::json> keep);
  void read_widgets(Node& n, const nlohmann::json& spec, const std::string& at);
  void bind_all(std::vector<Pending>& pending, Node& root);

  Scene& scene_;
  ControllerRegistry registry_;
  Audio* audio_;
  std::string source_;
};

// Loads the scene file at `path` into `scene` and sets the scene's instantiator, so that its
// templates can be copied into tiles for as long as the scene lives. `audio` must outlive it.
void load_scene(Scene& scene, ControllerRegistry registry, Audio* audio, const std::string& path);
void load_scene(Scene& scene, ControllerRegistry registry, Audio* audio, const SceneFile& file);

}  // namespace bv::engine
