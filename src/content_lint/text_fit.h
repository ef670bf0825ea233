#pragma once
// text-fit: every text the pack puts on screen fits its place there, laid out by the game's own
// text layout (frontend/sdl/text_layout.h) with the game's font, in the label the scene gives
// it, at the size the label allows (shrunk down to its smallest size, wrapped where it wraps),
// at full size and in the default window. The places:
//   the question of a text question      UI/playArea/ansQueArea/stage/frame/question
//   each option                          UI/playArea/<mode>/answers/answer1/label
//   a main level's name                  UI/mainLevel/categoryPrefab/caption
//   a sub level's name and position      UI/subLevel/categoryPrefab/name ("Stage Basics 1")
//   the same in the play screen's header UI/playArea/header/title
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content_lint/lint_report.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/widgets.h"
#include "frontend/sdl/font_cache.h"
#include "server/content_pack.h"

namespace bv::content_lint {

// A label of the scene: its text style and the size of its rectangle in the scene's units.
struct Place {
  std::string path;
  engine::Text style;
  engine::Vec2 box;
};

struct ScreenPlaces {
  Place question;
  Place text_answer;
  Place picture_answer;
  Place main_caption;
  Place sub_caption;
  Place header;
};

// Reads the places from the game's scene file. Throws engine::SceneError naming what is missing.
ScreenPlaces read_places(const std::filesystem::path& scene_file, engine::Log& log);

// Target pixels per scene unit checked: the scene's own size and the default window (450 wide).
inline const std::vector<float> kScales{1.0f, 450.0f / 720.0f};

class TextFit {
 public:
  TextFit(const std::filesystem::path& fonts_dir, engine::Log& log) : fonts_(fonts_dir, log) {}
  // Empty when the text fits the place at every scale, else what does not fit.
  [[nodiscard]] std::string problem(const Place& place, const std::string& text);

 private:
  frontend::sdl::FontCache fonts_;
};

void check_text_fit(const server::ContentPack& pack, const ScreenPlaces& places, TextFit& fit, Report& report);

}  // namespace bv::content_lint
