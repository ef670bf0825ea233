// Every screen and pop-up a player can reach besides the keyboard route's (keyboard_flow_test.cpp
// checks those), at the largest text size and in each language: the headless game on the
// virtual clock walks to each and checks its labels ("expect-labels-fit") while it is shown.
// Faults such as a German word clipped by its box or a toast drawn over its neighbour show up
// here before a player sees them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bundled_pack.h"
#include "game_process.h"
#include "scripted_service.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kCheck = "expect-labels-fit\n";

// The main level list of a first start, its daily wheel closed again.
const std::string kToTheList = "until UI/mainScreen shown 15\n" + close_daily_spin_on_first_list() +
                               "until UI/mainLevel/listView/listCategory/categoryPrefab shown 5\nframes 25\n";

const std::string kCloseAd = "until Ads/adCard shown 5\nadvance 1.2\ntap Ads/adCard/panel/closeButton\n"
                             "until Ads/adLoaded hidden 5\n";

// From the list to the first question of the first level, the ad overlay checked on the way.
const std::string kToTheFirstQuestion = kToTheList + "tap UI/mainLevel/listView/listCategory/categoryPrefab\n" + kCheck +
                                        kCloseAd + "until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5\n"
                                        "tap UI/subLevel/listView/listCategory/categoryPrefab/play\n"
                                        "until UI/playArea shown 5\nadvance 0.5\n";

// The first level's first set answered right, the first answer's marks checked.
std::string answer_the_first_set() {
  std::ostringstream s;
  const json level = pack_level(1);
  const json& questions = level["sub_levels"][0]["questions"];
  for (std::size_t i = 0; i < questions.size(); ++i) {
    s << "tap-text UI/playArea/ansQueArea/answers " << questions[i]["correct_ans"].get<std::string>() << "\nadvance 0.6\n";
    if (i == 0) s << kCheck;
    if (i + 1 < questions.size()) s << "advance 1\n";
  }
  return s.str() + "until UI/playArea/levelComplete shown 5\n" + kCloseAd;
}

std::string loading() {
  return "advance 0.5\n" + kCheck + "until UI/loadingScreen shown 15\nadvance 0.3\n" + kCheck + "until UI/mainScreen shown 15\n" +
         "advance 3\n" + kCheck;
}

// The indicator over the title screen and over the main level list.
std::string no_connection() {
  return "until UI/mainScreen shown 15\nadvance 3.6\nuntil UI/internetCheck/internetImg shown 3\n" + kCheck +
         "tap UI/mainScreen/playbtn\nuntil UI/mainLevel shown 5\nuntil UI/DailySpin shown 5\nkey back\nadvance 1\n" +
         "expect-shown UI/internetCheck/internetImg\n" + kCheck;
}

// The toast that says where the picture went, then the card the capture draws (on screen for
// that one frame only, so shown here by hand).
std::string share() {
  return kToTheList + "tap UI/mainLevel/header/settingButton\nadvance 0.5\ntap UI/Setting/panel/shareButton\n" +
         "until Toast/message shown 10\nadvance 0.3\n" + kCheck + "show Share/shareScreen\n" + kCheck;
}

// Both wheels turning, their prizes offered, and the VIP wheel's countdown.
std::string wheels() {
  const std::string claim = "until UI/CollectPopUP shown 5\nadvance 0.7\n" + kCheck + "tap UI/CollectPopUP/panel/claim\nadvance 0.8\n";
  return "until UI/mainScreen shown 15\nadvance 3\ntap UI/mainScreen/playbtn\nuntil UI/DailySpin shown 5\nadvance 0.8\n"
         "tap UI/DailySpin/spinButton\nadvance 1.2\n" + kCheck + claim +
         "tap UI/mainLevel/header/vipButton\nuntil UI/VipSpin shown 3\nadvance 0.8\ntap UI/VipSpin/panel/spinButton\nadvance 1.2\n" +
         kCheck + claim + "tap UI/mainLevel/header/vipButton\nadvance 1.5\nexpect-shown UI/VipSpin/panel/timerText\n" + kCheck;
}

