#pragma once
// The values and node references that a scene file sets on a controller ("set in the scene").
// Node paths are relative to the controller's node, or to the scene root when they start
// with "/". A path that names no node, a value of the wrong kind, or a field the controller
// does not read is an error naming the file and the entry.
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

using NodeRef = std::weak_ptr<Node>;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Fields {
 public:
  Fields(const nlohmann::json& values, Node& self, Node& root, Sprites& sprites, Audio* audio, std::string where);

  void ref(std::string_view name, NodeRef& out);
  void refs(std::string_view name, std::vector<NodeRef>& out);
  void number(std::string_view name, int& out);
  void number(std::string_view name, float& out);
  void flag(std::string_view name, bool& out);
  void text(std::string_view name, std::string& out);
  void sprite(std::string_view name, SpriteRef& out);
  void clip(std::string_view name, std::shared_ptr<const AudioClip>& out);
  // Structured data read by the controller itself (lists of records, for example).
  void data(std::string_view name, nlohmann::json& out);

  // Throws for every field of the scene that the controller did not read.
  void finish() const;

 private:
  const nlohmann::json* take(std::string_view name);
  [[noreturn]] void fail(std::string_view name, const std::string& what) const;
  std::shared_ptr<Node> resolve(std::string_view name, const nlohmann::json& path);

  const nlohmann::json& values_;
  Node& self_;
  Node& root_;
  Sprites& sprites_;
  Audio* audio_;
  std::string where_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace bv::engine
