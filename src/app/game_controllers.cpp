/*
 * Builds the registry that ties the controller names of the scene file to C++ types.
 * Game::build_scene passes the result to engine::load_scene together with the scene file's
 * contents. The function keeps no state, so each call gives a new registry by value.
 */
#include "app/game_controllers.h"

#include "ads/ads_manager.h"
#include "ads/ads_safe_area.h"
#include "ads/simulated/house_ad_card.h"
#include "ads/simulated/simulated_ads.h"
#include "catalogue/download.h"
#include "catalogue/main_level.h"
#include "catalogue/sub_category.h"
#include "catalogue/sub_level.h"
#include "economy/collect_pop_up.h"
#include "economy/counter_panels.h"
#include "economy/daily_spin.h"
#include "economy/ledger.h"
#include "economy/purchased_items.h"
#include "economy/vip_spin.h"
#include "play/abcd_area.h"
#include "play/ans_que_area.h"
#include "play/level_complete.h"
#include "play/play_area.h"
#include "play/question_area.h"
#include "play/report_card.h"
#include "service/pp_manager.h"
#include "service/web.h"
#include "shell/daily_rewards.h"
#include "shell/director.h"
#include "shell/loading_screen.h"
#include "shell/main_screen.h"
#include "shell/internet_check.h"
#include "shell/language_choice.h"
#include "shell/setting.h"
#include "shell/share_card.h"
#include "shell/show_toast.h"
#include "shell/sound_manager.h"
#include "shell/splash_screen.h"
#include "shell/text_size.h"
#include "shell/ui_manager.h"

namespace bv::app {

engine::ControllerRegistry game_controllers() {
  // A new controller needs its header above and an entry here. Each string is the type's name
  // without its namespace and has to match the scene file, so when a class is renamed, either keep
  // its string or change the scene file along with it.
  engine::ControllerRegistry r;
  r.add<Director>("Director");
  r.add<UIManager>("UIManager");
  r.add<AdsManager>("AdsManager");
  r.add<AdsSafeArea>("AdsSafeArea");
  // The ads namespace is left out of the string, so a type of the same name from another namespace
  // would need a different string here.
  r.add<ads::SimulatedAds>("SimulatedAds");
  r.add<ads::HouseAdCard>("HouseAdCard");
  r.add<SoundManager>("SoundManager");
  r.add<Web>("Web");
  r.add<DailyRewards>("DailyRewards");
  r.add<Ledger>("Ledger");
  r.add<PPManager>("PPManager");
  r.add<Download>("Download");
  r.add<MainLevel>("MainLevel");
  r.add<SubLevel>("SubLevel");
  r.add<SubCategory>("SubCategory");
  r.add<SplashScreen>("SplashScreen");
  r.add<LoadingScreen>("LoadingScreen");
  r.add<MainScreen>("MainScreen");
  r.add<Setting>("Setting");
  r.add<LanguageChoice>("LanguageChoice");
  // Game::build_scene reads this type's kChosenKey from the preferences itself, because the text
  // scale is set before any controller exists.
  r.add<TextSizeChoice>("TextSizeChoice");
  r.add<ShareCard>("ShareCard");
  r.add<ShowToast>("ShowToast");
  r.add<InternetCheck>("InternetCheck");
  r.add<PlayArea>("PlayArea");
  r.add<QuestionArea>("QuestionArea");
  r.add<AnsQueArea>("AnsQueArea");
  r.add<AbcdArea>("AbcdArea");
  r.add<LevelComplete>("LevelComplete");
  r.add<ReportCard>("ReportCard");
  r.add<CoinPanel>("CoinPanel");
  r.add<LifePanel>("LifePanel");
  r.add<BombPanel>("BombPanel");
  r.add<PassPanel>("PassPanel");
  r.add<CollectPopUp>("CollectPopUp");
  r.add<DailySpin>("DailySpin");
  r.add<VipSpin>("VipSpin");
  r.add<PurchasedItems>("PurchasedItems");
  return r;
}

}  // namespace bv::app
