#include "catalogue/main_level.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "catalogue/download.h"
#include "catalogue/sub_level_answer.h"
#include "catalogue/sub_level.h"
#include "engine/log.h"
#include "i18n/messages.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/files/data_folders.h"
#include "platform/settings/settings.h"
#include "service/answer_log.h"
#include "service/ask_until.h"
#include "service/decode_limits.h"
#include "service/protocol/codec.h"
#include "service/pp_manager.h"
#include "service/web.h"
#include "session/session.h"
#include "shell/director.h"
#include "shell/main_category.h"
#include "shell/ui_manager.h"

namespace bv {

void MainLevel::bind(engine::Fields& fields) {
  fields.ref("listCategory", listCategory);
  fields.ref("categoryPrefab", categoryPrefab);
  fields.ref("vipButton", vipButton, engine::Has::button);
  fields.ref("settingButton", settingButton, engine::Has::button);
  fields.ref("subLevel", subLevel);
  fields.ref("DailySpin", DailySpin);
  fields.ref("VipSpin", VipSpin);
  fields.ref("Setting", Setting);
  fields.ref("wordPuzzles", wordPuzzles, engine::Has::button);
  fields.ref("playArea", playArea);
  fields.ref("puzzleScreen", puzzleScreen);
  fields.ref("status", status, engine::Has::text);
}

void MainLevel::on_create() {
  clicks_ += vipButton->button->on_click.attach([this] { VipLottery(vipButton.lock()); });
  clicks_ += settingButton->button->on_click.attach([this] { SettingBtn(settingButton.lock()); });
  clicks_ += wordPuzzles->button->on_click.attach([this] { WordPuzzles(wordPuzzles.lock()); });
  firstShowing_ = true;
  open_daily_spin_when_due();
  load_stored();
  if (const auto* folders = scene().services().get<platform::DataFolders>()) scene().log().debug(folders->data.string());
}

// A list left while its tiles were still coming carries on when it is shown again. Until the
// service's list has come, every showing asks for it: one failed answer once left the list
// empty for the whole run.
void MainLevel::on_show() {
  if (listed_ && built_ < std::min(names.size(), wrapper.level.size())) building_ = node().start_held(BuildTiles());
  if (fresh_) return;
  if (Web::Instance(scene()) == nullptr) return scene().log().error("MainLevel : no service client in the scene");
  node().start(AskList());
}

// A daily reward answer that comes while the list is on its first showing opens the spin then.
void MainLevel::on_frame() {
  if (firstShowing_) open_daily_spin_when_due();
}

void MainLevel::on_hide() { firstShowing_ = false; }

void MainLevel::open_daily_spin_when_due() {
  const auto& reward = Director::checkDailyReward(scene());
  if (!reward || reward->success != 1) return;
  firstShowing_ = false;
  Director::Push(scene(), {}, DailySpin, false);
}

// Shown at once, and refreshed from the service; a stored text that no longer serves is dropped.
void MainLevel::load_stored() {
  const std::string stored = PPManager::API_DATA_MainLevel(scene());
  if (stored.empty()) return;
  if (auto answer = listed(stored)) return show_list(std::move(*answer));
  PPManager::API_DATA_MainLevel(scene(), "");
}

// Only a list that decodes with "success" 1 serves (and is kept): anything else would be the
// list of every later start.
std::optional<MainLevel::Answer> MainLevel::listed(const std::string& data) {
  try {
    auto decoded = protocol::decode<Answer>(data, decode_limits(scene().services().get<platform::Settings>()));
    if (serves(decoded.value_or(Answer{}))) return decoded;
  } catch (const protocol::DecodeError& e) {
    scene().log().error("MainLevel : " + std::string(e.what()));
  }
  return std::nullopt;
}

bool MainLevel::serves(const Answer& answer) {
  if (answer.success == 1) return true;
  scene().log().warning("MainLevel : the main level list was not kept (\"success\" " + std::to_string(answer.success) + ")");
  return false;
}

namespace {

// What a tile shows of its entry, and what its tap asks for.
bool same_tiles(const MainLevel::Answer& a, const MainLevel::Answer& b) {
  return std::equal(a.level.begin(), a.level.end(), b.level.begin(), b.level.end(), [](const auto& x, const auto& y) {
    return x.level_id == y.level_id && x.level_name == y.level_name && x.image == y.image;
  });
}

}  // namespace

// The answer's text goes to `text`, kept when it serves.
AskPlan<MainLevel::Answer> MainLevel::list_plan(std::string& text) {
  return {
      .ask = [this] { return Web::Ask(scene(), &Web::Call_MainLevel); },
      .first_retry = RetryTiming::at_once(),
      .heard = [this, &text](const std::string& data) {
        scene().log().debug("Call_MainLevel");
        text = data;
        if (!listed_) {
          status->text->text = i18n::tr(scene(), kUnreachable);
          status->show();
        }
      },
      .accept = [this](const Answer& a) { return serves(a); },
      .what = "main level list",
  };
}

// Kept by the showing: asked again (at once, then with the back-off) while the list is shown,
// and by the next showing when it was left first.
engine::Routine MainLevel::AskList() {
  std::string text;
  Answer answer = co_await ask<Answer>(scene(), list_plan(text));
  fresh_ = true;
  status->hide();
  PPManager::API_DATA_MainLevel(scene(), text);
  // The same list again changes nothing on screen.
  if (!listed_ || !same_tiles(answer, wrapper)) show_list(std::move(answer));
}

// A new list replaces the tiles of the one shown.
void MainLevel::show_list(Answer answer) {
  tileClicks_.clear();
  for (const auto& tile : listCategory->children()) tile->destroy();
  built_ = 0;
  wrapper = std::move(answer);
  listed_ = true;
  building_ = node().start_held(BuildTiles());
}

// One tile a frame, in the answer's order; never more tiles than entries.
engine::Routine MainLevel::BuildTiles() {
  co_await engine::end_of_frame();
  names = Director::GetEnumNameList<MainCategory>();
  const std::size_t count = std::min(names.size(), wrapper.level.size());
  while (built_ < count) {
    build_tile(built_++);
    co_await engine::end_of_frame();
  }
}

void MainLevel::build_tile(std::size_t i) {
  engine::Node& tile = scene().instantiate(*categoryPrefab, *listCategory);
  const MainLevelEntity& entry = wrapper.level[i];
  Download::GetImage(scene(), tile.weak_from_this(), "Main" + entry.level_name, entry.image);
  if (engine::Node* caption = tile.child(0); caption && caption->text) caption->text->text = entry.level_name;
  if (tile.button) {
    tileClicks_ += tile.button->on_click.attach([this, weak = tile.weak_from_this(), id = entry.level_id, name = entry.level_name] {
      session(scene()).state.whichMainLevelName.set(name);  // the sub level list's header
      ClickOn_MainLevel(weak.lock(), id);
    });
  }
}

void MainLevel::ClickOn_MainLevel(const std::shared_ptr<engine::Node>& t, std::int32_t n) {
  session(scene()).state.whichMainLevel.set(n);
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  node().start(OpenSubLevels(n));
  Director::ButtonAnimation(t);
}

void MainLevel::ClickOn_MainLevel(const std::shared_ptr<engine::Node>& t, const std::string& n) {
  session(scene()).state.whichMainLevelName.set(n);
  Director::ButtonAnimation(t, [this] { Director::Push(scene(), node().weak_from_this(), subLevel, false); });
}

// A later tap's ad takes the report over, and this one ends there: the list opened is the one
// of the tap whose ad reported, asked for and kept under that tap's level.
engine::Routine MainLevel::OpenSubLevels(std::int32_t main) {
  AdsManager* ads = AdsManager::ForAnAd(scene());
  if (ads == nullptr) co_return;
  const AdOutcome ad = co_await ads->interstitial_or_second("Google Failed");
  scene().log().debug(ad.network == AdsEnum::GOOGLE ? "Google Done" : "ORVANE Done");
  CallSucess(main, co_await ask_sub_levels(scene(), main, ""));
}

void MainLevel::CallSucess(std::int32_t main, SubLevels answer) {
  const bool opens = answer.success == 1;
  SubLevel::Hold(scene(), main, std::move(answer));
  if (opens) Director::Push(scene(), node().weak_from_this(), subLevel, false);
}

void MainLevel::VipLottery(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [this] { Director::Push(scene(), {}, VipSpin, false); });
}

// The play area plays the puzzles when it finds their screen shown; a second press while the
// first one's animation runs finds the list already left.
void MainLevel::WordPuzzles(const std::shared_ptr<engine::Node>& t) {
  if (UIManager* ui = UIManager::Instance(scene())) ui->Play_ClickParticle();
  Director::ButtonAnimation(t, [this] {
    if (!node().visible()) return;
    puzzleScreen->show();
    Director::Push(scene(), node().weak_from_this(), playArea, false);
  });
}

void MainLevel::SettingBtn(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [this] { Director::Push(scene(), {}, Setting, false); });
}

}  // namespace bv
