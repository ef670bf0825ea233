/*
 * Loads the puzzle list once, then runs one puzzle at a time. ChangeQuestion draws the numbers
 * behind a board, and make_slots and make_tiles build it from them. Taps, hint and bomb then work
 * on those nodes: a letter moves by put_letter and returns by take_back, which keep rememberABCD
 * and rememberEmpty paired index by index. test_completion compares the slots' labels with the
 * answer and starts DoneLevel, which stores the progress and comes back to ChangeQuestion.
 * Pictures take their own path, from GetTexture through bring_in to show_picture, and may arrive
 * after the board is built.
 */
#include "play/abcd_area.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>
#include <system_error>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "platform/files/data_folders.h"
#include "platform/files/file_bytes.h"
#include "platform/files/replace_file.h"
#include "play/letter_tiles.h"
#include "play/puzzle_list.h"
#include "service/pp_manager.h"
#include "session/session.h"
#include "shell/sound_manager.h"

namespace bv {

namespace {

namespace fs = std::filesystem;

constexpr double kAfterSolved = 1.0;    // the solved word stays this long before the next puzzle
constexpr std::size_t kTileColumns = 7;       // up to 14 tiles: two rows of the scene's size
constexpr std::size_t kManyTileColumns = 9;   // more (words past 14 letters): three smaller rows
constexpr std::size_t kMostSlotsInRow = 13;   // longer words take two rows of slots
constexpr std::uint8_t kUnusable = 100;  // the alpha of a tile that cannot be tapped

// Null when the button has no child or its first child carries no text; text_of then reads an
// empty string, and the setters change nothing.
engine::Text* label_of(engine::Node& button) {
  engine::Node* first = button.child(0);
  return first != nullptr && first->text ? &*first->text : nullptr;
}

std::string text_of(engine::Node& button) {
  const engine::Text* label = label_of(button);
  return label ? label->text : std::string();
}

void set_text(engine::Node& button, const std::string& text) {
  if (engine::Text* label = label_of(button)) label->text = text;
}

// Typing a tile's letter presses it (engine/focus.h); an empty tile takes no key.
void key_by_letter(engine::Node& tile) {
  if (!tile.button) return;
  const std::string letter = text_of(tile);
  // The old key goes first, so a tile whose letter has moved into a slot stops answering to it.
  // The casts below keep isalpha and tolower defined for negative char values.
  tile.button->keys.clear();
  if (letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0])))
    tile.button->keys.push_back(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])))));
}

// A tile that cannot be tapped is drawn faded, its letter too.
void set_usable(engine::Node& tile, bool usable) {
  if (tile.button) tile.button->interactable = usable;
  const std::uint8_t alpha = usable ? 255 : kUnusable;
  if (tile.image) tile.image->color.a = alpha;
  if (engine::Text* label = label_of(tile)) label->color.a = alpha;
}

void destroy_children(const engine::NodeRef& ref) {
  for (const auto& child : ref->children()) child->destroy();
}

// A row of `count` cells no wider than the container: the scene's cell, smaller when needed.
void fit_row(engine::Node& container, std::size_t count, std::size_t most_columns, engine::Vec2 largest_cell) {
  if (!container.layout || count == 0) return;
  engine::Layout& layout = *container.layout;
  // Fewer cells than most_columns make one row of exactly that many, so a short word gets larger
  // cells.
  const int columns = static_cast<int>(std::min(count, most_columns));
  layout.columns = columns;
  const float width = container.space().size.x;
  // What is left of the width after both paddings and the gaps, per column: 700 wide, padding 10,
  // spacing 5 and 7 columns give (700 - 20 - 30) / 7, about 92.9. The square cell takes that or
  // the scene's smaller side, whichever is less, and at least 1.
  const float room = (width - 2 * layout.padding - static_cast<float>(columns - 1) * layout.spacing) / static_cast<float>(columns);
  const float side = std::max(1.0f, std::min({largest_cell.x, largest_cell.y, room}));
  layout.cell = {side, side};
}

}  // namespace

engine::Hook<>& AbcdArea::SetLevelDetail(engine::Scene& scene) { return session(scene).hooks.SetLevelDetail; }

