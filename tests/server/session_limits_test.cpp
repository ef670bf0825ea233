// Sessions expire and are capped; new accounts are limited per peer address.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "server/account_limiter.h"
#include "server/service_harness.h"
#include "server/session_table.h"

namespace bv::test {
namespace {

using protocol::Endpoint;

// The limits of every SessionStore; another place to keep sessions joins the list of makers.
using SessionMaker = std::function<std::unique_ptr<server::SessionStore>(server::SessionLimits)>;

// The cases go through the SessionStore interface alone and pass the time into each call, so they
// need no clock and hold for whatever a maker returns.
class SessionLimits : public ::testing::TestWithParam<SessionMaker> {
 protected:
  // The default of 64 sessions per user is more than the cases that leave it out open for one
  // user, so there only the other two limits can take effect.
  std::unique_ptr<server::SessionStore> make(std::int64_t idle_s, std::size_t max_sessions, std::size_t per_user = 64) {
    return GetParam()(server::SessionLimits{idle_s, max_sessions, per_user});
  }
};

TEST_P(SessionLimits, ASessionLivesWhileItIsUsed) {
  const auto sessions = make(100, 10);
  const std::string token = sessions->open(7, 1000);
  EXPECT_EQ(sessions->user_of(token, 1099), 7);
  // 198 s after the opening but 99 s after the use at 1099, so the idle time has to run from the
  // last use.
  EXPECT_EQ(sessions->user_of(token, 1198), 7) << "each use starts its idle time again";
  // Last used at 1198, so exactly 100 s have passed: reaching the limit already expires the
  // session.
  EXPECT_EQ(sessions->user_of(token, 1298), std::nullopt) << "100 s unused";
  // The refused lookup at 1298 must not count as a use, or the token would be good again here.
  EXPECT_EQ(sessions->user_of(token, 1299), std::nullopt);
  EXPECT_EQ(sessions->size(1299), 0u);
  EXPECT_EQ(sessions->user_of("no-such-token", 1000), std::nullopt);
}

TEST_P(SessionLimits, IdleSessionsAreForgotten) {
  const auto sessions = make(100, 10);
  const std::string old = sessions->open(1, 1000);
  const std::string fresh = sessions->open(2, 1050);
  // The older session is 99 s idle at 1099 and still counts; at 1100 it reaches 100 s and drops
  // out of the count without a lookup of its token.
  EXPECT_EQ(sessions->size(1099), 2u);
  EXPECT_EQ(sessions->size(1100), 1u);
  EXPECT_EQ(sessions->user_of(fresh, 1149), 2);
  EXPECT_EQ(sessions->user_of(old, 1149), std::nullopt);
}

TEST_P(SessionLimits, OverTheCapTheSessionUnusedLongestGoes) {
  const auto sessions = make(1000, 3);
  const std::string a = sessions->open(1, 10);
  const std::string b = sessions->open(2, 11);
  const std::string c = sessions->open(3, 12);
  EXPECT_EQ(sessions->user_of(a, 13), 1);  // now b is the one unused longest
  // The fourth session passes the cap of 3. Last uses are 13 for a, 11 for b and 12 for c, so b
  // has to go.
  const std::string d = sessions->open(4, 14);
  EXPECT_EQ(sessions->size(14), 3u);
  EXPECT_EQ(sessions->user_of(b, 15), std::nullopt);
  for (const auto& [token, user] : {std::pair{a, 1}, std::pair{c, 3}, std::pair{d, 4}}) {
    EXPECT_EQ(sessions->user_of(token, 15), user);
  }
}

TEST_P(SessionLimits, AUserKeepsItsNewestSessions) {
  const auto sessions = make(1000, 100, 2);
  const std::string first = sessions->open(5, 10);
  const std::string second = sessions->open(5, 11);
  const std::string other = sessions->open(6, 12);
  // This use at 13 leaves second, untouched since 11, as the one to drop when third is opened. The
  // last use decides, not the order of opening.
  EXPECT_EQ(sessions->user_of(first, 13), 5);
  const std::string third = sessions->open(5, 14);
  EXPECT_EQ(sessions->user_of(second, 15), std::nullopt);
  EXPECT_EQ(sessions->user_of(first, 15), 5);
  EXPECT_EQ(sessions->user_of(third, 15), 5);
  // Last used at 12, before either session that user 5 keeps, yet it stays: the limit per user
  // looks at that user's sessions only.
  EXPECT_EQ(sessions->user_of(other, 15), 6);
}

// The name generator gives one fixed name, which is enough for a single maker. A second maker
// needs a name of its own, as gtest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(InMemory, SessionLimits, ::testing::Values(SessionMaker([](server::SessionLimits limits) {
                           return std::make_unique<server::SessionTable>(limits);
                         })),
                         [](const auto&) { return std::string("SessionTable"); });

// start() is left to the cases, because each sets its limits in harness.settings first.
class ServiceLimits : public ::testing::Test {
 protected:
  TempDir dir;
  ServiceHarness harness{dir.path()};
};

