// Players report questions and their first answers measure them; operators act with
// brainvale-admin. On each store: three accounts' reports withhold a question from the next
// player's set until an operator restores it, and real completions count first answers once.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "server/admin_run.h"
#include "server/pg_test_database.h"
#include "server/service_harness.h"

namespace bv::test {
namespace {

using protocol::Endpoint;
using Form = std::vector<std::pair<std::string, std::string>>;

// Collects the ids in the order of the set, so comparing vectors checks the play order as well as
// which questions are there. A set with an empty questionDetail gives an empty vector.
std::vector<std::int32_t> question_ids(const Answer& set) {
  std::vector<std::int32_t> out;
  for (const auto& q : set.body.at("questionDetail")) out.push_back(q.at("que_id").get<std::int32_t>());
  return out;
}

// Runs each test once per store kind. The service and the admin program work on the same store and
// content pack, so an operator's command changes what the running service hands out, once the
// service looks at the store again.
class QuestionReports : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      pg_.emplace();
      BV_REQUIRE_POSTGRES(*pg_);
      // Both the settings file written below and start() read this url, so it has to be set before
      // them. With Sqlite it keeps its default.
      harness_.settings.store_url = pg_->url();
    }
    // The admin program opens the store these settings name, as the service does.
    std::ofstream(settings_file_) << nlohmann::json{{"store.url", harness_.settings.store_url}}.dump();
    harness_.start();
  }

  // Returns the answer unchecked, because tests send reports through it that must be refused. The
  // report_id is the sender's key for one report: the same key for the same question is a repeat,
  // while the same key for another question is refused.
  Answer report(Player& p, std::int32_t que_id, int reason, const std::string& report_id) {
    return p.post(Endpoint::ReportQuestion, {{"user_id", std::to_string(p.user_id)},
                                             {"que_id", std::to_string(que_id)},
                                             {"reason", std::to_string(reason)},
                                             {"report_id", report_id}});
  }

  // Puts the command first and then names the settings, data folder and pack explicitly, so the
  // program opens the store of this test's service. The paths are quoted because they become part
  // of a command line.
  AdminRun run_admin(const std::string& args) {
    return admin(args + " --settings " + quoted(settings_file_.string()) + " --data-dir " +
                 quoted(dir_.path().string()) + " --content-dir " + quoted(fixture("pack").string()));
  }

  // Plays sub level 101 through and completes it with these answers; the completion's answer.
  Answer play_101(Player& p, const std::string& answers) {
    // The play id ties the completion to this one question set. The clock has to move between the
    // two requests, or the play would be too short to be paid.
    const std::int64_t play = p.start_play(1, 101);
    harness_.clock->advance(play_seconds);
    // The form is written out here because Player::complete_play sends no answers field. That
    // field is a comma-separated list of question id, colon and result, such as 1001:r for a right
    // answer.
    return p.post(Endpoint::LevelComplete, {{"user_id", std::to_string(p.user_id)},
                                            {"sub_level_id", "101"},
                                            {"main_level_id", "1"},
                                            {"earn_coin", "100"},
                                            {"earn_type", "coin"},
                                            {"play_id", std::to_string(play)},
                                            {"answers", answers}});
  }

  // The folder is declared first because the settings path and the harness are initialised from
  // it. On the way out the service is destroyed before the database and the folder it uses.
  TempDir dir_;
  std::filesystem::path settings_file_ = dir_.path() / "admin-settings.json";
  std::optional<PgTestDatabase> pg_;
  ServiceHarness harness_{dir_.path(), 8};
};

