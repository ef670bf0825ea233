/*
 * Checks how the service takes in its settings and how it starts or refuses to. JSON goes through
 * service_settings_from_json and command-line flags through parse_service_command, and both answer
 * bad input with std::invalid_argument. The start cases change harness.settings before they call
 * start(), which reports a failure as std::runtime_error. A listening socket placed in the
 * settings is used as it is, and is closed by the service if the start fails.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <fstream>

#include "platform/net/listening_socket.h"
#include "server/service_cli.h"
#include "server/service_harness.h"

namespace bv::test {
namespace {

TEST(ServiceSettings, ReadsTheShippedSettingsFile) {
  // Read from the source tree, so the values expected below have to change together with that
  // file.
  std::ifstream in(std::filesystem::path(BV_SOURCE_ROOT) / "config" / "settings.json");
  ASSERT_TRUE(in);
  const server::ServiceSettings s = server::service_settings_from_json(nlohmann::json::parse(in));
  EXPECT_EQ(s.bind, "127.0.0.1");
  EXPECT_EQ(s.starting_coins, 100);
  EXPECT_EQ(s.level_award, 100);
  EXPECT_EQ(s.vip_cooldown_s, 14400);
  // The client reads the same keys, so both sides agree on every path.
  EXPECT_EQ(s.endpoint_paths, server::ServiceSettings::default_endpoint_paths());
}

TEST(ServiceSettings, WrongValuesNameTheirKey) {
  struct Case {
    nlohmann::json settings;
    std::string key;
  };
  // Each entry has a single wrong value, either of the wrong type, such as the port as a string,
  // or out of range, such as 70000 where ports end at 65535.
  const std::vector<Case> cases = {
      {{{"service.port", "80"}}, "service.port"},
      {{{"service.port", 70000}}, "service.port"},
      {{{"service.starting_coins", -1}}, "service.starting_coins"},
      {{{"service.threads", -1}}, "service.threads"},
      {{{"service.quarantine_reports", -1}}, "service.quarantine_reports"},
      {{{"service.quarantine_check_s", 3601}}, "service.quarantine_check_s"},
      {{{"LoginLink", 5}}, "LoginLink"},
  };
  for (const Case& c : cases) {
    try {
      server::service_settings_from_json(c.settings);
      // Reached only if nothing was thrown. ADD_FAILURE does not end the test, so the remaining
      // cases still run.
      ADD_FAILURE() << c.settings.dump();
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    }
  }
}

TEST(ServiceSettings, EndpointPathsComeFromTheSettings) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  const auto custom = server::service_settings_from_json({{"LoginLink", "auth/enter"}});
  // Only the paths are taken over; the harness keeps its own values for everything else.
  harness.settings.endpoint_paths = custom.endpoint_paths;
  harness.start();
  Player player(*harness.service);
  // The configured path replaces the default one and is not added beside it, so the old address is
  // gone.
  EXPECT_EQ(player.post_raw("/api/login", "device_id=d&signup_time=t").status, 404);
  const Answer a = player.post_raw("/api/auth/enter", "device_id=d&signup_time=t");
  EXPECT_EQ(a.body.at("sucess"), 2);
  EXPECT_EQ(harness.service->api_link(), harness.service->base_url() + "api/");
  EXPECT_TRUE(harness.service->base_url().starts_with("http://127.0.0.1:"));
}

TEST(ServiceStart, FailuresAreReportedClearly) {
  TempDir dir;
  // A file where the data folder should be.
  std::ofstream(dir.path() / "occupied") << "x";
  ServiceHarness holder(dir.path() / "holder");
  // Has to keep running through the loop below, where one case asks for the port it occupies.
  holder.start();
  struct Case {
    std::function<void(server::ServiceSettings&)> change;
    std::string in_message;
  };
  const std::vector<Case> cases = {
      {[&](auto& s) { s.data_dir = dir.path() / "occupied" / "data"; }, "data folder"},
      {[&](auto& s) { s.data_dir.clear(); }, "data folder"},
      {[&](auto& s) { s.port = holder.service->port(); }, "cannot listen"},
      {[&](auto& s) { s.content_dir = dir.path() / "no-pack"; }, "pack.json"},
      {[&](auto& s) { s.time_zone = "Mars/Olympus"; }, "time_zone"},
      {[&](auto& s) { s.endpoint_paths[1] = s.endpoint_paths[0]; }, "share the path"},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so one case's broken setting does not carry over into the next.
    ServiceHarness harness(dir.path() / "data");
    c.change(harness.settings);
    try {
      harness.start();
      ADD_FAILURE() << "started despite: " << c.in_message;
    } catch (const std::runtime_error& e) {
      // Only std::runtime_error is caught. Another kind, such as std::invalid_argument, which is a
      // logic_error, would fail the test.
      EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << e.what();
    }
  }
}

// The game binds the socket itself so that it knows the address before the service has
// loaded its content; requests sent meanwhile wait in the socket's queue.
TEST(ServiceStart, ServesOnAHandedOverSocket) {
  TempDir dir;
  auto socket = platform::ListeningSocket::loopback();
  ServiceHarness harness(dir.path());
  // release() gives up the descriptor, but the socket object can still tell its port and base URL
  // for the comparison below.
  harness.settings.listen_socket = socket.release();
  harness.start();
  EXPECT_EQ(harness.service->port(), socket.port());
  EXPECT_EQ(harness.service->base_url(), socket.base_url());
  Player player(*harness.service);
  EXPECT_GT(player.login("handed-over"), 0);
}

TEST(ServiceStart, AHandedOverSocketIsClosedWhenTheStartFails) {
  TempDir dir;
  ServiceHarness harness(dir.path());
  // The temporary socket object ends with this statement; the descriptor stays open because
  // release() took it out.
  const int fd = platform::ListeningSocket::loopback().release();
  harness.settings.listen_socket = fd;
  harness.settings.content_dir = dir.path() / "no-pack";
  EXPECT_THROW(harness.start(), std::runtime_error);
  // F_GETFD fails with EBADF on a descriptor that is not open. errno is cleared so that an older
  // value cannot pass for it, and nothing in between may open a file, which could get the same
  // number.
  errno = 0;
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(ServiceCommandLine, FlagsAndTheirValues) {
  const auto c = server::parse_service_command({"--port", "8080", "--data-dir", "/d", "--content", "pack"});
  EXPECT_EQ(c.port, 8080);
  EXPECT_EQ(c.data_dir, "/d");
  EXPECT_EQ(c.content_dir, "pack");
  EXPECT_TRUE(server::parse_service_command({"--help"}).help);
  EXPECT_EQ(server::parse_service_command({"--check-content", "x"}).check_content, "x");
  // In turn: a flag without its value, a port that is no number, a port one above 65535, and an
  // unknown flag.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--port"}, {"--port", "http"}, {"--port", "65536"}, {"--frobnicate", "1"}}) {
    EXPECT_THROW(server::parse_service_command(bad), std::invalid_argument) << ::testing::PrintToString(bad);
  }
}

}  // namespace
}  // namespace bv::test