// The game logs in again when a request is refused for its session.
TEST_F(ServiceLimits, AnIdleSessionIsRefusedAndALoginOpensANewOne) {
  harness.settings.session_idle_s = 100;
  harness.start();
  Player player(*harness.service);
  player.login("dev-idle");
  harness.clock->advance(99);
  EXPECT_EQ(player.call(Endpoint::DailyTimer).status, 200);
  harness.clock->advance(99);
  EXPECT_EQ(player.call(Endpoint::DailyTimer).status, 200);
  harness.clock->advance(100);
  const Answer refused = player.call(Endpoint::DailyTimer);
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body.at("error"), true);
  player.login("dev-idle");
  EXPECT_EQ(player.call(Endpoint::DailyTimer).status, 200);
}

TEST_F(ServiceLimits, TheSessionTableIsCapped) {
  harness.settings.max_sessions = 2;
  harness.start();
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < 3; ++i) {
    players.push_back(std::make_unique<Player>(*harness.service));
    players.back()->login("dev-cap-" + std::to_string(i));
    // Moving the clock between logins gives the sessions different last uses, so the first
    // player's is the oldest when the third login passes the cap of 2.
    harness.clock->advance(1);
  }
  EXPECT_EQ(players[0]->call(Endpoint::DailyTimer).status, 403);
  EXPECT_EQ(players[1]->call(Endpoint::DailyTimer).status, 200);
  EXPECT_EQ(players[2]->call(Endpoint::DailyTimer).status, 200);
}

TEST_F(ServiceLimits, NewAccountsPerAddressAreLimited) {
  harness.settings.account_limit = 3;
  harness.settings.account_window_s = 60;
  harness.start();
  Player player(*harness.service);
  for (int i = 0; i < 3; ++i) {
    player.login("dev-new-" + std::to_string(i));
    harness.clock->advance(10);
  }
  // The accounts were made at 0, 10 and 20 s and the clock stands at 30, so the first leaves the
  // 60 s window in 0 + 60 - 30 = 30 s.
  const Answer refused = player.post(Endpoint::Login, {{"device_id", "dev-new-3"}, {"signup_time", "t"}});
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body.at("sucess"), 0);
  EXPECT_EQ(refused.body.at("retry_after"), 30) << "the first of the three is 30 s from leaving the window";
  EXPECT_NE(refused.body.at("message").get<std::string>().find("too many new accounts"), std::string::npos);
  EXPECT_TRUE(refused.set_cookie.empty());
  // The wait is still 30 s on this second try: a refused login does not lengthen it.
  auto raw = player.http().Post("/api/login", "device_id=dev-new-3&signup_time=t", "application/x-www-form-urlencoded");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->get_header_value("Retry-After"), "30");

  player.login("dev-new-0");  // a device with an account logs in as always
  // At 60 s the account made at 0 s has left the window. That frees one place, which dev-new-3
  // takes, so dev-new-4 is refused.
  harness.clock->advance(30);
  player.login("dev-new-3");
  EXPECT_EQ(player.post(Endpoint::Login, {{"device_id", "dev-new-4"}, {"signup_time", "t"}}).status, 429);
}

TEST(PeerKey, NetworksCountTogether) {
  struct Case {
    const char* address;
    const char* key;
  };
  // IPv4 addresses stand for themselves, also when mapped into IPv6. Other IPv6 addresses are cut
  // to their first four groups, so hosts of one /64 share a key.
  for (const Case& c : {Case{"127.0.0.1", "127.0.0.1"}, Case{"::ffff:10.1.2.3", "10.1.2.3"},
                        Case{"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"}, Case{"2001:db8:1:2::9", "2001:db8:1:2::/64"},
                        Case{"", ""}, Case{"not an address", "not an address"}}) {
    EXPECT_EQ(server::peer_key(c.address), c.key) << c.address;
  }
}

TEST(AccountLimiter, CountsEachPeerInItsOwnWindow) {
  server::AccountLimiter limiter(2, 100);
  EXPECT_EQ(limiter.admit("10.0.0.1", 0), std::nullopt);
  EXPECT_EQ(limiter.admit("10.0.0.1", 50), std::nullopt);
  // Both places were taken at 0 and 50, and the first is free again at 100, 40 s from now.
  EXPECT_EQ(limiter.admit("10.0.0.1", 60), 40);
  EXPECT_EQ(limiter.admit("10.0.0.2", 60), std::nullopt) << "another address";
  EXPECT_EQ(limiter.admit("10.0.0.1", 100), std::nullopt);
  // The places now date from 50 and 100, as the refused try at 60 took none. The older one ends at
  // 150, 30 s from now.
  EXPECT_EQ(limiter.admit("10.0.0.1", 120), 30);
  // A limit of 0 admits everyone.
  server::AccountLimiter open(0, 100);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(open.admit("10.0.0.1", 0), std::nullopt);
}

}  // namespace
}  // namespace bv::test
