// The report card as a player meets it: the flag on the question's frame once the question is
// answered, the card that holds the play's timing while it is open (Cancel and the back key
// leave play exactly where it was), and a reason that thanks the player at once and sends one
// report, kept in the outbox until the service answers.
#include <gtest/gtest.h>

#include <regex>

#include "play/report_card.h"
#include "shell/show_toast.h"
#include "play_scene.h"

namespace bv::test {
namespace {

constexpr const char* kCard = "UI/playArea/reportCard";
constexpr const char* kThanks = "Thank you: the question was reported.";
constexpr const char* kTaken = R"({"success":1,"message":"thank you: the question was reported","repeat":false})";

// `count` questions numbered from 1001.
std::vector<protocol::QuestionEntity> numbered(const ListService& service, int count) {
  auto set = questions(service, count);
  for (std::size_t i = 0; i < set.size(); ++i) set[i].que_id = 1001 + static_cast<std::int32_t>(i);
  return set;
}

engine::Node& flag(PlayScene& f) { return f.node(f.mode_path() + "/stage/frame/report_flag"); }
bool card_open(PlayScene& f) { return f.node(kCard).active(); }

// The first wrong answer shown, pressed.
void press_wrong(PlayScene& f) {
  for (int pos = 1; pos <= 4; ++pos)
    if (f.answer(pos).active() && f.text_at(pos) != f.mode().correctAnswer) return f.press(pos);
}

// Taps the flag and waits for the card's panel to grow in.
void open_card(PlayScene& f) {
  f.tap(flag(f));
  ASSERT_TRUE(card_open(f));
  f.wait(0.6);
}

void choose(PlayScene& f, int reason) { f.tap(f.node(std::string(kCard) + "/panel/report_reason_" + std::to_string(reason))); }

// The toasts shown while it lives.
struct Toasts {
  explicit Toasts(PlayScene& f) : hook(ShowToast::Toast(f.scene).attach([this](const std::string& t) { shown.push_back(t); })) {}
  std::vector<std::string> shown;
  engine::Connection hook;
};

// The value of `key` in a form.
std::string form_value(const std::string& form, const std::string& key) {
  std::smatch m;
  return std::regex_search(form, m, std::regex("(?:^|&)" + key + "=([^&]*)")) ? m[1].str() : "(none)";
}

std::vector<Received> reports(const ListService& service) {
  std::vector<Received> out;
  for (const auto& r : service.received())
    if (r.path == "report_question") out.push_back(r);
  return out;
}

TEST(ReportCard, TheFlagShowsOnlyOnceTheQuestionShownIsAnsweredOrHelpedAndNeverWithoutAQuestionId) {
  enum class Act { right, wrong, bomb, pass };
  const std::pair<Act, const char*> acts[] = {{Act::right, "right"}, {Act::wrong, "wrong"}, {Act::bomb, "bomb"}, {Act::pass, "pass"}};
  for (const Mode& m : kModes) {
    for (const auto& [act, act_name] : acts) {
      SCOPED_TRACE(std::string(m.name) + ", " + act_name);
      ListService service;
      PlayScene f(service);
      f.set_counter("BOMB", 3);
      f.set_counter("PASS", 3);
      auto set = numbered(service, 3);
      set[1].que_id = 0;  // an older service's question: nothing to report it by
      f.open(m.main_level, set);
      EXPECT_FALSE(flag(f).active()) << "not before an answer";
      f.mode().OnClick_Report();
      EXPECT_FALSE(card_open(f)) << "the card opens only after an answer";
      switch (act) {
        case Act::right: f.press_right(); break;
        case Act::wrong: press_wrong(f); break;
        case Act::bomb: f.press_bomb(); break;
        case Act::pass: f.press_pass(); break;
      }
      EXPECT_TRUE(flag(f).active());
      EXPECT_TRUE(flag(f).button->interactable);
      f.wait(1.6);
      if (act == Act::wrong || act == Act::bomb) {
        EXPECT_EQ(f.mode().questionNo, 0);
        EXPECT_TRUE(flag(f).active()) << "the question is still shown, and answered";
        f.press_right();
        f.wait(1.6);
      }
      ASSERT_EQ(f.mode().questionNo, 1);
      EXPECT_FALSE(flag(f).active()) << "the next question is not answered yet";
      f.press_right();
      EXPECT_FALSE(flag(f).active()) << "a question without an id";
      f.wait(1.6);
      ASSERT_EQ(f.mode().questionNo, 2);
      EXPECT_FALSE(flag(f).active());
    }
  }
}

// Frames from an answer's press until `done`, with the card opened `open_after` frames after the
// press (none: never) and closed `close` (Cancel or the back key) after `open_for` more.
enum class Close { none, cancel, back };
struct Timed {
  int frames = 0;
  int open_frames = 0;
};
Timed time_answer(const Mode& m, bool right, Close close, const std::function<bool(PlayScene&)>& done) {
  ListService service;
  PlayScene f(service);
  const Toasts toasts(f);
  f.open(m.main_level, numbered(service, 2));
  int frames = 0;
  if (right)
    f.press_right();
  else
    press_wrong(f);
  ++frames;
  Timed t;
  if (close != Close::none) {
    f.frames(11);
    frames += 11;
    f.tap(flag(f));
    EXPECT_TRUE(card_open(f));
    f.wait(0.6);
    f.frames(200);  // far longer than any wait of the play
    if (close == Close::cancel)
      f.tap(f.node(std::string(kCard) + "/panel/report_cancel"));
    else
      f.back_key();
    EXPECT_FALSE(card_open(f));
    // Held in the frame of the flag's tap, released in the frame of the closing.
    t.open_frames = 1 + 36 + 200;
    frames += t.open_frames + 1;
  }
  while (!done(f) && frames < 2000) {
    f.frames(1);
    ++frames;
  }
  t.frames = frames;
  EXPECT_TRUE(reports(service).empty()) << "a cancelled card reports nothing";
  EXPECT_TRUE(toasts.shown.empty());
  return t;
}

TEST(ReportCard, CancelOrTheBackKeyLeavesPlayExactlyWhereItWasWhateverTheCardsTime) {
  const auto next_question = [](PlayScene& f) { return f.mode().questionNo == 1; };
  const auto wrong_gone = [](PlayScene& f) { return !f.hidden().empty(); };
  for (const Mode& m : kModes) {
    for (const bool right : {true, false}) {
      const auto& done = right ? std::function<bool(PlayScene&)>(next_question) : std::function<bool(PlayScene&)>(wrong_gone);
      const Timed plain = time_answer(m, right, Close::none, done);
      // Counted with the press's frame: the next question comes in the frame after 1.5 s, the
      // wrong answer goes in the frame after 1 s.
      EXPECT_EQ(plain.frames, right ? 91 : 61) << m.name << ": the play's own timing";
      for (const Close close : {Close::cancel, Close::back}) {
        const Timed carded = time_answer(m, right, close, done);
        EXPECT_EQ(carded.frames - carded.open_frames, plain.frames)
            << m.name << (right ? ", right" : ", wrong") << (close == Close::back ? ", back key" : ", cancel")
            << ": the card's time is added, nothing else";
      }
    }
  }
}

// The service's numbers, the card's order: report_reason_N reports reason N.
TEST(ReportCard, EachReasonThanksAtOnceAndSendsOneReportOfItsQuestionKeptUntilAnswered) {
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.name);
    ListService service;
    service.answer("report_question", {kTaken});
    PlayScene f(service);
    const Toasts toasts(f);
    f.open(m.main_level, numbered(service, 5));
    for (int reason = 1; reason <= 5; ++reason) {
      press_wrong(f);
      f.wait(0.6);
      open_card(f);
      choose(f, reason);
      EXPECT_FALSE(card_open(f));
      EXPECT_EQ(toasts.shown.size(), static_cast<std::size_t>(reason)) << "thanked at once";
      EXPECT_EQ(toasts.shown.back(), kThanks);
      EXPECT_TRUE(flag(f).active()) << "it shows the question was reported";
      EXPECT_FALSE(flag(f).button->interactable);
      f.mode().OnClick_Report();
      EXPECT_FALSE(card_open(f)) << "a reported question is not reported again in this play";
      ASSERT_TRUE(f.run_until([&] { return static_cast<int>(reports(service).size()) == reason; }));
      f.wait(0.5);  // what was left of the wrong answer's wait when the card opened
      f.press_right();
      f.wait(1.6);
    }
    ASSERT_TRUE(f.run_until([&] { return !PPManager::Store(f.scene)->has_key("Outbox"); })) << "settled by the answers";
    const auto sent = reports(service);
    ASSERT_EQ(sent.size(), 5u);
    for (int reason = 1; reason <= 5; ++reason) {
      const std::string& form = sent[static_cast<std::size_t>(reason) - 1].form;
      const std::string que = std::to_string(1000 + reason);
      EXPECT_EQ(form_value(form, "que_id"), que) << form;
      EXPECT_EQ(form_value(form, "reason"), std::to_string(reason)) << form;
      EXPECT_TRUE(std::regex_match(form_value(form, "report_id"), std::regex("rq-" + que + "-[0-9a-f]{16}"))) << form;
      EXPECT_NE(form_value(form, "user_id"), "(none)") << form;
    }
    EXPECT_EQ(toasts.shown, std::vector<std::string>(5, kThanks)) << "one toast a report, none for its answer";
  }
}