TEST_P(QuestionReports, ThreeAccountsWithholdAQuestionUntilAnOperatorRestoresIt) {
  Player fourth(*harness_.service);
  fourth.login("dev-fourth");
  // The starting point: both questions are served before anyone reports, so a later gap comes from
  // the reports.
  ASSERT_EQ(question_ids(fourth.questions(1, 101)), (std::vector<std::int32_t>{1001, 1002}));

  std::vector<std::unique_ptr<Player>> reporters;
  // Three accounts are just enough to reach the bar these settings start with; the racing test
  // sets its own bar.
  for (int i = 0; i < 3; ++i) {
    reporters.push_back(std::make_unique<Player>(*harness_.service));
    reporters.back()->login("dev-reporter-" + std::to_string(i));
  }
  Player& first = *reporters[0];
  const Answer taken = report(first, 1001, 1, "rep-a");
  ASSERT_EQ(taken.body.at("success"), 1) << taken.body.dump();
  EXPECT_FALSE(taken.body.at("repeat").get<bool>());
  // The same report sent again, and another report of the question by the same account, count
  // once: the set keeps the question after them.
  const Answer copy = report(first, 1001, 1, "rep-a");
  EXPECT_TRUE(copy.body.at("repeat").get<bool>()) << copy.body.dump();
  // A new key does not make a new report: what counts is the account and the question, so rep-b is
  // a repeat although its key was never used before.
  const Answer other = report(first, 1001, 2, "rep-b");
  EXPECT_TRUE(other.body.at("repeat").get<bool>());
  EXPECT_EQ(other.body.at("reason"), 1) << "the reason on record is the first report's";
  ASSERT_EQ(report(*reporters[1], 1001, 2, "rep-c").body.at("success"), 1);
  // Four reports have been sent by now, but they come from two accounts, one short of the bar.
  EXPECT_EQ(question_ids(fourth.questions(1, 101)), (std::vector<std::int32_t>{1001, 1002})) << "two accounts only";

  ASSERT_EQ(report(*reporters[2], 1001, 3, "rep-d").body.at("success"), 1);

  // The clock has not moved since the third account's report, so a report that reaches the bar
  // shows in the very next set. An operator's change, further down, needs the clock to pass
  // quarantine_check_s first. This answer is kept because its play_id is completed below.
  const Answer withheld = fourth.questions(1, 101);
  EXPECT_EQ(question_ids(withheld), (std::vector<std::int32_t>{1002}));
  const Answer list = fourth.sub_levels(1);
  // Entry 0 is sub level 101. Its count drops from 2 to 1, so the list agrees with the set a
  // player really gets.
  EXPECT_EQ(list.body.at("level").at(0).at("que_count"), 1) << list.body.dump();
  harness_.clock->advance(play_seconds);
  const Answer done = fourth.complete_play(1, 101, withheld.body.at("play_id").get<std::int64_t>());
  EXPECT_EQ(done.body.at("Success"), 1) << "a shorter set completes: " << done.body.dump();

  const AdminRun listed = run_admin("reports --json");
  ASSERT_EQ(listed.status, 0) << listed.output;
  const auto reports = nlohmann::json::parse(listed.out);
  ASSERT_EQ(reports.size(), 1U) << listed.output;
  EXPECT_EQ(reports[0].at("que_id"), 1001);
  EXPECT_EQ(reports[0].at("status"), "quarantined");
  // Five reports were sent and three count, one for each account, with 1, 2 and 3 as the reasons
  // on record. The first account's later reason 2 adds nothing, so no reason is counted twice.
  EXPECT_EQ(reports[0].at("reports"), 3);
  EXPECT_EQ(reports[0].at("reasons").at("Wrong answer"), 1);
  EXPECT_EQ(reports[0].at("reasons").at("Wrong picture"), 1);
  const AdminRun table = run_admin("reports");
  // The text table pads its columns, so the searched text holds the exact spaces between id,
  // status and count.
  EXPECT_NE(table.out.find("1001      quarantined  3  "), std::string::npos) << table.output;

  const AdminRun restored = run_admin("restore 1001");
  ASSERT_EQ(restored.status, 0) << restored.output;
  EXPECT_EQ(restored.out, "Restored : question 1001 (served)\n");
  // The service looks again at what is withheld once what it holds is this old.
  harness_.clock->advance(harness_.settings.quarantine_check_s);
  EXPECT_EQ(question_ids(fourth.questions(1, 101)), (std::vector<std::int32_t>{1001, 1002}));
  EXPECT_EQ(run_admin("reports --json").out, "[]\n") << "the restore closed the reports";

  // After a restore, reports count afresh; a retirement withholds it whatever the reports.
  EXPECT_FALSE(report(first, 1001, 1, "rep-e").body.at("repeat").get<bool>());
  // Nobody has reported 1002 in this test, so only the retirement can take it out of the set. 1001
  // stays in, since the single report made after the restore is below the bar.
  ASSERT_EQ(run_admin("retire 1002").status, 0);
  harness_.clock->advance(harness_.settings.quarantine_check_s);
  EXPECT_EQ(question_ids(fourth.questions(1, 101)), (std::vector<std::int32_t>{1001}));
}

