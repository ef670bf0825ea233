/*
 * Runs the game service inside the test process and talks to it over HTTP on loopback, as a game
 * client would. The harness fills the settings with the fixture pack, a held clock and scripted
 * draws, and a test can change them until start() hands them over. Player's game requests are
 * built as forms, go through post() to post_raw(), which adds the session cookie, and come back as
 * parsed JSON. login() has to come first, since it stores the cookie and the user_id that the
 * other forms carry.
 */
#include "server/service_harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <latch>
#include <limits>
#include <thread>
#include <stdexcept>

namespace bv::test {

std::filesystem::path fixture(const std::string& name) { return std::filesystem::path(BV_SERVER_FIXTURES) / name; }

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
  // folder's real name is read back from that same string.
  std::string pattern = (std::filesystem::temp_directory_path() / "bv-server-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error_code a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScriptedRandom::push(std::int32_t value) {
  std::lock_guard lock(mutex_);
  next_.push_back(value);
}

std::int32_t ScriptedRandom::draw(std::int32_t lo, std::int32_t hi) {
  std::lock_guard lock(mutex_);
  if (next_.empty()) return lo;
  const std::int32_t value = next_.front();
  next_.pop_front();
  // A value outside the range means the test's script and the draws are out of step, so it throws
  // instead of bending the value: a scripted 7 for a draw from 0 to 5 fails.
  if (value < lo || value > hi) throw std::logic_error("scripted draw outside its range");
  return value;
}

ServiceHarness::ServiceHarness(const std::filesystem::path& data_dir, int workers) {
  settings.content_dir = fixture("pack");
  settings.data_dir = data_dir;
  settings.threads = 2;
  settings.workers = workers;
  // The harness keeps its own pointers to the clock and the random source, so a test can advance
  // time or push draws while the service runs.
  settings.clock = clock;
  settings.random = random;
}

void LogCapture::add(std::string_view line) {
  const std::lock_guard lock(mutex_);
  lines_.emplace_back(line);
}

std::vector<std::string> LogCapture::lines() const {
  // The copy is made under the lock, so a test can read it while new lines are still being added.
  const std::lock_guard lock(mutex_);
  return lines_;
}

void ServiceHarness::start() {
  // The callback holds its own shared pointer to the log, so the log lives as long as the callback
  // does.
  service = server::GameService::start(settings, [log = log](std::string_view line) { log->add(line); });
}

void ServiceHarness::restart() {
  // The old service is destroyed before the new one starts on the same data folder. Clock, random
  // source and log are kept, so time does not jump back and earlier log lines stay readable.
  service.reset();
  start();
}

Player::Player(const server::GameService& service) : Player(service.port()) {}

Player::Player(int port) : client_("127.0.0.1", port) {
  client_.set_keep_alive(true);
  // Sends small requests at once instead of holding them back to be joined with later data.
  client_.set_tcp_nodelay(true);
}

Answer Player::post_raw(const std::string& path, const std::string& body, const std::string& type) {
  httplib::Headers headers;
  if (!cookie.empty()) headers.emplace("Cookie", cookie);
  if (!language.empty()) headers.emplace("Content-Language", language);
  auto result = client_.Post(path.c_str(), headers, body, type.c_str());
  // Throws when no answer came at all, so a lost connection cannot pass for a refusal.
  if (!result) throw std::runtime_error("no answer from the service for " + path);
  Answer out;
  out.status = result->status;
  out.set_cookie = result->get_header_value("Set-Cookie");
  // With exceptions turned off, a body that is not JSON becomes a discarded value, and the status
  // can still be checked.
  out.body = nlohmann::json::parse(result->body, nullptr, false);
  return out;
}

Answer Player::post(protocol::Endpoint endpoint, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [key, value] : fields) {
    if (!body.empty()) body += '&';
    // Keys and values are encoded, so a value such as a&b travels as a%26b and does not split the
    // form.
    body += httplib::detail::encode_query_param(key) + "=" + httplib::detail::encode_query_param(value);
  }
  const std::string path = "/api/" + std::string(protocol::endpoint_info(endpoint).default_path);
  return post_raw(path, body);
}

std::int32_t Player::login(const std::string& device_id) {
  const Answer a = post(protocol::Endpoint::Login, {{"device_id", device_id}, {"signup_time", "3/10/2026 12:00:00 PM"}});
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body.value("sucess", 0), 2) << a.body.dump();
  // Keeps only the name and value: "bv_session=abc; Path=/" becomes "bv_session=abc". Without a
  // semicolon find gives npos and the whole text is kept.
  cookie = a.set_cookie.substr(0, a.set_cookie.find(';'));
  user_id = a.body.at("user").at("user_id").get<std::int32_t>();
  return user_id;
}

void set_balance(server::StoreTx& tx, std::int32_t user_id, std::int64_t coins) {
  auto account = tx.find_user(user_id);
  if (!account) throw std::runtime_error("no account " + std::to_string(user_id));
  // Only the coins change; the other fields are saved as they were read.
  account->coins = coins;
  tx.save_account(*account);
}

