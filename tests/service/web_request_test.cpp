// What the service receives for each operation: method, address, body bytes and headers.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "i18n/messages.h"
#include "session/session.h"
#include "shell/splash_screen.h"
#include "web_fixture.h"

namespace bv {
namespace {

using test::WebScene;
using namespace std::chrono_literals;

// Holds copies, because the server's request object is gone once its handler has returned.
struct Seen {
  std::string method;
  std::string path;
  std::string body;
  httplib::Headers headers;
};

// Answers every request below /api/ with "answer to <path>" and records what it was sent.
class RecordingService {
 public:
  RecordingService() {
    // Runs on the server's threads while the test reads from its own, hence the lock around the
    // list. The answer repeats the path, which lets a test tell whose answer it received.
    const auto record = [this](const httplib::Request& request, httplib::Response& response) {
      {
        const std::lock_guard lock(mutex_);
        seen_.push_back({request.method, request.path, request.body, request.headers});
      }
      response.set_content("answer to " + request.path, "application/json");
    };
    server_.routes().Post(R"(/api/.*)", record);
    server_.routes().Get(R"(/api/.*)", record);
    server_.start();
  }
  std::string api_link() const { return server_.url("/api/"); }
  std::vector<Seen> seen() {
    // Returns a copy made under the lock, so the caller can look through it while the server goes
    // on recording.
    const std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
  // Declared last so that it is destroyed first, before the list and the mutex that its handlers
  // use.
  test::LoopbackServer server_;
};

// Gives a marker instead of a value when the header is missing or was sent more than once, so
// comparing with the expected text fails in both cases and the message says why. An empty header
// stays distinguishable from an absent one.
std::string header(const Seen& seen, const std::string& name) {
  if (seen.headers.count(name) > 1) return "<repeated>";
  const auto found = seen.headers.find(name);
  return found == seen.headers.end() ? "<absent>" : found->second;
}

// The call is a function of the Web object because the table is built once, while every test
// creates its own scene.
struct RequestCase {
  const char* name;
  std::function<Call(Web&)> call;
  std::string path;
  std::string body;
};

// The time text "12/18/2024 9:22:05 AM" as the form carries it.
const std::string kTimeForm = "12%2F18%2F2024+9%3A22%3A05+AM";
// A std::string rather than the plain constant, so that the table below can join it to literals
// with +. It has to stand before the table, since objects in one file are initialized in order of
// definition.
const std::string kDevice = test::kDeviceId;

// The bodies are compared as whole texts, so the order of the fields counts as much as their
// values. The user_id=42 in them comes from the login that the test stores first. The names become
// test names and therefore have to be unique and made of letters, digits or underscores.
const RequestCase kRequests[] = {
    {"Login", [](Web& w) { return w.Call_Login(); }, "/api/login",
     "device_id=" + kDevice + "&signup_time=" + kTimeForm},
    {"MainLevel", [](Web& w) { return w.Call_MainLevel(); }, "/api/main_levels", ""},
    {"SubLevel", [](Web& w) { return w.Call_SubLevel(12); }, "/api/sub_levels",
     "user_id=42&main_level_id=12"},
    {"Question", [](Web& w) { return w.Call_Question(7, 103); }, "/api/questions",
     "device_id=" + kDevice + "&user_type=2&user_id=42&current_time=" + kTimeForm + "&main_level_id=7&sub_level_id=103"},
    {"LevelComplete", [](Web& w) { return w.Call_LevelComplete(7, 103, std::nullopt); }, "/api/level_complete",
     "user_id=42&sub_level_id=103&main_level_id=7&earn_coin=100&earn_type=coin"},
    {"LevelCompleteWithAnswers",
     [](Web& w) {
       // Decoded, the answers field reads 1001:r,1002:wbp. The first item gives r for first_right;
       // the second leaves that flag unset and gives w, followed by b for bomb and p for pass.
       // Colon and comma travel as %3A and %2C.
       return w.Call_LevelComplete(7, 103, protocol::AnswerBatch{.items = {{.que_id = 1001, .first_right = true},
                                                                           {.que_id = 1002, .bomb = true, .pass = true}}});
     },
     "/api/level_complete",
     "user_id=42&sub_level_id=103&main_level_id=7&earn_coin=100&earn_type=coin&answers=1001%3Ar%2C1002%3Awbp"},
    {"ReportQuestion",
     [](Web& w) { return w.Call_ReportQuestion(1001, protocol::ReportReason::WRONG_PICTURE, {.text = "rq-1001-00ff"}); },
     "/api/report_question", "user_id=42&que_id=1001&reason=3&report_id=rq-1001-00ff"},
    {"CoinUpdateMinus", [](Web& w) { return w.Call_CoinUpdate(-35, protocol::UpdateCategory::MINUS); },
     "/api/coin_update", "user_id=42&coin=-35&type=2"},
    {"CoinUpdatePlus", [](Web& w) { return w.Call_CoinUpdate(250, protocol::UpdateCategory::PLUS); },
     "/api/coin_update", "user_id=42&coin=250&type=1"},
    {"DailyCheckIn", [](Web& w) { return w.Call_DailyCheckIn(); }, "/api/daily_check_in", "user_id=42"},
    {"CheckDailyReward", [](Web& w) { return w.Call_CheckDailyReward(); }, "/api/check_daily_reward",
     "user_id=42"},
    {"DailyTimer", [](Web& w) { return w.Call_DailyTimer(); }, "/api/daily_timer", "user_id=42"},
    {"UpdateDailyTimer", [](Web& w) { return w.Call_UpdateDailyTimer(); }, "/api/update_daily_timer",
     "user_id=42"},
};

class EachRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(EachRequest, ArrivesByteForByteAndItsAnswerComesBackOnce) {
  const RequestCase& c = GetParam();
  protocol::UserEntity user;
  user.user_id = 42;
  RecordingService service;
  WebScene scene(service.api_link());
  // Has to come before the request is made: without a stored login the user id goes out as 0, as
  // BeforeLoginTheUserIdIsZero shows.
  SplashScreen::KeepLogin(scene.scene(), protocol::WrapperUser{.sucess = 2, .message = {}, .user = user});