// Reports of one question by many accounts at once: none is lost, so the last of them (and only
// it) reaches the bar.
TEST_P(QuestionReports, RacingReportsOfManyAccountsAreAllCounted) {
  constexpr int accounts = 12;
  // The bar equals the number of reporters, so one lost report would leave 1002 in the set. The
  // value is changed before restart(), which starts a service with the new settings.
  harness_.settings.quarantine_reports = accounts;
  harness_.restart();
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < accounts; ++i) {
    // Accounts are made and logged in before the race, so only the reports compete with each
    // other.
    players.push_back(std::make_unique<Player>(*harness_.service));
    players.back()->login("dev-racer-" + std::to_string(i));
  }
  // Atomic because the racing threads all add to it.
  std::atomic<int> taken = 0;
  race(accounts, [&](int i) {
    // Each thread has its own player, so no connection is shared. The reason 1 + i % 5 stays
    // within 1 to 5: i = 4 gives 5 and i = 5 starts again at 1.
    if (report(*players[static_cast<std::size_t>(i)], 1002, 1 + i % 5, "race-" + std::to_string(i)).body.at("success") == 1) ++taken;
  });
  EXPECT_EQ(taken.load(), accounts);
  EXPECT_EQ(question_ids(players[0]->questions(1, 101)), (std::vector<std::int32_t>{1001})) << "the twelfth report withholds it";
  const auto shown = nlohmann::json::parse(run_admin("question 1002 --json").out);
  EXPECT_EQ(shown.at("reports"), accounts);
  EXPECT_EQ(shown.at("status"), "quarantined");
}

TEST_P(QuestionReports, BadReportsAreRefusedAndCountNothing) {
  Player p(*harness_.service);
  p.login("dev-bad-reports");
  // Ties the key to question 1001, so the first case below can try it on 1002.
  EXPECT_EQ(report(p, 1001, 1, "same-key").body.at("success"), 1);
  struct Case {
    std::string what;
    Answer answer;
    int status;
  };
  // The reports are sent while this array is being filled, in the order listed, and the loop only
  // looks at the answers. A well-formed report that cannot be taken gets 200, a field outside its
  // allowed form gets 400, and both carry success 0.
  const Case cases[] = {
      {"a key used for another question", report(p, 1002, 1, "same-key"), 200},
      {"a question the pack lacks", report(p, 424242, 1, "k-2"), 200},
      {"a reason beyond the five", report(p, 1002, 6, "k-3"), 400},
      {"a reason of 0", report(p, 1002, 0, "k-4"), 400},
      {"a key with a space", report(p, 1002, 1, "two words"), 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer.status, c.status) << c.what;
    EXPECT_EQ(c.answer.body.at("success"), 0) << c.what << ": " << c.answer.body.dump();
  }
  const AdminRun listed = run_admin("question 1002 --json");
  ASSERT_EQ(listed.status, 0) << listed.output;
  // Four of the refused reports named 1002, so a count of 0 shows that none of them was recorded.
  EXPECT_EQ(nlohmann::json::parse(listed.out).at("reports"), 0);
}

