#include "frontend/web/page_probe.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "frontend/headless/tap_aim.h"

namespace bv::frontend::web {
namespace {

engine::Scene* probed_scene = nullptr;
SDL_Renderer* probed_renderer = nullptr;

// The answer handed to JavaScript, which copies it at once.
const char* answer(const nlohmann::json& value) {
  static std::string text;
  text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

// A point of the view (y up) as page (CSS) pixels, through the renderer's letterboxing.
nlohmann::json page_point(engine::Vec2 at) {
  int x = 0, y = 0;
  const engine::Vec2 view = probed_scene->view_size();
  SDL_RenderLogicalToWindow(probed_renderer, at.x, view.y - at.y, &x, &y);
  return {{"x", x}, {"y", y}};
}

void carried_texts(const engine::Node& n, std::vector<std::string>& texts) {
  if (n.destroying()) return;
  if (n.text) texts.push_back(n.text->text);
  for (const auto& c : n.children()) carried_texts(*c, texts);
}

// The shown buttons at and below `n`, with their texts and where a touch clicks them.
void shown_buttons(engine::Node& n, nlohmann::json& out) {
  if (!n.visible() || n.destroying()) return;
  if (n.button) {
    std::vector<std::string> texts;
    carried_texts(n, texts);
    const auto aim = headless::aim_tap(*probed_scene, n);
    out.push_back({{"path", n.path()}, {"texts", texts}, {"at", page_point(aim.point)}, {"problem", aim.problem}});
  }
  for (const auto& c : n.children()) shown_buttons(*c, out);
}

}  // namespace

void set_probed(engine::Scene* scene, SDL_Renderer* renderer) {
  probed_scene = scene;
  probed_renderer = renderer;
}

}  // namespace bv::frontend::web

using bv::frontend::web::answer;
using bv::frontend::web::probed_scene;

// {"shown": bool, "text": label text or null, "problem": why not} for the node at `path`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_node(const char* path) {
  if (!probed_scene) return answer({{"shown", false}, {"problem", "the scene is still loading"}});
  bv::engine::Node* n = probed_scene->find(path);
  if (!n) return answer({{"shown", false}, {"problem", std::string(path) + " does not exist"}});
  const std::string hidden = bv::frontend::headless::hidden_reason(*n);
  return answer({{"shown", hidden.empty()},
                 {"text", n->text ? nlohmann::json(n->text->text) : nlohmann::json()},
                 {"problem", hidden}});
}

// The shown buttons at and below `path`: [{"path", "texts", "at": {"x", "y"}, "problem"}].
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_buttons(const char* path) {
  nlohmann::json out = nlohmann::json::array();
  if (probed_scene) {
    if (bv::engine::Node* n = probed_scene->find(path)) bv::frontend::web::shown_buttons(*n, out);
  }
  return answer(out);
}

// The preference's integer value, or null when it is not set.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_pref(const char* key) {
  auto* prefs = probed_scene ? probed_scene->services().get<bv::engine::Prefs>() : nullptr;
  if (!prefs || !prefs->has_key(key)) return answer(nullptr);
  return answer(prefs->get_int(key));
}