void AbcdArea::bind(engine::Fields& fields) {
  fields.ref("AddfieldPrefab", AddfieldPrefab);
  fields.ref("AbcdPrefab", AbcdPrefab);
  fields.ref("Addfield", Addfield, engine::Has::layout);
  fields.ref("Abcd", Abcd, engine::Has::layout);
  fields.ref("img", img, engine::Has::raw_image);
  fields.ref("bomb", bomb, engine::Has::button);
  fields.ref("hint", hint, engine::Has::button);
  fields.text("puzzleList", puzzleList);
  fields.text("pictureFolder", pictureFolder);
  fields.ref("puzzleCount", puzzleCount, engine::Has::text);
  fields.sprite("solvedSprite", solvedSprite);
  fields.ref("solvedMark", solvedMark);
}

// Once per run: the list, where its pictures come from, and the puzzle to continue at.
void AbcdArea::on_create() {
  codec_ = platform::make_image_codec();
  if (AddfieldPrefab->image) slotSprite_ = AddfieldPrefab->image->sprite;
  // Both cells are read before the first fit_row, which overwrites layout.cell; read later, a cell
  // shrunk for a long word would become the upper limit for the short ones.
  slotCell_ = Addfield->layout->cell;
  tileCell_ = Abcd->layout->cell;
  load_puzzles();
  continue_stored();
  solved_ = SetLevelDetail(scene()).attach([this] { store_next(); });
}

void AbcdArea::load_puzzles() {
  const auto* folders = scene().services().get<platform::DataFolders>();
  const fs::path assets = folders ? folders->assets : platform::default_assets_folder();
  que = load_puzzle_list(assets / puzzleList, scene().log());
  source_ = scene().services().get<platform::AssetSource>();
  if (source_ == nullptr) {
    // source_ is a plain pointer: it borrows the scene's source, or points into ownSource_, which
    // keeps the fallback alive as long as this controller.
    ownSource_ = std::make_unique<platform::FileAssetSource>(assets);
    source_ = ownSource_.get();
  }
  if (folders == nullptr || folders->data.empty())
    scene().log().warning("AbcdArea : no data folder; the puzzles' pictures are not copied");
}

// The stored index is the puzzle after the last one solved; one past the end starts again.
void AbcdArea::continue_stored() {
  const engine::Prefs* prefs = PPManager::Store(scene());
  if (prefs == nullptr || !prefs->has_key(kNextPuzzleKey)) return;
  // One less than the stored index, because ChangeQuestion steps forward before it shows anything:
  // stored 5 gives 4 here and puzzle 5 on screen. A negative value counts as 0, and one beyond a
  // list that has become shorter wraps to 0 there.
  questionNo = std::max(0, prefs->get_int(kNextPuzzleKey)) - 1;
}

void AbcdArea::store_next() const {
  engine::Prefs* prefs = PPManager::Store(scene());
  // The length is checked also because it is the divisor below. With 40 puzzles, solving index 39
  // stores 0.
  if (prefs == nullptr || questionLenght <= 0) return;
  prefs->set_int(kNextPuzzleKey, (questionNo + 1) % questionLenght);
}

void AbcdArea::on_show() {
  tools_ += bomb->button->on_click.attach([this] { OnClick_Bomb(); });
  tools_ += hint->button->on_click.attach([this] { OnClick_Hint(); });
  // Without a data folder there are no pictures to read (and none were copied).
  const auto* folders = scene().services().get<platform::DataFolders>();
  if (folders != nullptr && !folders->data.empty()) imagePath = folders->data.string() + "/QuizGame/";
  questionLenght = static_cast<std::int32_t>(que.size());
  ChangeQuestion();
}

// Only the bomb and the hint are let go here; the slots and tiles keep their handlers until
// ChangeQuestion replaces them.
void AbcdArea::on_hide() { tools_.clear(); }

