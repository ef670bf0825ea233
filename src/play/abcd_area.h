#pragma once
// Letter puzzles: a picture and a word to spell. The word's letters lie among decoy letters on
// a grid of tiles; a tapped tile's letter goes into the first empty answer slot, a tapped slot
// sends its letter back to its tile. When the slots spell the word the next puzzle follows a
// second later, after the last one the first again. Typing a letter taps a tile showing it,
// Backspace the slot filled last. The bomb disables one decoy tile a press,
// the hint puts the right letter into the first empty slot; neither takes anything, and wrong
// letters cost nothing.
//
// The puzzles come from a list among the game's assets (play/puzzle_list.h); their pictures
// are read from the data folder's "QuizGame" folder, into which each is copied from the asset
// source (platform/files/asset_source.h: the asset folder, or a web page's own folder) when its
// puzzle is shown or is the next one, never all at once (they are thousands); one that arrives
// while its puzzle is on screen is shown then. The index of the next puzzle is kept in the
// preference store, so a new run continues where the last one left off.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/hook.h"
#include "engine/routine.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "platform/files/asset_source.h"
#include "platform/image/image_codec.h"
#include "play/alphabate_entity.h"

namespace bv {

class AbcdArea : public engine::Controller {
 public:
  // The preference key of the index of the next puzzle.
  static constexpr const char* kNextPuzzleKey = "NextPuzzle";

  // Set in the scene: the templates of an answer slot and of a letter tile (each a button whose
  // first child is its label), their containers, the picture and the two buttons.
  engine::NodeRef AddfieldPrefab;
  engine::NodeRef AbcdPrefab;
  engine::NodeRef Addfield;
  engine::NodeRef Abcd;
  engine::NodeRef img;
  engine::NodeRef bomb;
  engine::NodeRef hint;

  std::int32_t questionNo = -1;         // index in que of the puzzle on screen; kept while hidden
  std::vector<std::int32_t> randNum;    // entry j: the tile position that holds letter j of answer
  std::vector<std::int32_t> removeNum;  // the decoy tiles' positions, ascending
  std::vector<std::int32_t> alphabet;   // one character code per tile position
  std::vector<engine::NodeRef> rememberABCD;   // tiles whose letter went into a slot, in order
  std::vector<engine::NodeRef> rememberEmpty;  // the slot each of those letters went into
  std::vector<AlphabateEntity> que;            // the puzzles, in playing order
  std::optional<std::string> imagePath;        // the data folder + "/QuizGame/"
  std::int32_t questionLenght = 0;
  std::optional<std::string> answer;
  std::optional<std::string> imgName;
  bool isDone = false;  // from the moment the puzzle is solved until the next is set up
  std::int32_t removeCounter = 0;

  // What the scene adds: where the list and its pictures lie below the asset folder, the
  // "3 / 40" label, the solved look of the slots and the tick shown with it.
  std::string puzzleList;
  std::string pictureFolder;
  engine::NodeRef puzzleCount;
  engine::SpriteRef solvedSprite;
  engine::NodeRef solvedMark;

  // Invoked when a puzzle is solved; its one handler stores the index of the next puzzle.
  static engine::Hook<>& SetLevelDetail(engine::Scene& scene);

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_hide() override;

  void OnClick_Alphabate(const engine::NodeRef& g);
  void OnClick_Empty(const engine::NodeRef& g);
  void OnClick_Bomb();
  void OnClick_Hint();
  void ChangeQuestion();
  // Appends distinct values drawn from num1 ... num2 - 1 to `num` until it holds `max`.
  void RandomGenerate(std::vector<std::int32_t>& num, std::int32_t num1, std::int32_t num2, std::int32_t max);
  void SetAlphabateOnRandom();
  void GetTexture(const std::string& path);

  // The current puzzle's slots and tiles by position; null past the end.
  [[nodiscard]] engine::Node* slot(std::size_t i) const { return i < slots_.size() ? slots_[i].get() : nullptr; }
  [[nodiscard]] engine::Node* tile(std::size_t p) const { return p < tiles_.size() ? tiles_[p].get() : nullptr; }
  [[nodiscard]] std::size_t slot_count() const { return slots_.size(); }
  [[nodiscard]] std::size_t tile_count() const { return tiles_.size(); }

 private:
  engine::Routine DoneLevel();
  void bring_in(const std::string& name);
  void bring_ahead();
  void show_picture(const std::string& file, const std::vector<std::uint8_t>& bytes);
  void load_puzzles();
  void continue_stored();
  void store_next() const;
  void make_slots(std::size_t letters);
  void make_tiles();
  void put_letter(const std::shared_ptr<engine::Node>& tile, const std::shared_ptr<engine::Node>& slot);
  void take_back(std::size_t i);
  void key_last_slot();
  void test_completion();
  void show_solved(bool solved);
  [[nodiscard]] std::shared_ptr<engine::Node> first_empty_slot() const;
  [[nodiscard]] std::optional<std::size_t> remembered(const engine::Node& tile) const;

  std::vector<std::shared_ptr<engine::Node>> slots_;
  std::vector<std::shared_ptr<engine::Node>> tiles_;
  engine::SpriteRef slotSprite_;      // the slot template's own look
  engine::Vec2 slotCell_{};           // the layouts' cells as the scene sets them: the largest
  engine::Vec2 tileCell_{};
  std::unique_ptr<const platform::ImageCodec> codec_;
  platform::AssetSource* source_ = nullptr;            // the scene's, or ownSource_
  std::unique_ptr<platform::AssetSource> ownSource_;  // the asset folder, in a scene without one
  std::set<std::string> bringing_;                    // pictures on their way into the data folder
  engine::Connection solved_;
  engine::Connections tools_;       // the bomb and the hint, shared with the question modes: while shown
  engine::Connections tile_clicks_;  // the current puzzle's slots and tiles
};

}  // namespace bv
