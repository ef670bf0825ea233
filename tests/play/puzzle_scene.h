#pragma once
// The game's real scene with the word puzzles opened from the main level list's entry, on a
// small asset folder of the test's own (its puzzle list and pictures; the rest of the game's
// assets are the shipped ones), and helpers to read and press slots and tiles by position.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/picture_scene.h"
#include "play/abcd_area.h"
#include "play_scene.h"

namespace bv::test {

// An asset folder holding puzzles/puzzles.json with these answers (picture "p<i>" each) and
// the pictures, a 2 x 2 PNG each, except those of the puzzles numbered in `missing` (0-based).
struct PuzzleAssets {
  std::filesystem::path root = GameScene::fresh_data_folder();

  explicit PuzzleAssets(const std::vector<std::string>& answers, const std::set<std::size_t>& missing = {}) {
    nlohmann::json list = {{"format", 1}, {"puzzles", nlohmann::json::array()}};
    std::filesystem::create_directories(root / "puzzles" / "pictures");
    for (std::size_t i = 0; i < answers.size(); ++i) {
      list["puzzles"].push_back({{"No", i + 1}, {"Answer", answers[i]}, {"IMGName", picture(i)}});
      if (missing.contains(i)) continue;
      std::ofstream(root / "puzzles" / "pictures" / (picture(i) + ".png"), std::ios::binary)
          << png_of(2 + static_cast<int>(i), 2, static_cast<std::uint8_t>(10 * i));
    }
    std::ofstream(root / "puzzles" / "puzzles.json") << list.dump();
  }
  ~PuzzleAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  PuzzleAssets(const PuzzleAssets&) = delete;
  PuzzleAssets& operator=(const PuzzleAssets&) = delete;

  static std::string picture(std::size_t i) { return std::string("p").append(std::to_string(i)); }
};

struct PuzzleScene : PlayScene {
  static constexpr const char* kArea = "UI/playArea/abcdArea";

  PuzzleScene(const ListService& service, const PuzzleAssets& assets, std::filesystem::path data_folder = {})
      : PlayScene(service, nlohmann::json{{"assets_dir", assets.root.string()}}, std::move(data_folder)) {}

  // The main level list, then its "Word puzzles" entry, as a player opens them.
  void open_puzzles() {
    if (!node("UI/mainLevel").visible()) open_main_list();
    frames(1);
    settle_ads();
    tap(node("UI/mainLevel/wordPuzzles"));
    wait(0.3);  // the entry's button animation
  }

  AbcdArea& area() { return *node(kArea).get<AbcdArea>(); }
  engine::Node& slot(std::size_t i) { return *area().slot(i); }
  engine::Node& tile(std::size_t p) { return *area().tile(p); }
  static std::string text(engine::Node& button) { return button.child(0)->text->text; }
  // The tile that holds letter j of the answer.
  engine::Node& tile_of_letter(std::size_t j) { return tile(static_cast<std::size_t>(area().randNum.at(j))); }

  void press_tile(std::size_t p) { tap(tile(p)); }
  void press_slot(std::size_t i) { tap(slot(i)); }
  void press_puzzle_bomb() { tap(node(std::string(kArea) + "/tools/bomb")); }
  void press_puzzle_hint() { tap(node(std::string(kArea) + "/tools/hint")); }

  // What the slots read, an empty slot as "_".
  std::string slots() {
    std::string out;
    for (std::size_t i = 0; i < area().slot_count(); ++i) {
      const std::string t = text(slot(i));
      out += t.empty() ? "_" : t;
    }
    return out;
  }
  // The letters of the tiles, in position order.
  std::string tiles() {
    std::string out;
    for (std::size_t p = 0; p < area().tile_count(); ++p) out += text(tile(p));
    return out;
  }
  // Solves the puzzle on screen by pressing the tiles of its letters in order.
  void spell() {
    for (std::size_t j = 0; j < area().randNum.size(); ++j) press_tile(static_cast<std::size_t>(area().randNum[j]));
  }

  std::size_t clicks() {
    std::size_t n = 0;
    for (const auto& play : audio->journal())
      if (play.clip == "sounds/button_click") ++n;
    return n;
  }
};

}  // namespace bv::test
