#pragma once
// The main level list: the content categories. A stored list is shown at once; the service's is
// asked for on every showing until it has come in this run (again and again with the back-off
// while the list is shown, saying why when there are no tiles), and the tiles follow it when it
// differs. Tiles are built one a frame; a tap chooses the main level, shows an
// interstitial (Google, then the second network when Google has none) and asks for that level's
// sub levels, which open the sub level list. On its first showing it opens the daily spin when
// the daily reward check says so. Its "Word puzzles" entry opens the play area on the letter
// puzzles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "engine/scheduler.h"
#include "service/ask_until.h"
#include "service/protocol/level_records.h"

namespace bv {

class MainLevel : public engine::Controller {
 public:
  using MainLevelEntity = protocol::MainLevelEntity;
  using Answer = protocol::Wrapper<MainLevelEntity>;
  using SubLevels = protocol::Wrapper<protocol::SubLevelEntity>;

  // Shown on the list while it has no tiles and the service's answers fail.
  static constexpr const char* kUnreachable = "Can't reach the game service — retrying";

  // Set in the scene: the tiles' container and template, the two buttons, and the screens the
  // list opens.
  engine::NodeRef listCategory;
  engine::NodeRef categoryPrefab;
  engine::NodeRef vipButton;
  engine::NodeRef settingButton;
  engine::NodeRef subLevel;
  engine::NodeRef DailySpin;
  engine::NodeRef VipSpin;
  engine::NodeRef Setting;
  engine::NodeRef wordPuzzles;   // the "Word puzzles" entry
  engine::NodeRef playArea;      // the play area, and its letter puzzle screen, which the entry
  engine::NodeRef puzzleScreen;  // shows before it opens the play area over this list
  engine::NodeRef status;        // why there are no tiles

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;
  void on_frame() override;
  void on_hide() override;

  void ClickOn_MainLevel(const std::shared_ptr<engine::Node>& t, std::int32_t n);
  // Chooses a main level by name and opens the sub level list without an ad or a request; no
  // tile uses it.
  void ClickOn_MainLevel(const std::shared_ptr<engine::Node>& t, const std::string& n);
  // The sub level answer for main level `main`: held for the sub level list; "success" 1 opens it.
  void CallSucess(std::int32_t main, SubLevels answer);
  void VipLottery(const std::shared_ptr<engine::Node>& t);
  void SettingBtn(const std::shared_ptr<engine::Node>& t);
  // The button animation, then the play area over this list, playing the letter puzzles.
  void WordPuzzles(const std::shared_ptr<engine::Node>& t);

  // The decoded answer the tiles are built from, and how many tiles exist.
  [[nodiscard]] const Answer& wrapper_answer() const { return wrapper; }
  [[nodiscard]] std::size_t tiles_built() const { return built_; }

 private:
  void load_stored();
  [[nodiscard]] std::optional<Answer> listed(const std::string& data);
  bool serves(const Answer& answer);  // "success" 1; otherwise logged
  AskPlan<Answer> list_plan(std::string& text);
  engine::Routine AskList();
  void show_list(Answer answer);
  void open_daily_spin_when_due();
  // The interstitial (Google, then the second network), then the sub levels of `main`.
  engine::Routine OpenSubLevels(std::int32_t main);
  engine::Routine BuildTiles();
  void build_tile(std::size_t i);

  std::vector<std::string> names;
  Answer wrapper;
  std::size_t built_ = 0;
  bool listed_ = false;            // a list with "success" 1 is shown (stored or the service's)
  bool fresh_ = false;             // the service's list came in this run
  bool firstShowing_ = false;      // still on the first showing: a due daily spin opens
  engine::Flow building_;  // the tiles being built: a new list replaces it
  engine::Connections clicks_;
  engine::Connections tileClicks_;  // the tiles' own, which go with them
};

}  // namespace bv