// Everything of the old puzzle is cleared before the first check, so an early return leaves an
// empty board rather than a mixed one. The number lists must be empty in any case, since
// RandomGenerate counts what they already hold.
void AbcdArea::ChangeQuestion() {
  isDone = false;
  rememberEmpty.clear();
  rememberABCD.clear();
  alphabet.clear();
  randNum.clear();
  removeNum.clear();
  removeCounter = 0;
  destroy_children(Addfield);
  destroy_children(Abcd);
  slots_.clear();
  tiles_.clear();
  tile_clicks_.clear();
  // Called once slots_ is empty, so it only hides the mark; new slots come with the template's
  // sprite.
  show_solved(false);
  if (questionLenght <= 0 || que.empty()) {
    scene().log().error("AbcdArea : no puzzles to play");
    return;
  }
  questionNo = questionNo + 1 < questionLenght ? questionNo + 1 : 0;
  const AlphabateEntity& puzzle = que.at(static_cast<std::size_t>(questionNo) % que.size());
  answer = puzzle.Answer;
  // Set before GetTexture, which asks for the missing picture by this name; bring_in also compares
  // it later to tell whether an arriving picture is still wanted.
  imgName = puzzle.IMGName;
  puzzleCount->text->text = std::to_string(questionNo + 1) + " / " + std::to_string(questionLenght);
  if (imagePath) GetTexture(*imagePath + *imgName);
  // A puzzle the list would have refused (set by hand) cannot be set up: its draws never end.
  if (const auto problem = puzzle_problem(puzzle)) {
    scene().log().error("AbcdArea : puzzle " + std::to_string(questionNo) + " cannot be set up: " + *problem);
    return;
  }
  const auto L = static_cast<std::int32_t>(answer->size());
  scene().log().debug(std::to_string(L));
  const std::int32_t T = letter_tiles::tile_count(L);
  scene().log().debug(std::to_string(T));
  // First a distinct code for every tile, then a distinct tile position for every letter. For CAT,
  // L is 3 and T is 6: alphabet might be 5, 19, 2, 11, 26, 8 and randNum 4, 0, 2.
  RandomGenerate(alphabet, 1, 27, T);
  RandomGenerate(randNum, 0, T, L);
  SetAlphabateOnRandom();
  make_slots(static_cast<std::size_t>(L));
  make_tiles();
}

void AbcdArea::RandomGenerate(std::vector<std::int32_t>& num, std::int32_t num1, std::int32_t num2, std::int32_t max) {
  // Duplicates are drawn again, so asking an empty list for more values than the range has would
  // loop forever: 27 values from 1 to 26 are refused. A max below 1 is refused because the loop
  // draws before it tests.
  if (max < 1 || max - static_cast<std::int32_t>(num.size()) > num2 - num1) {
    scene().log().error("AbcdArea : cannot draw " + std::to_string(max) + " distinct numbers from " + std::to_string(num1) +
                        " to " + std::to_string(num2 - 1));
    return;
  }
  do {
    const std::int32_t v = scene().random().range_int(num1, num2 - 1);
    if (std::find(num.begin(), num.end(), v) == num.end()) num.push_back(v);
  } while (static_cast<std::int32_t>(num.size()) < max);
}

// Needs both lists drawn. With CAT and randNum 4, 0, 2, tile 4 becomes C, tile 0 A and tile 2 T,
// as codes 67, 65 and 84; tiles 1, 3 and 5 keep their drawn codes and go to removeNum. A decoy may
// show the same letter as an answer tile, since 3 is shown as C too.
void AbcdArea::SetAlphabateOnRandom() {
  for (std::size_t j = 0; j < randNum.size(); ++j) {
    alphabet.at(static_cast<std::size_t>(randNum[j])) = static_cast<unsigned char>(answer->at(j));
    scene().log().debug("randNum : " + std::to_string(randNum[j]));
  }
  for (std::int32_t p = 0; p < static_cast<std::int32_t>(alphabet.size()); ++p)
    if (std::find(randNum.begin(), randNum.end(), p) == randNum.end()) removeNum.push_back(p);
  for (const std::int32_t p : removeNum) scene().log().debug("removeNum : " + std::to_string(p));
}

void AbcdArea::make_slots(std::size_t letters) {
  fit_row(*Addfield, letters, kMostSlotsInRow, slotCell_);
  for (std::size_t i = 0; i < letters; ++i) {
    engine::Node& made = scene().instantiate(*AddfieldPrefab, *Addfield);
    // The name is the slot's index, by which OnClick_Empty finds it again among the remembered
    // slots.
    made.set_name(std::to_string(i));
    // An empty label is what marks a slot as free for first_empty_slot and test_completion.
    set_text(made, "");
    // The handler holds the node weakly, so that the connection does not keep a destroyed slot
    // alive.
    if (made.button) tile_clicks_ += made.button->on_click.attach([this, weak = made.weak_from_this()] { OnClick_Empty(weak); });
    slots_.push_back(made.shared_from_this());
  }
}

void AbcdArea::make_tiles() {
  // 14 tiles stay at seven columns; 26 take nine, in rows of 9, 9 and 8.
  fit_row(*Abcd, alphabet.size(), alphabet.size() > 2 * kTileColumns ? kManyTileColumns : kTileColumns, tileCell_);
  for (std::size_t p = 0; p < alphabet.size(); ++p) {
    engine::Node& made = scene().instantiate(*AbcdPrefab, *Abcd);
    made.set_name(std::to_string(p));
    if (made.button) tile_clicks_ += made.button->on_click.attach([this, weak = made.weak_from_this()] { OnClick_Alphabate(weak); });
    set_text(made, std::string(1, letter_tiles::shown_letter(alphabet[p])));
    // Comes after set_text, because the key is read from the label.
    key_by_letter(made);
    tiles_.push_back(made.shared_from_this());
  }
}

