// Coins and prizes end to end, as a player and a cheater meet them: the headless game against
// the service (in this process, its prize draws fixed: every draw is the table's first prize,
// 500 coins) through the fault proxy, killed with SIGKILL at each step of a purchase and a spin,
// with answers dropped or held back, and a second copy of the game on the same device. After a
// restart the device's coins and items equal the service's, and every prize awarded was paid
// exactly once (the service owes none and its balance holds each once).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

#include "fault_proxy/fault_proxy.h"
#include "game_process.h"
#include "process/child_process.h"
#include "server/service_harness.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using protocol::Endpoint;
using namespace std::chrono_literals;

constexpr const char* kDevice = "0123456789abcdef0123456789abcdef";
constexpr int kStart = 1000;
constexpr int kLifePrice = 600;
constexpr int kPrize = 500;  // the first prize of both wheels

const std::string kToList = "until UI/mainScreen shown 15\nadvance 3\ntap UI/mainScreen/playbtn\nuntil UI/mainLevel shown 5\n";
const std::string kSpinDaily = kToList + "until UI/DailySpin shown 5\nadvance 0.6\ntap UI/DailySpin/spinButton\n";
const std::string kSpinVip = kToList + "until UI/DailySpin shown 5\nkey back\nadvance 0.5\n"
                             "tap UI/mainLevel/header/vipButton\nuntil UI/VipSpin shown 5\nadvance 0.7\n"
                             "until UI/VipSpin/panel/timerText hidden 5\ntap UI/VipSpin/panel/spinButton\n";
const std::string kClaim = "until UI/CollectPopUP shown 10\nadvance 0.6\ntap UI/CollectPopUP/panel/claim\n"
                           "until UI/CollectPopUP hidden 5\n";
const std::string kCloseAd = "until Ads/adCard shown 5\nadvance 1.2\ntap Ads/adCard/panel/closeButton\n"
                             "until Ads/adLoaded hidden 5\n";
// The first sub level of the first main level (the fixture pack's "Words") on the play screen.
const std::string kToPlay = kToList + "until UI/DailySpin shown 5\nkey back\nset-pref LIFE 3\n"
                            "until UI/mainLevel/listView/listCategory/categoryPrefab shown 5\nframes 25\n"
                            "tap UI/mainLevel/listView/listCategory/categoryPrefab\n" + kCloseAd +
                            "until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5\n"
                            "tap UI/subLevel/listView/listCategory/categoryPrefab/play\n"
                            "until UI/playArea shown 5\n";
const std::string kBuyALife = kToPlay + "tap UI/playArea/lives/plusButton\n"
                              "until UI/PurchasedPopUP shown 5\nadvance 0.6\n"
                              "tap UI/PurchasedPopUP/panel/offers/coins/button\nuntil UI/PurchasedPopUP hidden 5\n";
// Both questions answered right: the level-complete pop-up reports the play.
const std::string kCompleteALevel = kToPlay + "tap-text UI/playArea/ansQueArea/answers Cold\nadvance 1.6\n"
                                    "tap-text UI/playArea/ansQueArea/answers White\nadvance 0.6\n"
                                    "until UI/playArea/levelComplete shown 5\n";
const std::string kClaimTheLevel = kCloseAd + "until-text UI/playArea/levelComplete/panel/coinText 100\nadvance 0.3\n"
                                   "tap UI/playArea/levelComplete/panel/claim\nuntil UI/subLevel shown 5\n";
constexpr int kLevelPay = 100;
// A later start: the title screen, time for what the last run left to be sent, the counters.
const std::string kCounters = "log coins\npref COIN\nlog lives\npref LIFE\nlog outbox\npref Outbox\n";
const std::string kRestart = "until UI/mainScreen shown 15\nwait 3\n" + kCounters;

// The service, the proxy in front of it, and the data folders of the game's copies.
struct Rig {
  fs::path dir;
  ServiceHarness harness;
  std::unique_ptr<FaultProxy> proxy;

  explicit Rig(const std::string& name, std::vector<std::string> rules = {},
               const std::function<void(server::ServiceSettings&)>& tweak = {})
      : dir(fresh_folder("ledger-" + name)), harness(dir / "service") {
    harness.settings.starting_coins = kStart;
    if (tweak) tweak(harness.settings);
    harness.clock->set(std::time(nullptr));
    harness.start();
    std::vector<FaultRule> faults;
    for (const auto& r : rules) faults.push_back(parse_fault_rule(r));
    proxy = std::make_unique<FaultProxy>("127.0.0.1", harness.service->port(), faults);
    for (const char* copy : {"a", "b"}) {
      fs::create_directories(dir / copy);
      std::ofstream(dir / copy / "device_id") << kDevice;
    }
  }
  ~Rig() {
    proxy->stop();
    if (!std::getenv("BV_KEEP_TEST_DIRS")) fs::remove_all(dir);
  }

