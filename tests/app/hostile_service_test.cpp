// The headless game against a service that fails in every way it can: no crash, no hang, a
// request rate within the back-off (measured in real time while the game's clock races), and a
// log that keeps no credential and no answer longer than 2 KB.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "game_process.h"
#include "hostile_service.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

// Short limits, so that each way of failing is met many times in a second and a half.
constexpr const char* kSettings = R"({"http.connect_timeout_s": 1, "http.stall_timeout_s": 0.3,
  "http.total_timeout_s": 0.6, "retry.backoff_cap_s": 0.2, "log.max_bytes": 262144})";
// The back-off's least pause from the second failure in a row on: half its first step.
constexpr double kLeastPauseS = 0.05;

class HostileSession : public testing::TestWithParam<Hostility> {};

TEST_P(HostileSession, NoCrashNoHangAndRequestsSpacedByTheBackOff) {
  HostileService service(GetParam());
  const auto dir = fresh_folder("hostile-" + std::string(name_of(GetParam())));
  std::ofstream(dir / "settings.json") << kSettings;
  const auto started = std::chrono::steady_clock::now();
  const GameRun run = run_game(dir, "until UI/mainScreen shown 30\nwait 1.5\nexpect-shown UI/mainScreen\n",
                               {"--service", service.api_link(), "--settings", (dir / "settings.json").string()});
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // A hang, not a slow start: the sanitizer build on two cores starts in about 10 s.
  EXPECT_LT(took, 45s) << "the session hung";

  std::size_t failing = 0;
  for (const auto& [path, times] : service.requests()) {
    failing += times.size();
    const double span = std::chrono::duration<double>(times.back() - times.front()).count();
    // Two flows may ask one endpoint; each gets its first retry at once, then pauses.
    EXPECT_LE(static_cast<double>(times.size()), 6 + 2 * span / kLeastPauseS) << path << ": " << times.size() << " requests in " << span << " s";
  }
  EXPECT_GT(failing, 0u) << "the game asked the failing service something";

  const std::string device_id = file_text(dir / "device_id");
  ASSERT_EQ(device_id.size(), 32u);
  const std::string log = run.log + file_text(dir / "brainvale.log.1");
  EXPECT_EQ(log.find(device_id), std::string::npos) << "the device identifier reached the log";
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 2400u) << line.substr(0, 120);
  EXPECT_LE(std::filesystem::file_size(dir / "brainvale.log"), 262144u);
}

INSTANTIATE_TEST_SUITE_P(App, HostileSession, testing::ValuesIn(every_hostility()),
                         [](const auto& info) { return std::string(name_of(info.param)); });

}  // namespace
}  // namespace bv::test