TEST_P(QuestionReports, FirstAnswersOfPaidCompletionsCountOnceEach) {
  // 30 players answer 1001 right and 1002 wrong (with a bomb on it for the first ten).
  for (int i = 0; i < 30; ++i) {
    Player p(*harness_.service);
    p.login("dev-answers-" + std::to_string(i));
    // The longer list has four entries, and two of them must not count: the second one for 1001,
    // where the earlier r stands, and 2001, which is not in sub level 101. That leaves the 2
    // counted answers expected below.
    const std::string answers = i < 10 ? "1001:r,1002:wb,1001:w,2001:r" : "1001:r,1002:w";
    const Answer done = play_101(p, answers);
    ASSERT_EQ(done.body.at("Success"), 1) << done.body.dump();
    EXPECT_EQ(done.body.at("answers_counted"), 2) << "a question twice, or of another level, counts once or not at all";
    // The resend carries the play_id of the first answer, which marks it as the same play. If it
    // were counted again, the totals checked below would be 31 instead of 30.
    if (i == 0) {
      // The same completion again, answers and all: paid and counted before.
      const Answer again = p.post(Endpoint::LevelComplete, {{"user_id", std::to_string(p.user_id)},
                                                            {"sub_level_id", "101"},
                                                            {"main_level_id", "1"},
                                                            {"earn_coin", "100"},
                                                            {"earn_type", "coin"},
                                                            {"play_id", std::to_string(done.body.at("play_id").get<std::int64_t>())},
                                                            {"answers", answers}});
      EXPECT_TRUE(again.body.at("repeat").get<bool>());
      EXPECT_EQ(again.body.at("answers_counted"), 0);
    }
  }
  // A completion without answers, as an older game sends it, counts none.
  Player old(*harness_.service);
  old.login("dev-old-game");
  const std::int64_t play = old.start_play(1, 101);
  harness_.clock->advance(play_seconds);
  EXPECT_EQ(old.complete_play(1, 101, play).body.at("answers_counted"), 0);

  const auto easy = nlohmann::json::parse(run_admin("question 1001 --json").out).at("difficulty");
  EXPECT_EQ(easy.at("answers"), 30);
  EXPECT_EQ(easy.at("first_right"), 30);
  EXPECT_EQ(easy.at("flag"), "too easy");
  const auto hard = nlohmann::json::parse(run_admin("question 1002 --json").out).at("difficulty");
  EXPECT_EQ(hard.at("answers"), 30);
  EXPECT_EQ(hard.at("first_right"), 0);
  // Only the first ten players sent wb, the wrong answer with a bomb.
  EXPECT_EQ(hard.at("bombs"), 10);
  EXPECT_EQ(hard.at("flag"), "too hard");
  // For 0 right out of 30, (right + 1) / (answers + 2) gives 1/32, which is 0.03125. The tolerance
  // allows for rounding on the way through JSON.
  EXPECT_NEAR(hard.at("rating").get<double>(), 1.0 / 32.0, 1e-9);

  const auto flagged = nlohmann::json::parse(run_admin("flagged --json").out);
  // Both questions are flagged, 1001 as too easy and 1002 as too hard.
  ASSERT_EQ(flagged.size(), 2U);
  const auto hardest = nlohmann::json::parse(run_admin("hardest --json").out);
  ASSERT_EQ(hardest.size(), 2U) << "only questions with answers are ranked";
  EXPECT_EQ(hardest[0].at("que_id"), 1002);
  const AdminRun easiest = run_admin("easiest");
  ASSERT_EQ(easiest.status, 0);
  // Cuts the output at its first newline and wants MAIN at position 0, so the table has to open
  // with its heading line.
  EXPECT_EQ(easiest.out.substr(0, easiest.out.find('\n')).find("MAIN"), 0U) << easiest.out;
  // The smaller offset is the higher row, so 1001 stands above 1002, the reverse of the hardest
  // list.
  EXPECT_LT(easiest.out.find("1001"), easiest.out.find("1002")) << easiest.out;
}

TEST_P(QuestionReports, TheAdminToolSaysWhatWentWrongWithItsExitStatus) {
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  // Exit status 1 means a well-formed command that could not be carried out, such as an id the
  // pack lacks. Status 2 means the command line itself is wrong: a bad number, a missing id, an
  // unknown flag or an unknown command.
  const Case cases[] = {
      {"question 99999", 1, "no question 99999"},
      {"restore 99999", 1, "no question 99999"},
      {"question abc", 2, "positive number"},
      {"restore", 2, "one question id"},
      {"reports --bogus x", 2, "unknown flag --bogus"},
      {"frobnicate", 2, "unknown command frobnicate"},
  };
  for (const Case& c : cases) {
    const AdminRun run = run_admin(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
  const TempDir empty;
  // Calls admin directly, because run_admin would add this test's settings and data folder. The
  // folder given here is empty, so there is no store to find.
  const AdminRun nowhere = admin("reports --data-dir " + quoted(empty.path().string()) + " --content-dir " +
                                 quoted(fixture("pack").string()));
  EXPECT_EQ(nowhere.status, 1) << nowhere.output;
  EXPECT_NE(nowhere.output.find("no store at"), std::string::npos) << nowhere.output;
  EXPECT_FALSE(std::filesystem::exists(empty.path() / "service.sqlite3")) << "a wrong folder does not become a store";
  const AdminRun help = admin("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("hardest | easiest"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, QuestionReports, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), store_kind_name);

}  // namespace
}  // namespace bv::test
