/*
 * Turns the JSON values of one controller into typed members and node, sprite and sound
 * references. Each reader goes through take(), which looks the entry up and records its name; the
 * reader then checks the kind before it writes the result. Once the controller has read its
 * fields, finish() compares the recorded names with the entries, so it has to come last. Errors
 * leave as SceneError, prefixed with where_.
 */
#include "engine/fields.h"

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/sprites.h"

namespace bv::engine {

Fields::Fields(const nlohmann::json& values, Node& self, Node& root, Sprites& sprites, Audio* audio, std::string where)
    : values_(values), self_(self), root_(root), sprites_(sprites), audio_(audio), where_(std::move(where)) {}

const nlohmann::json* Fields::take(std::string_view name) {
  // Recorded even when the scene has no such entry: finish() needs only the names the controller
  // asked for. An entry holding JSON null still counts as present and fails the reader's kind
  // check.
  read_.emplace(name);
  if (!values_.is_object()) return nullptr;
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &*it;
}

Node& NodeRef::operator*() const {
  const auto node = node_.lock();
  // The local lock ends with this call, so the returned reference does not keep the node alive;
  // hold lock()'s result where the node might be destroyed during use.
  if (!node) throw SceneError("a node reference is used that the scene did not give, or whose node is gone");
  return *node;
}

const nlohmann::json& Fields::take_required(std::string_view name) {
  const auto* v = take(name);
  if (!v) fail(name, "missing: the controller needs it (read it as optional if it may be left out)");
  return *v;
}

void Fields::fail(std::string_view name, const std::string& what) const {
  throw SceneError(where_ + " field '" + std::string(name) + "': " + what);
}

namespace {

const char* lacks(const Node& n, Has need) {
  switch (need) {
    case Has::node: return nullptr;
    case Has::button: return n.button ? nullptr : "button";
    case Has::text: return n.text ? nullptr : "text";
    case Has::image: return n.image ? nullptr : "image";
    case Has::raw_image: return n.raw_image ? nullptr : "raw image";
    case Has::layout: return n.layout ? nullptr : "layout";
    case Has::scroll: return n.scroll ? nullptr : "scroll view";
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<Node> Fields::resolve(std::string_view name, const nlohmann::json& path, Has need) {
  if (!path.is_string()) fail(name, "expected a node path (text)");
  const std::string p = path.get<std::string>();
  Node* n = nullptr;
  // Both "." and an empty path mean the controller's own node.
  if (p == "." || p.empty()) {
    n = &self_;
  } else if (p.front() == '/') {
    // The slash is dropped before the search, so "/menu/play" looks for "menu/play" from the root.
    n = root_.find(std::string_view(p).substr(1));
  } else {
    n = self_.find(p);
  }
  if (!n) fail(name, "no node '" + p + "'");
  if (const char* missing = lacks(*n, need)) fail(name, "node '" + p + "' has no " + missing);
  return n->shared_from_this();
}

void Fields::ref(std::string_view name, NodeRef& out, Has need) { out = resolve(name, take_required(name), need); }

void Fields::optional_ref(std::string_view name, NodeRef& out, Has need) {
  // When the entry is left out, `out` stays as it was; a path that is given must still resolve, or
  // this throws.
  if (const auto* v = take(name)) out = resolve(name, *v, need);
}

void Fields::refs(std::string_view name, std::vector<NodeRef>& out, Has need) {
  const auto& v = take_required(name);
  if (!v.is_array()) fail(name, "expected a list of node paths");
  // The scene's list replaces earlier contents and keeps its order, so entry i of `out` is path i.
  // An empty list is accepted.
  out.clear();
  for (const auto& p : v) out.push_back(resolve(name, p, need));
}

void Fields::number(std::string_view name, int& out) {
  const auto* v = take(name);
  if (!v) return;
  // A number written with a fraction part is refused here, even 3.0; the float reader below takes
  // both 3 and 3.5.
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

void Fields::read_sprite(std::string_view name, const nlohmann::json& v, SpriteRef& out) {
  if (!v.is_string()) fail(name, "expected a sprite path");
  out = sprites_.get(v.get<std::string>());
  if (!out) fail(name, "no sprite '" + v.get<std::string>() + "'");
}

void Fields::sprite(std::string_view name, SpriteRef& out) { read_sprite(name, take_required(name), out); }

void Fields::optional_sprite(std::string_view name, SpriteRef& out) {
  if (const auto* v = take(name)) read_sprite(name, *v, out);
}

void Fields::read_clip(std::string_view name, const nlohmann::json& v, std::shared_ptr<const AudioClip>& out) {
  if (!v.is_string()) fail(name, "expected a sound path");
  // Without an audio back end the path's kind is still checked, but `out` is left unchanged and a
  // missing sound goes unnoticed.
  if (!audio_) return;
  out = audio_->load(v.get<std::string>());
  if (!out) fail(name, "no sound '" + v.get<std::string>() + "'");
}

void Fields::clip(std::string_view name, std::shared_ptr<const AudioClip>& out) { read_clip(name, take_required(name), out); }

void Fields::optional_clip(std::string_view name, std::shared_ptr<const AudioClip>& out) {
  if (const auto* v = take(name)) read_clip(name, *v, out);
}

void Fields::data(std::string_view name, nlohmann::json& out) {
  if (const auto* v = take(name)) out = *v;
}

void Fields::finish() const {
  if (!values_.is_object()) return;
  for (const auto& [key, value] : values_.items()) {
    // If the scene sets "spinButon" and the controller read "spinButton", the misspelt key is not
    // in read_ and loading stops here.
    if (!read_.contains(key)) throw SceneError(where_ + " field '" + key + "': the controller has no such field");
  }
}

}  // namespace bv::engine
