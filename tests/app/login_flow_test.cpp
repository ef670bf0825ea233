// The silent login as the player meets it: the headless game against a service on loopback.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "game_process.h"
#include "scripted_service.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

// A request count of seven shows both rules at once: each of the six unusable answers is followed
// by exactly one more attempt, and the accepted one ends the attempts.
TEST(LoginFlow, RetriesUntilTheServiceAcceptsThenSeedsTheCoins) {
  // Refused, nothing, an HTML page, truncated JSON, a JSON array, 20 MB of text, then accepted.
  ScriptedService service({login_answer(1), "", "<html>busy</html>", login_answer(2).substr(0, 30), "[1,2]",
                           std::string(20 << 20, 'x'), login_answer(2)});
  const auto dir = fresh_folder("login-retry");
  const GameRun run = run_game(dir,
                               "expect-shown UI/splashScreen\n"
                               "until UI/loadingScreen shown 20\n"
                               "pref COIN\n",
                               {"--service", service.api_link()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(service.logins().size(), 7u);
  EXPECT_EQ(run.out, "250\n");
  // Each attempt carries the device and the time of that attempt.
  for (const auto& form : service.login_forms()) {
    EXPECT_TRUE(form.starts_with("device_id=")) << form;
    EXPECT_NE(form.find("&signup_time="), std::string::npos) << form;
  }
  // "device_id=" takes 10 characters, so 42 covers it and the first 32 characters of the id. The
  // first and last attempts must agree there, while the signup time behind it may differ.
  EXPECT_EQ(service.login_forms()[0].substr(0, 42), service.login_forms()[6].substr(0, 42));
  EXPECT_NE(run.log.find("empty answer"), std::string::npos) << "the empty answer's error is logged";
}

TEST(LoginFlow, ServiceThatKeepsRefusingIsAskedLessAndLessOften) {
  ScriptedService service({login_answer(1)});
  const auto dir = fresh_folder("login-backoff");
  // With the cap at 0.8 s the steps run 0.1, 0.2, 0.4, 0.8, so at most 1.5 s pass before the last
  // pauses are at the cap. In 4 s that gives about 8 attempts with full pauses and 13 with half
  // ones; the bounds of 5 and 20 leave room for a slow machine.
  std::ofstream(dir / "settings.json") << R"({"retry.backoff_cap_s": 0.8})";
  // The gaps are compared with real milliseconds, so the game has to run in real time here.
  const GameRun run = run_game(dir, "advance 6\nexpect-shown UI/splashScreen\n",
                               {"--realtime", "--service", service.api_link(), "--settings", (dir / "settings.json").string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto logins = service.logins();
  // 2 s splash wait, then about 4 s of retries: the first at once, then pauses that double
  // from 0.1 s up to the 0.8 s cap (each between half and all of its step).
  ASSERT_GE(logins.size(), 5u);
  EXPECT_LE(logins.size(), 20u) << "never a request storm";
  // By now the step is at the cap, so the pause lies between 0.4 and 0.8 s. The lower bound allows
  // a little jitter, the upper one a slow request. The check on the count above also guarantees
  // the two entries subtracted here.
  const auto last_gap = logins[logins.size() - 1] - logins[logins.size() - 2];
  EXPECT_GE(last_gap, 350ms);
  EXPECT_LE(last_gap, 1500ms);
}

// Port 9 on loopback normally has no listener, so logins fail at the connection and no answer
// arrives. Five seconds outlast the 2 s splash wait, so the splash screen is still up because of
// the missing login.
TEST(LoginFlow, UnreachableServiceKeepsTheSplashScreenWithoutFailing) {
  const auto dir = fresh_folder("login-down");
  const GameRun run = run_game(dir, "advance 5\nexpect-shown UI/splashScreen\nexpect-hidden UI/loadingScreen\n",
                               {"--realtime", "--service", "http://127.0.0.1:9/api/"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

}  // namespace
}  // namespace bv::test

namespace bv::test {
namespace {

TEST(GameStart, SecondStartOnTheBuiltInServiceFindsTheSameAccount) {
  const auto dir = fresh_folder("same-account");
  const std::string script = "until UI/mainScreen shown 20\npref COIN\n";
  const GameRun first = run_game(dir, script);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const GameRun second = run_game(dir, script);
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(second.out, "100\n");
  const auto created = [](const std::string& log) { return log.find("account created") != std::string::npos; };
  EXPECT_TRUE(created(first.log));
  // The log file is appended to: the second run adds no new account.
  EXPECT_EQ(second.log.find("account created"), first.log.find("account created"));
  // Searching from the length of the first log looks at the second run's lines alone. The
  // comparison above needs the first log to hold the line, or two misses would count as equal.
  EXPECT_EQ(second.log.find("account created", first.log.size()), std::string::npos);
}

TEST(GameStart, BadSettingsStopTheStartWithOneMessageNamingFileAndKey) {
  const auto dir = fresh_folder("bad-settings");
  const auto file = (dir / "bad.json").string();
  // The value is a string where a number of seconds belongs, so the file parses as JSON and the
  // key itself is what gets refused.
  std::ofstream(file) << R"({"http.stall_timeout_s": "soon"})";
  const GameRun run = run_game(dir, "frames 1\n", {"--settings", file});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("http.stall_timeout_s"), std::string::npos) << run.err;
}

TEST(GameStart, HeadlessRunsWaitForTheBuiltInServiceBeforeTheFirstFrame) {
  const auto dir = fresh_folder("service-first");
  const GameRun run = run_game(dir, "frames 1\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto ready = run.log.find("Start : service ready at ");
  const auto first_frame = run.log.find("Headless first frame : ");
  // Both lines must be found before their offsets are compared: npos is the largest value, so a
  // missing first frame line would pass the order check.
  ASSERT_NE(ready, std::string::npos) << run.log;
  ASSERT_NE(first_frame, std::string::npos) << run.log;
  EXPECT_LT(ready, first_frame) << run.log;
}

TEST(GameStart, ABuiltInServiceThatCannotStartStopsTheGameBeforeTheScript) {
  const auto dir = fresh_folder("service-fails");
  const auto file = (dir / "service.json").string();
  std::ofstream(file) << R"({"service.starting_coins": -1})";
  const GameRun run = run_game(dir, "pref COIN\n", {"--settings", file});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("brainvale: service settings: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("service.starting_coins"), std::string::npos) << run.err;
  // The script's one command prints a coin count, so empty output shows that it did not run.
  EXPECT_EQ(run.out, "") << "the script ran against a service that never started";
}

}  // namespace
}  // namespace bv::test

namespace bv::test {
namespace {

TEST(GameStart, APreferenceStoreAnotherProgramHoldsStopsTheStartNamingItAndKeepsIt) {
  const auto dir = fresh_folder("prefs-held");
  const std::string script = "until UI/splashScreen shown 10\nset-pref COIN 4321\n";
  // With no service to reach, no login can replace the 4321 coins, so the value read at the end is
  // the one stored here.
  ASSERT_EQ(run_game(dir, script, {"--service", "http://127.0.0.1:9/api/"}).exit_code, 0);
  const auto store = (dir / "prefs.sqlite").string();
  // An exclusive hold, and a writer's lock in WAL mode, which reading passes.
  for (const char* hold : {"PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS other (x);",
                           "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS other (x);"}) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, hold, nullptr, nullptr, nullptr);
    const GameRun held = run_game(dir, "pref COIN\n", {"--service", "http://127.0.0.1:9/api/"});
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode SQLite keeps its file lock after the commit, until the connection
    // closes. Without this close the next round and the last run would still find the store held.
    sqlite3_close(other);
    EXPECT_EQ(held.exit_code, 1) << hold;
    EXPECT_NE(held.err.find(store + " is in use by another program"), std::string::npos) << held.err;
    // A store that is merely locked must not be treated as a broken one, so no file with "damaged"
    // in its name may appear beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
  }
  const GameRun after = run_game(dir, "pref COIN\n", {"--service", "http://127.0.0.1:9/api/"});
  EXPECT_EQ(after.out, "4321\n") << "nothing was lost";
}

}  // namespace
}  // namespace bv::test