void race(int threads, const std::function<void(int)>& work) {
  // Each thread waits here until all have arrived, so the first ones cannot finish their work
  // while the last are still being created.
  std::latch start(threads);
  std::vector<std::thread> all;
  for (int i = 0; i < threads; ++i) {
    // The index is captured by value because the loop goes on changing it. The latch and work are
    // captured by reference, which holds because the threads are joined before this function
    // returns. An exception that leaves work ends the process.
    all.emplace_back([&, i] {
      start.arrive_and_wait();
      work(i);
    });
  }
  for (auto& t : all) t.join();
}

std::vector<std::pair<std::string, std::string>> user_form(std::int32_t user_id) {
  return {{"user_id", std::to_string(user_id)}};
}

}  // namespace bv::test

namespace bv::test {

using protocol::Endpoint;

Answer Player::sub_levels(std::int32_t main_level_id) {
  return post(Endpoint::SubLevel, {{"user_id", std::to_string(user_id)}, {"main_level_id", std::to_string(main_level_id)}});
}

Answer Player::questions(std::int32_t main_level_id, std::int32_t sub_level_id) {
  // The current_time field is a fixed text and does not follow the harness clock when a test
  // advances it.
  return post(Endpoint::Question, {{"device_id", "device"},
                                   {"user_type", "2"},
                                   {"user_id", std::to_string(user_id)},
                                   {"current_time", "3/10/2026 12:00:00 PM"},
                                   {"main_level_id", std::to_string(main_level_id)},
                                   {"sub_level_id", std::to_string(sub_level_id)}});
}

Answer Player::complete(std::int32_t main_level_id, std::int32_t sub_level_id, std::int32_t earn_coin) {
  // No play_id is sent, so the service has to tell from the user and the sub level which play is
  // meant; complete_play names it.
  return post(Endpoint::LevelComplete, {{"user_id", std::to_string(user_id)},
                                        {"sub_level_id", std::to_string(sub_level_id)},
                                        {"main_level_id", std::to_string(main_level_id)},
                                        {"earn_coin", std::to_string(earn_coin)},
                                        {"earn_type", "coin"}});
}

Answer Player::coins(std::int32_t coin, int type) {
  return post(Endpoint::CoinUpdate,
              {{"user_id", std::to_string(user_id)}, {"coin", std::to_string(coin)}, {"type", std::to_string(type)}});
}

Answer Player::call(Endpoint endpoint) { return post(endpoint, user_form(user_id)); }

Answer Player::complete_play(std::int32_t main_level_id, std::int32_t sub_level_id, std::int64_t play_id) {
  return post(Endpoint::LevelComplete, {{"user_id", std::to_string(user_id)},
                                        {"sub_level_id", std::to_string(sub_level_id)},
                                        {"main_level_id", std::to_string(main_level_id)},
                                        {"earn_coin", "100"},
                                        {"earn_type", "coin"},
                                        {"play_id", std::to_string(play_id)}});
}

Answer Player::purchase(const std::string& purchase_id, std::int32_t item, std::int32_t coin) {
  return post(Endpoint::CoinUpdate, {{"user_id", std::to_string(user_id)},
                                     {"coin", std::to_string(coin)},
                                     {"type", "2"},
                                     {"purchase_id", purchase_id},
                                     {"item", std::to_string(item)}});
}

Answer Player::claim(std::int64_t award_id) {
  return post(Endpoint::ClaimPrize, {{"user_id", std::to_string(user_id)}, {"award_id", std::to_string(award_id)}});
}

Answer Player::check_in_claiming_awards() {
  return post(Endpoint::DailyCheckIn, {{"user_id", std::to_string(user_id)}, {"award_claims", "1"}});
}

std::int64_t Player::start_play(std::int32_t main_level_id, std::int32_t sub_level_id) {
  const Answer a = questions(main_level_id, sub_level_id);
  EXPECT_EQ(a.body.value("success", 0), 1) << a.body.dump();
  // value() returns the type of its default, so the 64-bit zero keeps a large play id whole. A
  // refused set has already failed the expectation above, and the function then goes on to return
  // what is there.
  return a.body.value("play_id", std::int64_t{0});
}

namespace {
// Gives one number for each sub level in the order of the list, so locks() answers {0, 1, 1} when
// the first is open and two are locked.
std::vector<int> sub_level_flags(Player& player, std::int32_t main_level_id, const char* key) {
  const Answer a = player.sub_levels(main_level_id);
  std::vector<int> out;
  for (const auto& level : a.body.at("level")) out.push_back(level.at(key).get<int>());
  return out;
}
}  // namespace

std::vector<int> Player::locks(std::int32_t main_level_id) { return sub_level_flags(*this, main_level_id, "_lock"); }

std::vector<int> Player::completed(std::int32_t main_level_id) {
  return sub_level_flags(*this, main_level_id, "completed");
}

// Asks to take 2147483647 coins, so it relies on the balance being lower than that for the request
// to be refused.
std::int32_t Player::balance() {
  // A refused MINUS answers the balance and changes nothing.
  return coins(std::numeric_limits<std::int32_t>::max(), 2).body.at("user_coin").get<std::int32_t>();
}

}  // namespace bv::test
