/*
 * Finds texts of a content pack that overflow their labels on screen. read_places loads the scene
 * file and copies out the style and box of six labels, so the scene itself can go when it returns.
 * check_text_fit then walks the levels down to the translated options, picks a place for each text
 * and asks TextFit::problem, which tries the scales in kScales. What does not fit goes to the
 * report under the level file and, below the main level, an id.
 */
#include "content_lint/text_fit.h"

#include <cmath>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "frontend/sdl/text_layout.h"
#include "platform/files/sprite_files.h"

namespace bv::content_lint {
namespace {

using nlohmann::json;

// The layout only: controllers need the whole game, and nothing here runs.
void strip_controllers(json& node) {
  if (!node.is_object()) return;
  node.erase("controllers");
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (auto& child : *it) strip_controllers(child);
}

Place place_of(const engine::Scene& scene, const std::string& path) {
  const engine::Node* node = scene.find(path);
  if (node == nullptr || !node->text) throw engine::SceneError("the scene has no label " + path);
  return {path, *node->text, node->space().size};
}

}  // namespace

ScreenPlaces read_places(const std::filesystem::path& scene_file, engine::Log& log) {
  std::ifstream in(scene_file, std::ios::binary);
  // A file that could not be opened also parses as discarded, so it ends in the same SceneError.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("nodes")) throw engine::SceneError(scene_file.string() + ": not a scene file");
  for (auto& node : doc["nodes"]) strip_controllers(node);
  // The sprites folder sits beside the scene's own folder: data/scenes/main.json leads to
  // data/sprites.
  engine::Scene scene(log, platform::sprite_files(scene_file.parent_path().parent_path() / "sprites", log));
  engine::SceneLoader(scene, {}, nullptr).load(doc, scene_file.string());
  const std::string play = "UI/playArea/";
  // The order must follow the members of ScreenPlaces: all are of type Place, so a swapped pair
  // would still compile. The label of answer1 stands for every option of its group.
  return {place_of(scene, play + "ansQueArea/stage/frame/question"),
          place_of(scene, play + "ansQueArea/answers/answer1/label"),
          place_of(scene, play + "questionArea/answers/answer1/label"),
          place_of(scene, "UI/mainLevel/categoryPrefab/caption"),
          place_of(scene, "UI/subLevel/categoryPrefab/name"),
          place_of(scene, play + "header/title")};
}

std::string TextFit::problem(const Place& place, const std::string& text) {
  engine::Text style = place.style;
  style.text = text;
  // Full size comes first, so a text that fails at both scales is reported at full size.
  for (const float scale : kScales) {
    const frontend::sdl::LaidOutText laid = frontend::sdl::lay_out_text(fonts_, style, place.box, scale);
    if (!laid.surface) return "cannot be laid out in the game's font";
    if (!laid.fits) {
      // Turns target pixels back into scene units: at scale 0.625, 200 px are reported as 320.
      const auto units = [scale](int px) { return std::to_string(static_cast<int>(std::lround(px / scale))); };
      return "\"" + text + "\" needs " + units(laid.surface->w) + " x " + units(laid.surface->h) + " in " + place.path +
             " (" + units(static_cast<int>(std::lround(place.box.x * scale))) + " x " +
             units(static_cast<int>(std::lround(place.box.y * scale))) + ") at size " + units(laid.size) +
             (scale == 1.0f ? "" : " in the 450 x 800 window");
    }
  }
  return {};
}

void check_text_fit(const server::ContentPack& pack, const ScreenPlaces& places, TextFit& fit, Report& report) {
  // Options repeat across questions; each text is laid out once a place.
  std::map<std::pair<const Place*, std::string>, std::string> seen;
  // A cached problem is reported again for each item, so ten questions sharing one bad option give
  // ten entries from one layout.
  const auto check = [&](const std::string& item, const Place& place, const std::string& text) {
    auto it = seen.find({&place, text});
    if (it == seen.end()) it = seen.emplace(std::pair{&place, text}, fit.problem(place, text)).first;
    if (!it->second.empty()) report.add(item, "text-fit", it->second);
  };
  for (const auto& level : pack.main_levels()) {
    check(level.file, places.main_caption, level.level_name);
    for (std::size_t s = 0; s < level.sub_levels.size(); ++s) {
      const auto& sub = level.sub_levels[s];
      const std::string sub_item = level.file + " sub_level_id " + std::to_string(sub.sub_level_id);
      // The number is the position within the level counted from 1, not the sub_level_id.
      const std::string card = sub.level_name + " " + std::to_string(s + 1);
      check(sub_item, places.sub_caption, card);
      check(sub_item, places.header, card);
      for (const auto& q : sub.questions) {
        const std::string item = level.file + " que_id " + std::to_string(q.que_id);
        if (!q.text.empty()) check(item, places.question, q.text);
        for (const auto& option : q.options) check(item, q.text.empty() ? places.picture_answer : places.text_answer, option);
        for (const auto& t : q.translations) {
          const std::string local = item + " (" + t.language + ")";
          // The question's own text picks the place, so a translation is checked against the same
          // labels even when its text is empty.
          if (!q.text.empty()) check(local, places.question, t.text);
          for (const auto& option : t.options) check(local, q.text.empty() ? places.picture_answer : places.text_answer, option);
        }
      }
    }
  }
}

}  // namespace bv::content_lint