// A level played faster than the service allows: the pop-up says the prize was refused. Then
// the note an empty set shows in place of the answers (the bundled service sends no empty set),
// by hand, and on its own.
std::string completion_refused() {
  return kToTheFirstQuestion + answer_the_first_set() + "until UI/playArea/levelComplete/panel/refused shown 5\nadvance 0.5\n" +
         kCheck + "show UI/playArea/ansQueArea/emptyNote\nexpect-labels-fit UI/playArea/ansQueArea/emptyNote\n";
}

// A rewarded video that can be skipped, as it counts down and once earned; then the shop's
// and the bomb's refusals in their toasts.
std::string shop_and_ads() {
  const std::string shop = "tap UI/playArea/lives/plusButton\nuntil UI/PurchasedPopUP shown 5\nadvance 0.8\n";
  return kToTheFirstQuestion + shop + "tap UI/PurchasedPopUP/panel/offers/video/button\nuntil Ads/adCard shown 5\nadvance 1.2\n" +
         "expect-shown Ads/adCard/panel/skipButton\n" + kCheck + "advance 5\n" + kCheck +
         "tap Ads/adCard/panel/closeButton\nuntil Ads/adCard hidden 5\nadvance 1\n" +
         "set-pref COIN 0\n" + shop + "tap UI/PurchasedPopUP/panel/offers/coins/button\nuntil Toast/message shown 5\nadvance 0.3\n" +
         kCheck + "key back\nadvance 2.5\nset-pref LIFE 0\nkey back\nuntil UI/subLevel shown 5\n" +
         "tap UI/subLevel/listView/listCategory/categoryPrefab/play\nuntil UI/playArea shown 5\nadvance 0.5\n" +
         "tap UI/playArea/tools/bomb\nuntil Toast/message shown 5\nadvance 0.3\n" + kCheck;
}

// A service that lets the player in only after a wait, and then answers no list.
std::string service_unreachable() {
  return "until Toast/message shown 10\nadvance 0.3\n" + kCheck + "until UI/mainScreen shown 15\nadvance 3\n" +
         "tap UI/mainScreen/playbtn\nuntil UI/mainLevel/status shown 10\nadvance 0.5\n" + kCheck;
}

struct Walk {
  std::string name;
  json settings;  // besides the language and the text size
  std::string script;
  bool refusing_service = false;  // a stand-in that refuses the first login and then everything
};

GameRun walk(const Walk& w, const std::string& language) {
  const auto dir = fresh_folder("labels-fit-" + w.name + "-" + language);
  json settings = w.settings;
  settings["language"] = language;
  settings["text_size"] = 150;
  std::ofstream(dir / "settings.json") << settings.dump();
  std::vector<std::string> args = {"--settings", (dir / "settings.json").string()};
  std::unique_ptr<ScriptedService> service;
  if (w.refusing_service) {
    service = std::make_unique<ScriptedService>(
        std::vector<std::string>{R"({"sucess":0,"message":"account limit","retry_after":1})", login_answer(2)});
    args.insert(args.end(), {"--service", service->api_link()});
  }
  GameRun run = run_game(dir, w.script, args);
  fs::remove_all(dir);
  return run;
}

TEST(LabelsFitFlow, EveryOtherScreenAtTheLargestTextSizeInEachLanguageHasNoClippedOrOverlappingLabel) {
  const json quick = {{"service.min_seconds_per_question", 0}};
  const Walk walks[] = {
      {"loading", quick, loading()},
      {"no-connection", {{"service.min_seconds_per_question", 0}, {"connectivity.force", "offline"}}, no_connection()},
      {"share", quick, share()},
      {"wheels", quick, wheels()},
      {"refused", {{"service.min_seconds_per_question", 100}}, completion_refused()},
      // The first network has no rewarded video, so the second one's, which can be skipped, plays.
      {"shop", {{"service.min_seconds_per_question", 0}, {"ads.sim.google.rewarded.fill", 0}}, shop_and_ads()},
      {"unreachable", json::object(), service_unreachable(), true},
  };
  for (const Walk& w : walks)
    for (const char* language : {"en", "de", "es"}) {
      const GameRun run = walk(w, language);
      EXPECT_EQ(run.exit_code, 0) << w.name << " in " << language << ": " << run.err;
      EXPECT_NE(run.log.find("Start : language " + std::string(language)), std::string::npos) << w.name << " in " << language;
    }
}

}  // namespace
}  // namespace bv::test
