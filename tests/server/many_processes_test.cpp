// Three brainvale-service processes on one PostgreSQL database behind nginx, with the nginx
// configuration of the repository: players are served by all three, racing claims are paid
// once, and kill -9 of one process during writes loses no answered write.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <latch>
#include <limits>
#include <regex>
#include <sstream>
#include <thread>

#include "server/pg_test_database.h"
#include "server/service_harness.h"
#include "server/service_process.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;
using protocol::Endpoint;

// Binds to port 0 on the loopback address, so the kernel picks an unused port, then reads the
// choice back with getsockname. The socket is closed before the return so that nginx can bind the
// port; nothing reserves it from then on, so it should be used soon.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The first of the two usual places that holds an executable nginx; an empty string means there is
// none, which SetUp checks before it builds an Nginx.
std::string nginx_program() {
  for (const char* p : {"/usr/sbin/nginx", "/usr/bin/nginx"}) {
    if (::access(p, X_OK) == 0) return p;
  }
  return "";
}

// nginx with config/nginx/brainvale.conf, its ports replaced by these.
class Nginx {
 public:
  // Writes the adapted configuration under prefix, starts nginx as a child process and returns
  // only once it answers on port, so callers can send requests at once.
  Nginx(const std::filesystem::path& prefix, int port, const std::vector<int>& upstreams) {
    std::ifstream in(std::filesystem::path(BV_SOURCE_ROOT) / "config/nginx/brainvale.conf");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = std::regex_replace(text.str(), std::regex("127\\.0\\.0\\.1:8080"), "127.0.0.1:" + std::to_string(port));
    // Upstream i stands in the configuration as port 8081 + i: upstreams[0] replaces 8081,
    // upstreams[1] replaces 8082 and upstreams[2] replaces 8083.
    for (std::size_t i = 0; i < upstreams.size(); ++i) {
      config = std::regex_replace(config, std::regex("127\\.0\\.0\\.1:808" + std::to_string(i + 1)),
                                  "127.0.0.1:" + std::to_string(upstreams[i]));
    }
    // Two workers are enough here; "auto" would start one for each processor core.
    config = std::regex_replace(config, std::regex("worker_processes auto;"), "worker_processes 2;");
    std::filesystem::create_directories(prefix);
    std::ofstream(prefix / "nginx.conf") << config;
    const std::string program = nginx_program();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies leaves no nginx behind
      // "daemon off;" below keeps nginx in the foreground, so the forked pid stays that of the
      // nginx master, the one the destructor signals and waits for.
      const std::string p = prefix.string(), c = (prefix / "nginx.conf").string();
      ::execl(program.c_str(), program.c_str(), "-p", p.c_str(), "-c", c.c_str(), "-g", "daemon off;", nullptr);
      ::_exit(127);
    }
    // Up to 100 tries 50 ms apart, about 5 s. A result is true for an answer with any status, so
    // this waits for nginx to listen, not for a healthy service behind it.
    for (int i = 0; i < 100; ++i) {
      httplib::Client probe("127.0.0.1", port);
      if (probe.Get("/healthz")) return;
      std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("nginx did not start: see " + (prefix / "error.log").string());
  }
  // waitpid after the signal reaps the child, so nginx has ended before the service processes
  // behind it are torn down.
  ~Nginx() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // A copy would signal and wait for the same process a second time.
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

 private:
  pid_t pid_ = -1;
};

// Adds up the request counter over all its label sets, asking the process on its own port rather
// than through nginx. A page that can't be fetched counts as 0.
double requests_served(int port) {
  httplib::Client c("127.0.0.1", port);
  auto page = c.Get("/metrics");
  if (!page) return 0;
  double total = 0;
  std::istringstream lines(page->body);
  for (std::string line; std::getline(lines, line);) {
    // The value follows the last space: a line ending in status="200"} 2 adds 2.
    if (line.starts_with("brainvale_http_requests_total{")) total += std::stod(line.substr(line.rfind(' ') + 1));
  }
  return total;
}

