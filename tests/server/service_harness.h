#pragma once

#include <httplib.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/game_service.h"
#include "server/store.h"
#include "service/protocol/endpoints.h"

namespace bv::test {

std::filesystem::path fixture(const std::string& name);

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Prize draws in the order a test lists them; the low end of the range once they run out.
class ScriptedRandom final : public server::RandomSource {
 public:
  void push(std::int32_t value);
  std::int32_t draw(std::int32_t lo, std::int32_t hi) override;

 private:
  std::mutex mutex_;
  std::deque<std::int32_t> next_;
};

// 2026-03-10 12:00:00 UTC, a plain weekday noon.
inline constexpr std::int64_t test_noon = 1773144000;

// Longer than a play of any fixture sub level must last to be paid (2 questions, 1 s each).
inline constexpr std::int64_t play_seconds = 10;

// The service's log lines, kept for a test to read.
class LogCapture {
 public:
  void add(std::string_view line);
  [[nodiscard]] std::vector<std::string> lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The service on the small fixture pack, a held clock and scripted draws.
class ServiceHarness {
 public:
  explicit ServiceHarness(const std::filesystem::path& data_dir, int workers = 8);
  server::ServiceSettings settings;
  std::shared_ptr<server::ManualClock> clock = std::make_shared<server::ManualClock>(test_noon);
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
  std::unique_ptr<server::GameService> service;
  void start();
  void restart();
};

struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string set_cookie;
};

// One player's HTTP connection: remembers the session cookie of its last login.
class Player {
 public:
  explicit Player(const server::GameService& service);
  explicit Player(int port);  // a service on 127.0.0.1:port (another process, a proxy)

  Answer post(protocol::Endpoint endpoint, const std::vector<std::pair<std::string, std::string>>& fields);
  Answer post_raw(const std::string& path, const std::string& body,
                  const std::string& type = "application/x-www-form-urlencoded");
  // Logs in and returns the user id; fails the test unless "sucess" is 2.
  std::int32_t login(const std::string& device_id);

  // The game's requests for this player, forms as the client sends them.
  Answer sub_levels(std::int32_t main_level_id);
  Answer questions(std::int32_t main_level_id, std::int32_t sub_level_id);
  Answer complete(std::int32_t main_level_id, std::int32_t sub_level_id, std::int32_t earn_coin = 100);
  Answer coins(std::int32_t coin, int type);  // type 1 PLUS, 2 MINUS
  Answer call(protocol::Endpoint endpoint);   // the endpoints whose form is only user_id
  // The forms with the ledger's fields.
  Answer complete_play(std::int32_t main_level_id, std::int32_t sub_level_id, std::int64_t play_id);
  Answer purchase(const std::string& purchase_id, std::int32_t item, std::int32_t coin);
  Answer claim(std::int64_t award_id);
  Answer check_in_claiming_awards();
  // The play id of an accepted question set; fails the test otherwise.
  std::int64_t start_play(std::int32_t main_level_id, std::int32_t sub_level_id);
  std::vector<int> locks(std::int32_t main_level_id);
  std::vector<int> completed(std::int32_t main_level_id);  // each sub level's "completed"
  std::int32_t balance();

  std::int32_t user_id = 0;
  std::string cookie;  // "bv_session=..." sent with every request
  std::string language;  // sent as "Content-Language" when not empty
  httplib::Client& http() { return client_; }

 private:
  httplib::Client client_;
};

// Writes `coins` as the account's balance, in the transaction.
void set_balance(server::StoreTx& tx, std::int32_t user_id, std::int64_t coins);

// Runs `work(i)` on `threads` threads, i from 0, all let go at once.
void race(int threads, const std::function<void(int)>& work);

// The form of an endpoint that only carries the user.
std::vector<std::pair<std::string, std::string>> user_form(std::int32_t user_id);

}  // namespace bv::test