  std::vector<std::string> game_args(const std::string& copy, const std::string& script) {
    const fs::path file = dir / copy / "test.script";
    std::ofstream(file) << script;
    return {"--headless", "--data-dir", (dir / copy).string(), "--script", file.string(), "--service", proxy->base_url() + "api/"};
  }
  GameRun run(const std::string& copy, const std::string& script) {
    return run_game(dir / copy, script, {"--service", proxy->base_url() + "api/"});
  }
  // Runs the script up to the line `log <marker>`, waits until the proxy has seen `path`
  // `count` times and the service has had a moment to carry the last one out, then kills the game.
  void run_and_kill(const std::string& copy, const std::string& script, const std::string& marker, const std::string& path,
                    int count = 1) {
    ChildProcess game(BV_GAME_EXE, game_args(copy, script + "log " + marker + "\nwait 60\n"), marker);
    ASSERT_NE(game.printed().find(marker), std::string::npos) << game.printed();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (proxy->seen(path) < count && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    ASSERT_GE(proxy->seen(path), count) << "the request never came";
    std::this_thread::sleep_for(500ms);
    game.stop(2s, SIGKILL);
  }

  // The service's word: the balance, and the prizes it still owes.
  struct Account {
    int coins;
    std::size_t owed;
  };
  Account account() {
    Player player(*harness.service);
    player.login(kDevice);
    const Answer owed = player.call(Endpoint::OwedPrizes);
    return {player.balance(), owed.body.at("prizes").size()};
  }
};

std::string after(const GameRun& run, const std::string& name) {
  const auto found = lines_after(run.out, name);
  return found.empty() ? "(none)" : found.back();
}

// The device after a restart holds what the service holds.
void expect_device_is_service(Rig& rig, const std::string& copy, int coins, const char* lives) {
  const GameRun again = rig.run(copy, kRestart);
  ASSERT_EQ(again.exit_code, 0) << again.err << again.out;
  EXPECT_EQ(after(again, "coins"), std::to_string(coins));
  EXPECT_EQ(after(again, "lives"), lives);
  EXPECT_EQ(after(again, "outbox"), "absent") << "nothing left to send";
  const Rig::Account account = rig.account();
  EXPECT_EQ(account.coins, coins);
  EXPECT_EQ(account.owed, 0u) << "every prize awarded was paid";
}

// The case: the answer came late and the game was killed meanwhile. The service took
// the coins; the next start credits the life it recorded, once.
TEST(LedgerFlow, APurchaseKilledWhileItsAnswerWasLateIsCreditedAtTheNextStartOnce) {
  Rig rig("late-purchase", {"delay /api/coin_update 1 5000"});
  rig.run_and_kill("a", kBuyALife, "bought", "/api/coin_update");
  EXPECT_EQ(rig.account().coins, kStart - kLifePrice) << "the service carried it out";
  expect_device_is_service(rig, "a", kStart - kLifePrice, "5");
  EXPECT_EQ(rig.proxy->seen("/api/coin_update"), 2) << "sent again once, with its purchase id";
  expect_device_is_service(rig, "a", kStart - kLifePrice, "5");
}

// A dropped connection: the game sends the purchase again and the service answers the copy.
TEST(LedgerFlow, APurchaseWhoseAnswerWasDroppedIsSentAgainAndCreditedOnce) {
  Rig rig("dropped-purchase", {"drop /api/coin_update 1"});
  const GameRun run = rig.run("a", kBuyALife + "until-text UI/playArea/lives/label 5\n" + kCounters);
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  EXPECT_EQ(after(run, "coins"), std::to_string(kStart - kLifePrice));
  EXPECT_EQ(after(run, "lives"), "5");
  EXPECT_EQ(rig.proxy->seen("/api/coin_update"), 2);
  expect_device_is_service(rig, "a", kStart - kLifePrice, "5");
}

void quick_plays(server::ServiceSettings& s) { s.min_seconds_per_question = 0; }

std::string tail(const std::string& text) { return text.substr(text.size() > 4000 ? text.size() - 4000 : 0); }

// The completion's answer came late and the game was killed meanwhile: the service paid the
// play; the next start sends the completion again with its play id, the copy is answered as the
// first, and the coins are the service's, paid once.
TEST(LedgerFlow, ALevelCompletionKilledWhileItsAnswerWasLateIsSentAgainAndPaidOnce) {
  Rig rig("late-completion", {"delay /api/level_complete 1 5000"}, quick_plays);
  rig.run_and_kill("a", kCompleteALevel, "completed", "/api/level_complete");
  EXPECT_EQ(rig.account().coins, kStart + kLevelPay) << "the service paid the play";
  const GameRun again = rig.run("a", kRestart);
  ASSERT_EQ(again.exit_code, 0) << again.err << again.out;
  EXPECT_EQ(after(again, "coins"), std::to_string(kStart + kLevelPay));
  EXPECT_NE(again.log.find("Ledger : level award"), std::string::npos) << tail(again.log);
  EXPECT_NE(again.log.find(" paid 100 (answered before)"), std::string::npos) << tail(again.log);
  EXPECT_EQ(rig.proxy->seen("/api/level_complete"), 2) << "sent again once, with its play id";
  expect_device_is_service(rig, "a", kStart + kLevelPay, "3");
  EXPECT_EQ(rig.proxy->seen("/api/level_complete"), 2) << "settled: the start after sends nothing";
}

// A dropped answer: the completion is sent again at once, and its copy pays nothing more.
TEST(LedgerFlow, ALevelCompletionWhoseAnswerWasDroppedIsSentAgainAndPaidOnce) {
  Rig rig("dropped-completion", {"drop /api/level_complete 1"}, quick_plays);
  const GameRun run = rig.run("a", kCompleteALevel + kClaimTheLevel + kCounters);
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  EXPECT_EQ(after(run, "coins"), std::to_string(kStart + kLevelPay));
  EXPECT_EQ(rig.proxy->seen("/api/level_complete"), 2);
  expect_device_is_service(rig, "a", kStart + kLevelPay, "3");
}

// A play quicker than the service's minimum per question is refused: nothing is paid, and the
// refusal settles the completion, so the next start does not send it again.
TEST(LedgerFlow, ARefusedLevelCompletionPaysNothingAndIsNotSentAgain) {
  Rig rig("refused-completion");
  const GameRun run = rig.run("a", kCompleteALevel + "wait 2\n" + kCounters);
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  EXPECT_EQ(after(run, "coins"), std::to_string(kStart));
  EXPECT_EQ(after(run, "outbox"), "absent");
  EXPECT_NE(run.log.find("refused (Too quick"), std::string::npos) << tail(run.log);
  expect_device_is_service(rig, "a", kStart, "3");
  EXPECT_EQ(rig.proxy->seen("/api/level_complete"), 1);
}

// The service forgets the game's session while it is shown (expired when idle; evicted from a
// full table by another login): the spin's refused request makes the game log in again,
// silently, and send it once more; the prize is paid once.
TEST(LedgerFlow, ARefusedSessionIsLoggedInAgainAndTheRequestSentOnceMore) {
  struct Case {
    const char* name;
    std::function<void(server::ServiceSettings&)> tweak;
    std::function<void(Rig&)> forget;
  };
  const Case cases[] = {
      {"expired", [](server::ServiceSettings& s) { s.session_idle_s = 600; },
       [](Rig& rig) { rig.harness.clock->advance(601); }},
      {"evicted", [](server::ServiceSettings& s) { s.max_sessions = 1; },
       [](Rig& rig) { Player(*rig.harness.service).login(kDevice); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(std::string("session-") + c.name, {}, c.tweak);
    ChildProcess game(BV_GAME_EXE,
                      rig.game_args("a", kToList + "until UI/DailySpin shown 5\nwait 1\nlog ready\nwait 2\nadvance 0.6\n"
                                                   "tap UI/DailySpin/spinButton\n" + kClaim + "wait 2\n"),
                      "ready");
    c.forget(rig);
    ASSERT_TRUE(game.stop(60s, 0));
    const std::string log = file_text(rig.dir / "a" / "brainvale.log");
    EXPECT_NE(log.find("Web : the service refused the session; logging in again"), std::string::npos) << tail(log);
    // The first request after the session was forgotten logs in again: on a loaded machine
    // that may be another flow's, and the check-in then goes through at once.
    EXPECT_GE(rig.proxy->seen("/api/login"), 2);
    EXPECT_LE(rig.proxy->seen("/api/daily_check_in"), 2) << "a refused one has one copy";
    expect_device_is_service(rig, "a", kStart + kPrize, "absent");
  }
}

// The address has made as many accounts as the service allows: the login is refused with how
// long to wait; the player reads why, and the game logs in once that wait has passed.
TEST(LedgerFlow, ALoginRefusedForTheAccountLimitTellsThePlayerAndLogsInAfterTheWait) {
  Rig rig("account-limit", {}, [](server::ServiceSettings& s) {
    s.account_limit = 1;
    s.account_window_s = 3;
  });
  Player(*rig.harness.service).login("fedcba9876543210fedcba9876543210");  // the address's one account
  ChildProcess game(BV_GAME_EXE, rig.game_args("a", "log started\nuntil UI/mainScreen shown 30\n"), "started");
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (rig.proxy->seen("/api/login") < 1 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  ASSERT_GE(rig.proxy->seen("/api/login"), 1) << "the login never came";
  std::this_thread::sleep_for(300ms);
  rig.harness.clock->advance(4);  // the window has passed
  ASSERT_TRUE(game.stop(60s, 0));
  const std::string log = file_text(rig.dir / "a" / "brainvale.log");
  EXPECT_NE(log.find("Toast : Too many new players have joined from this network just now. Trying again in 3 s."),
            std::string::npos) << tail(log);
  EXPECT_EQ(rig.proxy->seen("/api/login"), 2) << "again only after the wait";
  expect_device_is_service(rig, "a", kStart, "absent");
}

// Killed after the service accepted the spin (the wheel turning): the next start offers the
// prize in the collection pop-up, and its claim pays it.
TEST(LedgerFlow, ASpinKilledAfterTheServiceAcceptedItIsOfferedAndPaidAtTheNextStart) {
  for (const char* wheel : {"daily", "vip"}) {
    SCOPED_TRACE(wheel);
    Rig rig(std::string("killed-spin-") + wheel);
    const bool daily = std::string(wheel) == "daily";
    rig.run_and_kill("a", daily ? kSpinDaily : kSpinVip, "spun", daily ? "/api/daily_check_in" : "/api/update_daily_timer");
    EXPECT_EQ(rig.account().owed, 1u);
    const GameRun again = rig.run("a", "until UI/mainScreen shown 15\n" + kClaim + "wait 2\n" + kCounters);
    ASSERT_EQ(again.exit_code, 0) << again.err << again.out;
    EXPECT_EQ(after(again, "coins"), std::to_string(kStart + kPrize));
    expect_device_is_service(rig, "a", kStart + kPrize, "absent");
  }
}

// The check-in's answer lost: the copy sent again is refused, and the wheel turns to the prize
// the service owes; a claim whose answer is lost is sent again and answered as the first.
TEST(LedgerFlow, ASpinAndAClaimWhoseAnswersWereDroppedPayThePrizeOnce) {
  Rig rig("dropped-spin", {"drop /api/daily_check_in 1", "drop /api/claim_prize 1"});
  const GameRun run = rig.run("a", kSpinDaily + kClaim + "wait 3\n" + kCounters);
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  EXPECT_EQ(after(run, "coins"), std::to_string(kStart + kPrize));
  EXPECT_EQ(rig.proxy->seen("/api/daily_check_in"), 2);
  EXPECT_EQ(rig.proxy->seen("/api/claim_prize"), 2);
  expect_device_is_service(rig, "a", kStart + kPrize, "absent");
}

// Killed while the claim's answer was late: the next start sends the claim again, and shows
// the balance of the first.
TEST(LedgerFlow, AClaimKilledWhileItsAnswerWasLateIsSettledAtTheNextStart) {
  Rig rig("late-claim", {"delay /api/claim_prize 1 5000"});
  rig.run_and_kill("a", kSpinDaily + kClaim, "claimed", "/api/claim_prize");
  expect_device_is_service(rig, "a", kStart + kPrize, "absent");
  EXPECT_EQ(rig.proxy->seen("/api/claim_prize"), 2);
}

// The back key mid-spin lets the wheel finish; the back key on the collection pop-up claims.
TEST(LedgerFlow, TheBackKeyMidSpinAndOnThePopUpPaysThePrize) {
  Rig rig("back-key");
  const GameRun run = rig.run("a", kSpinDaily + "advance 0.5\nkey back\nexpect-shown UI/DailySpin\n"
                                   "until UI/CollectPopUP shown 10\nadvance 0.6\nkey back\nuntil UI/CollectPopUP hidden 5\n"
                                   "wait 2\n" + kCounters);
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  EXPECT_EQ(after(run, "coins"), std::to_string(kStart + kPrize));
  expect_device_is_service(rig, "a", kStart + kPrize, "absent");
}

// Two copies on one device, both showing the VIP wheel ready: the second one's spin is refused,
// shows no prize and pays nothing; the first copy's prize is paid once.
TEST(LedgerFlow, TheSecondCopysStaleVipWheelShowsNoPrize) {
  Rig rig("two-copies");
  const std::string wait_then_spin = kToList + "until UI/DailySpin shown 5\nkey back\nadvance 0.5\n"
                                     "tap UI/mainLevel/header/vipButton\nuntil UI/VipSpin shown 5\nadvance 0.7\n"
                                     "until UI/VipSpin/panel/timerText hidden 5\nlog ready\nwait 8\n"
                                     "tap UI/VipSpin/panel/spinButton\nwait 3\nexpect-hidden UI/CollectPopUP\n" + kCounters;
  const auto script = rig.dir / "b" / "second.script";
  std::ofstream(script) << wait_then_spin;
  ChildProcess second(BV_GAME_EXE, {"--headless", "--data-dir", (rig.dir / "b").string(), "--script", script.string(),
                                    "--service", rig.proxy->base_url() + "api/"},
                      "ready");
  const GameRun first = rig.run("a", kSpinVip + kClaim + "wait 2\n" + kCounters);
  ASSERT_EQ(first.exit_code, 0) << first.err << first.out;
  EXPECT_EQ(after(first, "coins"), std::to_string(kStart + kPrize));
  const auto status = second.stop(30s, 0);
  ASSERT_TRUE(status);
  const std::string b_log = file_text(rig.dir / "b" / "brainvale.log");
  EXPECT_NE(b_log.find("VipSpin : the spin was refused"), std::string::npos) << tail(b_log);
  EXPECT_EQ(b_log.find("Push none -> CollectPopUP"), std::string::npos) << "no prize shown";
  EXPECT_EQ(rig.proxy->seen("/api/claim_prize"), 1) << "the second copy claimed nothing";
  expect_device_is_service(rig, "b", kStart + kPrize, "absent");
}

// The first question answered, then reported as a wrong answer from its flag.
const std::string kReportAQuestion = kToPlay + "tap-text UI/playArea/ansQueArea/answers Cold\n"
                                     "until UI/playArea/ansQueArea/stage/frame/report_flag shown 5\n"
                                     "tap UI/playArea/ansQueArea/stage/frame/report_flag\nadvance 0.6\n"
                                     "tap UI/playArea/reportCard/panel/report_reason_1\nuntil Toast/message shown 5\n";

// A question report whose answer was lost, once while the game ran and once with the game
// killed before it came: the report goes again from the outbox with its id, now or at the next
// start, and the service answers the copy as a repeat.
TEST(LedgerFlow, AQuestionReportIsKeptUntilTheServiceAnswersThroughALostAnswerAndARestart) {
  {
    Rig rig("dropped-report", {"drop /api/report_question 1"});
    const GameRun run = rig.run("a", kReportAQuestion + "wait 3\n" + kCounters);
    ASSERT_EQ(run.exit_code, 0) << run.err << tail(run.out);
    EXPECT_EQ(rig.proxy->seen("/api/report_question"), 2);
    EXPECT_EQ(after(run, "outbox"), "absent");
    EXPECT_NE(run.log.find(" of question "), std::string::npos) << tail(run.log);
    EXPECT_NE(run.log.find(" taken (answered before)"), std::string::npos) << tail(run.log);
  }
  Rig rig("late-report", {"delay /api/report_question 1 5000"});
  rig.run_and_kill("a", kReportAQuestion, "reported", "/api/report_question");
  const GameRun again = rig.run("a", kRestart);
  ASSERT_EQ(again.exit_code, 0) << again.err << tail(again.out);
  EXPECT_EQ(rig.proxy->seen("/api/report_question"), 2) << "sent again once, at the start";
  EXPECT_NE(again.log.find(" taken (answered before)"), std::string::npos) << tail(again.log);
  EXPECT_EQ(after(again, "outbox"), "absent");
  const GameRun third = rig.run("a", kRestart);
  ASSERT_EQ(third.exit_code, 0) << third.err;
  EXPECT_EQ(rig.proxy->seen("/api/report_question"), 2) << "settled: the start after sends nothing";
}

}  // namespace
}  // namespace bv::test