// No connection: the report stays in the outbox and goes, with the same id, once the service
// answers. A repeat or a refusal ends it as well, with a line in the log and no second toast.
TEST(ReportCard, AReportIsSentAgainUntilAnAnswerComesAndARepeatOrARefusalEndsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    const char* logged;
  };
  const Case cases[] = {
      {"no connection, then taken", {"", "", kTaken}, " taken"},
      {"a repeat", {R"({"success":1,"message":"thank you: the question was reported","repeat":true})"}, " taken (answered before)"},
      {"refused", {R"({"success":0,"message":"no such question"})"}, " refused (no such question)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListService service;
    service.answer("report_question", c.answers);
    PlayScene f(service);
    const Toasts toasts(f);
    f.open(PlayScene::kTextLevel, numbered(service, 2));
    f.press_right();
    f.wait(0.2);
    open_card(f);
    choose(f, 2);
    engine::Prefs& store = *PPManager::Store(f.scene);
    ASSERT_TRUE(store.has_key("Outbox")) << "kept before it is sent";
    EXPECT_NE(store.find_string("Outbox")->find(R"("kind":"question_report")"), std::string::npos) << *store.find_string("Outbox");
    ASSERT_TRUE(f.run_until([&] { return !store.has_key("Outbox"); }));
    const auto sent = reports(service);
    ASSERT_EQ(sent.size(), c.answers.size());
    for (const auto& r : sent) EXPECT_EQ(r.form, sent.front().form) << "every copy is the same report";
    const std::string id = form_value(sent.front().form, "report_id");
    EXPECT_EQ(f.lines_among({"Ledger : report " + id + " of question 1001" + c.logged}).size(), 1u);
    EXPECT_EQ(toasts.shown, std::vector<std::string>{kThanks});
    f.frames(10);
    EXPECT_EQ(reports(service).size(), c.answers.size()) << "nothing more once answered";
  }
}

// A question met again in a later play can be reported again: the service counts the player's
// repeat once.
TEST(ReportCard, ANewPlayOfTheSetOffersTheFlagAgain) {
  ListService service;
  service.answer("report_question", {kTaken});
  PlayScene f(service);
  const auto set = numbered(service, 2);
  for (int play = 1; play <= 2; ++play) {
    f.open(PlayScene::kPictureLevel, set);
    f.press_right();
    ASSERT_TRUE(flag(f).button->interactable) << "play " << play;
    f.wait(0.2);
    open_card(f);
    choose(f, 1);
    ASSERT_TRUE(f.run_until([&] { return static_cast<int>(reports(service).size()) == play; }));
    f.back_key();  // leaves the play screen
    ASSERT_TRUE(f.run_until([&] { return !f.node("UI/playArea").active(); }));
  }
  const auto sent = reports(service);
  EXPECT_NE(form_value(sent[0].form, "report_id"), form_value(sent[1].form, "report_id")) << "two reports, each its own id";
}

}  // namespace
}  // namespace bv::test