// The picture is a small file in the data folder, read at once; one not there yet is copied in
// from the asset source and shown when it is in, if its puzzle is still on screen. A broken one
// leaves the last picture. The next puzzle's picture is copied in meanwhile.
void AbcdArea::GetTexture(const std::string& path) {
  const std::string file = path + ".png";
  scene().log().debug("file://" + file);
  if (const auto bytes = platform::read_file_bytes(file)) {
    show_picture(file, *bytes);
  } else if (imgName) {
    bring_in(*imgName);
  }
  bring_ahead();
}

void AbcdArea::bring_ahead() {
  if (que.empty() || !imagePath) return;
  // The modulo makes the first puzzle the one after the last. If the existence check below fails
  // with an error, the file counts as absent and is fetched.
  const std::string& name = que.at(static_cast<std::size_t>(questionNo + 1) % que.size()).IMGName;
  std::error_code ec;
  if (!fs::exists(*imagePath + name + ".png", ec)) bring_in(name);
}

void AbcdArea::bring_in(const std::string& name) {
  // A name already in bringing_ is on its way, so a picture fetched ahead is not asked for twice
  // when its puzzle comes up.
  if (!imagePath || !bringing_.insert(name).second) return;
  const std::string asset = pictureFolder + "/" + name + ".png";
  const std::string file = *imagePath + name + ".png";
  // The node owns this controller: its weak handle says whether the answer finds it.
  source_->get(asset, [this, alive = node().weak_from_this(), name, asset, file](platform::AssetSource::Got got) {
    // Must come before any use of a member: once the node is gone, so is the controller behind
    // this.
    if (alive.expired()) return;
    // Removed on failure too, so the picture can be asked for again later.
    bringing_.erase(name);
    if (!got.bytes) {
      scene().log().error("GetTexture : no picture " + asset + " (" + got.problem + ")");
      return;
    }
    if (const auto problem = platform::replace_file(file, std::span<const std::uint8_t>(*got.bytes)))
      scene().log().error("AbcdArea : " + *problem);
    // Shown from the bytes in memory, so a failed write to the data folder does not keep the
    // picture off the screen.
    if (imgName == name) show_picture(file, *got.bytes);
  });
}

void AbcdArea::show_picture(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  if (!codec_) return;
  auto decoded = codec_->decode(bytes);
  if (!decoded) {
    scene().log().error("GetTexture : " + file + " is not a picture (" + decoded.error + ")");
    return;
  }
  img->raw_image->texture = std::make_shared<const engine::Bitmap>(std::move(*decoded.value));
  img->set_native_size();
}

void AbcdArea::OnClick_Alphabate(const engine::NodeRef& g) {
  if (isDone) return;
  SoundManager::Play_ButtonClick(scene());
  auto tile = g.lock();
  // With every slot filled the tap moves nothing; the letter stays on its tile.
  if (auto slot = first_empty_slot(); slot && tile) put_letter(tile, slot);
  test_completion();
}

void AbcdArea::OnClick_Empty(const engine::NodeRef& g) {
  if (isDone) return;
  auto slot = g.lock();
  if (!slot) return;
  // Only filled slots are remembered, so a tap on an empty one finds no match and does nothing.
  for (std::size_t i = 0; i < rememberEmpty.size(); ++i) {
    auto remembered_slot = rememberEmpty[i].lock();
    if (!remembered_slot || remembered_slot->name() != slot->name()) continue;
    SoundManager::Play_ButtonClick(scene());
    take_back(i);
    return;
  }
}

void AbcdArea::OnClick_Bomb() {
  SoundManager::Play_ButtonClick(scene());
  scene().log().debug(std::to_string(removeCounter));
  // removeCounter is the index of the next decoy in removeNum. With 1, 3, 5 three presses fade
  // those tiles in that order and a fourth only clicks; a word of 14 letters or more has no decoys
  // at all.
  if (removeCounter >= static_cast<std::int32_t>(removeNum.size())) return;
  if (engine::Node* decoy = tile(static_cast<std::size_t>(removeNum[static_cast<std::size_t>(removeCounter)]))) set_usable(*decoy, false);
  ++removeCounter;
}