// A login through nginx, asked again while nginx answers 502 (a process went away with the
// request, as the game would ask again); the user id, or 0.
std::int32_t login_through_nginx(Player& player, const std::string& device) {
  // 20 attempts with 100 ms pauses ride out about 2 s of failures. Asking again is harmless, since
  // a later login of a device answers the same account.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const Answer a = player.post(Endpoint::Login, {{"device_id", device}, {"signup_time", "3/10/2026 12:00:00 PM"}});
    if (a.status == 200 && a.body.is_object() && a.body.value("sucess", 0) == 2) {
      // Only name=value is sent back, so the cookie's attributes from the first ';' on are cut
      // off.
      player.cookie = a.set_cookie.substr(0, a.set_cookie.find(';'));
      player.user_id = a.body.at("user").at("user_id").get<std::int32_t>();
      return player.user_id;
    }
    std::this_thread::sleep_for(100ms);
  }
  return 0;
}

// The balance, through nginx, asked again while nginx answers 502; -1 when it never answers.
std::int32_t balance_through_nginx(Player& player) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Tries to spend 2147483647 coins, far more than a player here owns, so nothing is taken and
    // the answer's user_coin is the untouched balance. That also makes the request harmless to
    // repeat.
    const Answer a = player.coins(std::numeric_limits<std::int32_t>::max(), 2);
    if (a.status == 200 && a.body.is_object() && a.body.contains("user_coin")) return a.body.at("user_coin").get<std::int32_t>();
    std::this_thread::sleep_for(100ms);
  }
  return -1;
}

class ManyProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leaves SetUp when there is no database, so pg_.url() below is read only when it has a value.
    BV_REQUIRE_POSTGRES(pg_);
    if (nginx_program().empty()) {
      if (postgres_required()) FAIL() << "nginx is not installed (Debian package nginx)";
      GTEST_SKIP() << "nginx is not installed (Debian package nginx)";
    }
    nlohmann::json settings = unbounded_completions();
    settings["store.url"] = pg_.url();
    settings["service.account_limit"] = 0;
    // nginx connects to the processes from the loopback address, so that is the proxy they are
    // told to trust.
    settings["service.trusted_proxies"] = {"127.0.0.1"};
    settings["service.access_log"] = false;
    // Each process gets a data folder of its own but the same store.url, so the database is what
    // they share.
    for (int i = 0; i < 3; ++i) {
      services_.push_back(std::make_unique<ServiceProcess>(service_args(dir_.path() / ("data" + std::to_string(i)), settings)));
    }
    port_ = free_port();
    std::vector<int> ports;
    for (const auto& s : services_) ports.push_back(s->port());
    nginx_ = std::make_unique<Nginx>(dir_.path() / "nginx", port_, ports);
  }

  // The order matters at the end, when members are destroyed from the last to the first: nginx
  // stops, then the services, then the schema is dropped, and the folder they all wrote to goes
  // last.
  TempDir dir_;
  PgTestDatabase pg_;
  std::vector<std::unique_ptr<ServiceProcess>> services_;
  std::unique_ptr<Nginx> nginx_;
  int port_ = 0;
};

