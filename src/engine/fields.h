#pragma once
// The values and node references that a scene file sets on a controller ("set in the scene").
// Node paths are relative to the controller's node, or to the scene root when they start
// with "/". A path that names no node, a node without the widget the controller needs, a value
// of the wrong kind, or a field the controller does not read is an error naming the file and
// the entry. References (nodes, sprites, sounds) are required: a scene that leaves one out is
// an error too, unless the controller reads it as optional. Values keep the controller's
// defaults when the scene leaves them out.
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bitmap.h"

namespace bv::engine {

class Node;
class Sprites;
class Audio;
struct AudioClip;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A node set in the scene, held weakly. A required reference is there once the scene has
// loaded, so it is used without a test (`playbtn->button->on_click`); it is empty only when it
// was optional and not given, or when its node was destroyed since. Using one that is empty is
// a fault of the program and throws SceneError.
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(std::weak_ptr<Node> node) : node_(std::move(node)) {}        // NOLINT: a reference is a weak pointer
  NodeRef(const std::shared_ptr<Node>& node) : node_(node) {}          // NOLINT
  [[nodiscard]] std::shared_ptr<Node> lock() const { return node_.lock(); }
  [[nodiscard]] bool expired() const { return node_.expired(); }
  void reset() { node_.reset(); }
  operator std::weak_ptr<Node>() const { return node_; }  // NOLINT
  Node& operator*() const;
  Node* operator->() const { return &**this; }

 private:
  std::weak_ptr<Node> node_;
};

// The widget a referenced node must carry.
enum class Has { node, button, text, image, raw_image, layout, scroll };

class Fields {
 public:
  Fields(const nlohmann::json& values, Node& self, Node& root, Sprites& sprites, Audio* audio, std::string where);

  void ref(std::string_view name, NodeRef& out, Has need = Has::node);
  void refs(std::string_view name, std::vector<NodeRef>& out, Has need = Has::node);
  void optional_ref(std::string_view name, NodeRef& out, Has need = Has::node);
  void number(std::string_view name, int& out);
  void number(std::string_view name, float& out);
  void flag(std::string_view name, bool& out);
  void text(std::string_view name, std::string& out);
  void sprite(std::string_view name, SpriteRef& out);
  void optional_sprite(std::string_view name, SpriteRef& out);
  void clip(std::string_view name, std::shared_ptr<const AudioClip>& out);
  void optional_clip(std::string_view name, std::shared_ptr<const AudioClip>& out);
  // Structured data read by the controller itself (lists of records, for example).
  void data(std::string_view name, nlohmann::json& out);

  // Throws for every field of the scene that the controller did not read.
  void finish() const;

 private:
  const nlohmann::json* take(std::string_view name);
  const nlohmann::json& take_required(std::string_view name);
  [[noreturn]] void fail(std::string_view name, const std::string& what) const;
  std::shared_ptr<Node> resolve(std::string_view name, const nlohmann::json& path, Has need);
  void read_sprite(std::string_view name, const nlohmann::json& v, SpriteRef& out);
  void read_clip(std::string_view name, const nlohmann::json& v, std::shared_ptr<const AudioClip>& out);

  const nlohmann::json& values_;
  Node& self_;
  Node& root_;
  Sprites& sprites_;
  Audio* audio_;
  std::string where_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace bv::engine
