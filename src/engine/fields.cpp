#include "engine/fields.h"

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/sprites.h"

namespace bv::engine {

Fields::Fields(const nlohmann::json& values, Node& self, Node& root, Sprites& sprites, Audio* audio, std::string where)
    : values_(values), self_(self), root_(root), sprites_(sprites), audio_(audio), where_(std::move(where)) {}

const nlohmann::json* Fields::take(std::string_view name) {
  read_.emplace(name);
  if (!values_.is_object()) return nullptr;
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &*it;
}

void Fields::fail(std::string_view name, const std::string& what) const {
  throw SceneError(where_ + " field '" + std::string(name) + "': " + what);
}

std::shared_ptr<Node> Fields::resolve(std::string_view name, const nlohmann::json& path) {
  if (!path.is_string()) fail(name, "expected a node path (text)");
  const std::string p = path.get<std::string>();
  Node* n = nullptr;
  if (p == "." || p.empty()) {
    n = &self_;
  } else if (p.front() == '/') {
    n = root_.find(std::string_view(p).substr(1));
  } else {
    n = self_.find(p);
  }
  if (!n) fail(name, "no node '" + p + "'");
  return n->shared_from_this();
}

void Fields::ref(std::string_view name, NodeRef& out) {
  if (const auto* v = take(name)) out = resolve(name, *v);
}

void Fields::refs(std::string_view name, std::vector<NodeRef>& out) {
  const auto* v = take(name);
  if (!v) return;
  if (!v->is_array()) fail(name, "expected a list of node paths");
  out.clear();
  for (const auto& p : *v) out.push_back(resolve(name, p));
}

void Fields::number(std::string_view name, int& out) {
  const auto* v = take(name);
  if (!v) return;
  if (!v->is_number_integer()) fail(name, "expected a whole number");
  out = v->get<int>();
}

void Fields::number(std::string_view name, float& out) {
  const auto* v = take(name);
  if (!v) return;
  if (!v->is_number()) fail(name, "expected a number");
  out = v->get<float>();
}

void Fields::flag(std::string_view name, bool& out) {
  const auto* v = take(name);
  if (!v) return;
  if (!v->is_boolean()) fail(name, "expected true or false");
  out = v->get<bool>();
}

void Fields::text(std::string_view name, std::string& out) {
  const auto* v = take(name);
  if (!v) return;
  if (!v->is_string()) fail(name, "expected a text");
  out = v->get<std::string>();
}

void Fields::sprite(std::string_view name, SpriteRef& out) {
  const auto* v = take(name);
  if (!v) return;
  if (!v->is_string()) fail(name, "expected a sprite path");
  out = sprites_.get(v->get<std::string>());
  if (!out) fail(name, "no sprite '" + v->get<std::string>() + "'");
}

void Fields::clip(std::string_view name, std::shared_ptr<const AudioClip>& out) {
  const auto* v = take(name);
  if (!v) return;
  if (!v->is_string()) fail(name, "expected a sound path");
  if (!audio_) return;
  out = audio_->load(v->get<std::string>());
  if (!out) fail(name, "no sound '" + v->get<std::string>() + "'");
}

void Fields::data(std::string_view name, nlohmann::json& out) {
  if (const auto* v = take(name)) out = *v;
}

void Fields::finish() const {
  if (!values_.is_object()) return;
  for (const auto& [key, value] : values_.items()) {
    if (!read_.contains(key)) throw SceneError(where_ + " field '" + key + "': the controller has no such field");
  }
}

}  // namespace bv::engine