  std::vector<std::string> answers;
  Calls calls;
  calls.add(c.call(scene.web()), [&answers](const std::string& text) { answers.push_back(text); });
  ASSERT_TRUE(scene.run_until([&] { return !answers.empty(); }));
  // Leaves time for a second answer or a repeated request, which the checks on the answers and on
  // the number of recorded requests would then catch.
  scene.run_for(30ms);

  EXPECT_EQ(answers, std::vector<std::string>{"answer to " + c.path});
  const auto seen = service.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, c.path);
  EXPECT_EQ(seen[0].body, c.body);
  EXPECT_EQ(header(seen[0], "Content-Type"), "application/x-www-form-urlencoded");
  // MainLevel has an empty body, and for it the header must still be present with the value 0.
  EXPECT_EQ(header(seen[0], "Content-Length"), std::to_string(c.body.size()));
  EXPECT_EQ(header(seen[0], "Content-Language"), "en");
}

INSTANTIATE_TEST_SUITE_P(Web, EachRequest, testing::ValuesIn(kRequests), [](const auto& info) { return info.param.name; });

TEST(WebRequest, RequestsCarryThePlayersLanguage) {
  RecordingService service;
  WebScene scene(service.api_link());
  auto messages = std::make_shared<i18n::Messages>();
  messages->set_language("de");
  // No other web test registers messages; they get "en", so this service is what makes the
  // language differ.
  scene.scene().services().put<i18n::Messages>(messages);
  int answered = 0;
  Calls calls;
  calls.add(scene.web().Call_DailyTimer(), [&](const std::string&) { ++answered; });
  // The first request must be finished before the language changes; this also fixes the order of
  // the two records compared below.
  ASSERT_TRUE(scene.run_until([&] { return answered == 1; }));
  // Changes the object already registered, without putting it into the services again, so the
  // language has to be looked up for each request.
  messages->set_language("es");
  calls.add(scene.web().Call_DailyTimer(), [&](const std::string&) { ++answered; });
  ASSERT_TRUE(scene.run_until([&] { return answered == 2; }));
  const auto seen = service.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(header(seen[0], "Content-Language"), "de");
  EXPECT_EQ(header(seen[1], "Content-Language"), "es") << "a change of language counts from the next request";
}

TEST(WebRequest, BeforeLoginTheUserIdIsZero) {
  RecordingService service;
  WebScene scene(service.api_link());
  bool answered = false;
  Calls calls;
  calls.add(scene.web().Call_DailyTimer(), [&](const std::string&) { answered = true; });
  ASSERT_TRUE(scene.run_until([&] { return answered; }));
  ASSERT_EQ(service.seen().size(), 1u);
  EXPECT_EQ(service.seen()[0].body, "user_id=0");
}

TEST(WebRequest, FormValuesAreEncodedAsUtf8Bytes) {
  RecordingService service;
  WebScene scene(service.api_link());
  bool answered = false;
  // PostAPI takes a complete address, unlike the named calls that find theirs in the settings. The
  // Call is kept in a local variable because destroying it would cancel the transfer.
  Call call = scene.web().PostAPI(service.api_link() + "raw", {{"name", "Zoë & co"}, {"empty", ""}});
  call.then([&](const std::string&) { answered = true; });
  ASSERT_TRUE(scene.run_until([&] { return answered; }));
  ASSERT_EQ(service.seen().size(), 1u);
  // The letter ë is the two bytes C3 AB in UTF-8, a space becomes + and the ampersand %26. A field
  // with an empty value keeps its name and equals sign.
  EXPECT_EQ(service.seen()[0].body, "name=Zo%C3%AB+%26+co&empty=");
}

TEST(WebRequest, GetCarriesTheLanguageHeaderAndNoBody) {
  RecordingService service;
  WebScene scene(service.api_link());
  // An optional, so that an empty answer could be told apart from one that has not come yet.
  std::optional<std::string> finished;
  Call call = scene.web().GetAPI(service.api_link() + "file");
  call.then([&](const std::string& text) { finished = text; });
  ASSERT_TRUE(scene.run_until([&] { return finished.has_value(); }));
  EXPECT_EQ(*finished, "answer to /api/file");
  ASSERT_EQ(service.seen().size(), 1u);
  EXPECT_EQ(service.seen()[0].method, "GET");
  EXPECT_EQ(service.seen()[0].body, "");
  EXPECT_EQ(header(service.seen()[0], "Content-Language"), "en");
}

TEST(WebRequest, AddressesJoinBaseAndPathAsTheyStand) {
  struct Case {
    std::string api_link;
    std::string login_path;
    std::string address;
  };
  // The two parts are joined with nothing added or removed: a missing slash stays missing, a
  // double one stays double, and an empty base leaves the path alone.
  const Case cases[] = {
      {"http://h/api", "login", "http://h/apilogin"},
      {"http://h/api/", "login", "http://h/api/login"},
      {"http://h/api/", "/login", "http://h/api//login"},
      {"", "login", "login"},
  };
  // Needs neither server nor client, since Address only puts text together and sends nothing.
  for (const auto& c : cases) {
    engine::Log log;
    engine::Scene scene(log, [](std::string_view) { return engine::Texture{}; });
    auto settings = std::make_shared<platform::Settings>();
    settings->set("APILink", c.api_link);
    settings->set("LoginLink", c.login_path);
    scene.services().put<platform::Settings>(settings);
    auto node = engine::Node::make("Web");
    auto& web = static_cast<Web&>(node->add_controller(std::make_unique<Web>()));
    scene.root().add(node);
    EXPECT_EQ(web.Address(protocol::Endpoint::Login), c.address) << c.api_link << " + " << c.login_path;
    EXPECT_EQ(web.Address(protocol::Endpoint::DailyTimer), c.api_link + "daily_timer");
  }
}

}  // namespace
}  // namespace bv