TEST_F(ManyProcesses, PlayersAreServedByEveryProcessAndRacingClaimsPayOnce) {
  constexpr int players = 12;
  std::vector<std::unique_ptr<Player>> all;
  for (int p = 0; p < players; ++p) {
    all.push_back(std::make_unique<Player>(port_));
    all.back()->login("dev-many-" + std::to_string(p));
  }
  for (auto& player : all) {
    for (int round = 0; round < 3; ++round) {
      ASSERT_EQ(player->questions(1, 101).body.at("success"), 1);
      ASSERT_EQ(player->complete(1, 101).body.at("Success"), 1);
    }
    // The purchase id contains the user id, so no two players send the same one.
    const Answer bought = player->post(Endpoint::CoinUpdate, {{"user_id", std::to_string(player->user_id)},
                                                              {"coin", "50"},
                                                              {"type", "2"},
                                                              {"purchase_id", "many-" + std::to_string(player->user_id)}});
    ASSERT_EQ(bought.body.at("sucess"), 1) << bought.body.dump();
    // Three paid completions of 100 each on top of the starting 100, less the 50 spent, make 350.
    EXPECT_EQ(player->balance(), 100 + 300 - 50);
  }
  for (const auto& service : services_) {
    // Twelve players make some 9 requests each, about 108 in all or 36 per process when spread
    // evenly; the bound of 10 leaves room for an uneven spread.
    EXPECT_GT(requests_served(service->port()), 10) << "every process serves players";
  }
  // One prize, claimed by twelve sessions of its player at once, each through nginx.
  std::vector<std::unique_ptr<Player>> sessions;
  // Logging in with the first player's device again gives twelve separate sessions of one account.
  for (int i = 0; i < 12; ++i) {
    sessions.push_back(std::make_unique<Player>(port_));
    sessions.back()->login("dev-many-0");
  }
  const Answer spin = sessions.front()->call(Endpoint::UpdateDailyTimer);
  ASSERT_FALSE(spin.body.at("error").get<bool>()) << spin.body.dump();
  const std::string award = std::to_string(spin.body.at("award_id").get<std::int64_t>());
  // Read after the spin and before the claims, so the difference checked at the end comes from the
  // claims alone.
  const std::int32_t before = sessions.front()->balance();
  std::atomic<int> paid = 0;
  race(12, [&](int i) {
    Player& p = *sessions[static_cast<std::size_t>(i)];
    const Answer a = p.post(Endpoint::ClaimPrize, {{"user_id", std::to_string(p.user_id)}, {"award_id", award}});
    // A claim that finds the prize already paid may still report success, marked as a repeat, so
    // only an unmarked success counts as a payment.
    if (a.status == 200 && a.body.value("success", 0) == 1 && !a.body.value("repeat", false)) ++paid;
  });
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(sessions.front()->balance(), before + spin.body.at("amount").get<std::int32_t>());
}

// Players complete levels through nginx while one process is killed: nginx sends the rest to
// the others, and every completion that was answered is paid.
TEST_F(ManyProcesses, KillNineOfOneProcessLosesNoAnsweredWrite) {
  constexpr int players = 9;
  // Each thread writes only its own element and the main thread reads them after join, so the
  // counters need no lock.
  std::vector<int> answered(players, 0), failed(players, 0);
  std::vector<std::int32_t> ids(players, 0);
  std::atomic<bool> done = false;
  std::latch logged_in(players);
  std::vector<std::thread> threads;
  for (int p = 0; p < players; ++p) {
    threads.emplace_back([&, p] {
      Player player(port_);
      ids[p] = login_through_nginx(player, "dev-kill-" + std::to_string(p));
      // Counted down even when the login gave up with 0, so the main thread can't hang on the
      // latch.
      logged_in.count_down();
      while (!done) {
        try {
          const Answer set = player.questions(1, 101);
          if (set.status != 200) {
            // Without the questions no completion is sent, so this only loosens the upper bound
            // checked below.
            ++failed[p];
            continue;
          }
          const Answer a = player.complete(1, 101);
          if (a.status == 200 && a.body.value("Success", 0) == 1) {
            ++answered[p];
          } else {
            ++failed[p];  // a 502 for the killed process: it may or may not have been paid
          }
        } catch (const std::exception&) {
          // No answer, or a body without the expected shape, leaves the outcome unknown, so it
          // counts as failed too.
          ++failed[p];
        }
      }
    });
  }
  logged_in.wait();
  // The wait starts after the last login, so every player has time to play before the kill; the
  // 800 ms after it let them play on against the two processes left.
  std::this_thread::sleep_for(600ms);
  services_[1]->stop(SIGKILL);
  std::this_thread::sleep_for(800ms);
  done = true;
  for (auto& t : threads) t.join();
  int total = 0;
  for (int p = 0; p < players; ++p) {
    Player player(port_);
    ASSERT_EQ(login_through_nginx(player, "dev-kill-" + std::to_string(p)), ids[p]);
    // Turns coins back into completions: a balance of 500 is (500 - 100) / 100 = 4 paid ones.
    const int paid = (balance_through_nginx(player) - 100) / 100;
    EXPECT_GE(paid, answered[p]) << "player " << p << ": an answered completion was lost";
    // With 4 answered and 2 failed, anything from 4 to 6 paid is right, since a failed request may
    // have been stored before its answer was lost.
    EXPECT_LE(paid, answered[p] + failed[p]) << "player " << p;
    total += answered[p];
  }
  // More than 36 answered completions in all, so the checks above can't pass merely because hardly
  // anything was played.
  EXPECT_GT(total, players * 4) << "the players were served before and after the kill";
}

}  // namespace
}  // namespace bv::test
