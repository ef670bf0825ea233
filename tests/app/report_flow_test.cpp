// Question reports end to end, as players and an operator meet them: headless
// games on four devices against the service program. Three players report the
// first question of a sub level from the report card; the fourth player's set
// comes without it, until `brainvale-admin restore` brings it back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "game_process.h"
#include "server/admin_run.h"
#include "server/service_process.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

constexpr int kReported =
    1001; // "Opposite of hot?" (Cold), first of the fixture's "Words 1"
const std::string kAnswers = "UI/playArea/ansQueArea/answers";
const std::string kCount = "UI/playArea/ansQueArea/questionCount";
const std::string kFlag = "UI/playArea/ansQueArea/stage/frame/report_flag";
const std::string kCard = "UI/playArea/reportCard";
const std::string kWrongAnswer = "UI/playArea/reportCard/panel/report_reason_1";

const std::string kCloseAd =
    "until Ads/adCard shown 5\nadvance 1.2\ntap "
    "Ads/adCard/panel/closeButton\nuntil Ads/adLoaded hidden 5\n";

// From the title screen to the first question of "Words 1".
std::string to_first_question() {
  return "until UI/mainScreen shown 15\n" + close_daily_spin_on_first_list() +
         "until UI/mainLevel/listView/listCategory/categoryPrefab shown "
         "5\nframes 25\n"
         "tap UI/mainLevel/listView/listCategory/categoryPrefab\n" +
         kCloseAd +
         "until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5\n"
         "tap UI/subLevel/listView/listCategory/categoryPrefab/play\n"
         "until UI/playArea shown 5\n";
}

// Answers the first question and reports it as having a wrong answer; waits for
// the thanks and for the report to leave the outbox.
std::string report_first_question() {
  return to_first_question() + "expect-text " + kCount + " 1 / 2\n" +
         "tap-text " + kAnswers + " Cold\n" + "until " + kFlag +
         " shown 5\ntap " + kFlag + "\nuntil " + kCard +
         " shown 5\nadvance 0.6\ntap " + kWrongAnswer + "\n" +
         "until Toast/message shown 5\nwait 3\nlog outbox\npref Outbox\n";
}

struct Devices {
  fs::path dir = fresh_folder("report-flow");
  std::unique_ptr<ServiceProcess> service;

  Devices() {
    json settings = unbounded_completions();
    settings["service.quarantine_check_s"] = 0;
    settings["service.quarantine_reports"] = 3;
    service = std::make_unique<ServiceProcess>(
        service_args(dir / "service", settings));
  }
  ~Devices() {
    service->stop(15);
    if (!std::getenv("BV_KEEP_TEST_DIRS"))
      fs::remove_all(dir);
  }

  GameRun play(const std::string &device, const std::string &script) {
    const fs::path data = dir / device;
    if (!fs::exists(data)) {
      fs::create_directories(data);
      // Each device its own identifier, so each is an account of its own.
      std::ofstream(data / "device_id") << std::string(31, '0') << device;
    }
    return run_game(
        data, script,
        {"--service",
         "http://127.0.0.1:" + std::to_string(service->port()) + "/api/"});
  }

  AdminRun admin_tool(const std::string &command) {
    return admin(command + " --data-dir " + test::quoted((dir / "service").string()) +
                 " --content-dir " +
                 test::quoted(std::string(BV_SERVER_FIXTURES) + "/pack"));
  }
};

json reported(const AdminRun &run) {
  const json all = json::parse(run.out, nullptr, false);
  if (!all.is_array())
    return json{};
  for (const json &q : all)
    if (q.value("que_id", 0) == kReported)
      return q;
  return json{};
}

TEST(
    ReportFlow,
    ThreePlayersReportAQuestionItLeavesTheFourthsSetUntilAnOperatorRestoresIt) {
  Devices devices;
  // The first player reports twice (a later play of the set offers the flag
  // again): once counted.
  const struct {
    const char *device;
    int counted;
  } reports[] = {{"1", 1}, {"1", 1}, {"2", 2}, {"3", 3}};
  for (const auto &r : reports) {
    const GameRun run = devices.play(r.device, report_first_question());
    ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
    // The report was answered and is no longer kept.
    EXPECT_EQ(lines_after(run.out, "outbox").back(), "absent") << run.log;
    const json q = reported(devices.admin_tool("reports --json"));
    ASSERT_TRUE(q.is_object()) << "question " << kReported
                               << " has no reports after device " << r.device;
    EXPECT_EQ(q["reports"], r.counted);
    EXPECT_EQ(q["reasons"]["Wrong answer"], r.counted);
    EXPECT_EQ(q["status"], r.counted < 3 ? "served" : "quarantined");
  }

  // The fourth player's set holds only the other question, and the shorter set
  // pays.
  const std::string shorter =
      to_first_question() + "expect-text " + kCount + " 1 / 1\n" + "tap-text " +
      kAnswers +
      " White\nadvance 0.6\nuntil UI/playArea/levelComplete shown 5\n" +
      kCloseAd + "until-text UI/playArea/levelComplete/panel/coinText 100\n";
  const GameRun fourth = devices.play("4", shorter);
  EXPECT_EQ(fourth.exit_code, 0) << fourth.err << fourth.out;

  const AdminRun restore =
      devices.admin_tool("restore " + std::to_string(kReported));
  EXPECT_EQ(restore.status, 0) << restore.output;
  const GameRun restored = devices.play(
      "4", to_first_question() + "expect-text " + kCount + " 1 / 2\n");
  EXPECT_EQ(restored.exit_code, 0) << restored.err << restored.out;
  EXPECT_FALSE(reported(devices.admin_tool("reports --json")).is_object())
      << "reports left open after restore";
}

} // namespace
} // namespace bv::test