// The tile that holds the first empty slot's letter fills that slot. When its letter sits in
// another slot already, it comes back from there first, so the hint always places a letter.
void AbcdArea::OnClick_Hint() {
  SoundManager::Play_ButtonClick(scene());
  auto slot = first_empty_slot();
  if (!slot || isDone) return;
  // The slot's index is also the letter's index in the answer, and randNum turns it into a tile:
  // for CAT with randNum 4, 0, 2, an empty slot 1 leads to tile 0, the A.
  const auto s = static_cast<std::size_t>(std::find(slots_.begin(), slots_.end(), slot) - slots_.begin());
  if (s >= randNum.size() || static_cast<std::size_t>(randNum[s]) >= tiles_.size()) return;
  const auto holder = tiles_[static_cast<std::size_t>(randNum[s])];
  // Must come before put_letter: a placed tile's label is empty, and that emptiness would be
  // copied into the slot. The target stays the slot chosen above, even when this frees an earlier
  // one.
  if (const auto i = remembered(*holder)) take_back(*i);
  SoundManager::Play_ButtonClick(scene());
  put_letter(holder, slot);
  test_completion();
}

void AbcdArea::put_letter(const std::shared_ptr<engine::Node>& tile, const std::shared_ptr<engine::Node>& slot) {
  // The letter is copied before the tile is blanked, and key_by_letter runs after it, so the blank
  // tile loses its key.
  set_text(*slot, text_of(*tile));
  rememberABCD.push_back(tile);
  rememberEmpty.push_back(slot);
  set_text(*tile, "");
  set_usable(*tile, false);
  key_by_letter(*tile);
  key_last_slot();
}

void AbcdArea::take_back(std::size_t i) {
  auto slot = rememberEmpty.at(i).lock();
  if (auto tile = rememberABCD.at(i).lock()) {
    // The letter now exists only in the slot, so it is read here before the slot is cleared below.
    set_text(*tile, slot ? text_of(*slot) : std::string());
    set_usable(*tile, true);
    key_by_letter(*tile);
  }
  // Both lists lose the same index, or later letters would go back to the wrong tiles.
  rememberABCD.erase(rememberABCD.begin() + static_cast<std::ptrdiff_t>(i));
  rememberEmpty.erase(rememberEmpty.begin() + static_cast<std::ptrdiff_t>(i));
  if (slot) set_text(*slot, "");
  key_last_slot();
}

// Backspace sends back the letter placed last.
void AbcdArea::key_last_slot() {
  // Cleared on all slots first, so that one slot at most has the key; after each removal it passes
  // to the letter placed before.
  for (const auto& slot : slots_)
    if (slot->button) slot->button->keys.clear();
  if (rememberEmpty.empty()) return;
  if (auto last = rememberEmpty.back().lock(); last && last->button) last->button->keys = {"backspace"};
}

// The slots, read up to the first empty one, against the answer, exactly.
void AbcdArea::test_completion() {
  if (!answer || slots_.empty()) return;
  std::string spelled;
  for (const auto& slot : slots_) {
    const std::string text = text_of(*slot);
    if (text.empty()) return;
    spelled += text.front();
  }
  if (spelled != *answer) return;
  // Set before the routine starts, so taps and hints during the pause cannot alter the solved
  // word.
  isDone = true;
  node().start(DoneLevel());
}

engine::Routine AbcdArea::DoneLevel() {
  // Must run before ChangeQuestion: the handler stores questionNo + 1, and after the step forward
  // that would skip a puzzle.
  SetLevelDetail(scene())();
  show_solved(true);
  co_await engine::seconds(kAfterSolved);
  ChangeQuestion();
}

void AbcdArea::show_solved(bool solved) {
  solvedMark->set_active(solved);
  // Without a solved sprite the slots keep the template's look, and only the mark shows the
  // success.
  for (const auto& slot : slots_)
    if (slot->image) slot->image->sprite = solved && solvedSprite ? solvedSprite : slotSprite_;
}

std::shared_ptr<engine::Node> AbcdArea::first_empty_slot() const {
  for (const auto& slot : slots_)
    if (text_of(*slot).empty()) return slot;
  return nullptr;
}

std::optional<std::size_t> AbcdArea::remembered(const engine::Node& tile) const {
  for (std::size_t i = 0; i < rememberABCD.size(); ++i)
    if (rememberABCD[i].lock().get() == &tile) return i;
  return std::nullopt;
}

}  // namespace bv
