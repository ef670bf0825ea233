// Scripts that pass: what they print, what they press, and how far the clock moves.
#include "frontend/headless/script_driver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/prefs.h"
#include "tiny_scene.h"

using bv::test::ScriptRun;

namespace {

// Each dump has to fill exactly one line. A blank line or other printed text makes parse throw, so
// call this only on output that holds nothing but dumps.
std::vector<nlohmann::json> json_lines(const std::string& text) {
  std::vector<nlohmann::json> docs;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) docs.push_back(nlohmann::json::parse(line));
  return docs;
}

}  // namespace

TEST(ScriptDriver, WalkThroughTheSceneWaitsTapsAndPrints) {
  ScriptRun r;
  const auto result = r.run(
      "# a walk through the tiny scene\n"
      "frames 1\n"
      "expect-text UI/title Play\n"
      "\n"
      "text UI/playbtn/label\n"
      "expect-hidden UI/later\n"
      "until UI/later shown\n"
      "expect-shown UI/later\n"
      "expect-text UI/later Welcome\n"
      "tap UI/playbtn\n"
      "key back\n"
      "log all done\r\n");
  ASSERT_TRUE(result.ok) << result.describe();
  // The last script line ends in "\r\n", yet the text is printed without the carriage return, so
  // scripts with Windows line ends work.
  EXPECT_EQ(r.out.str(), "Start\nall done\n");
  EXPECT_EQ(r.tiny.clicks, 1);
  EXPECT_EQ(r.tiny.backs, 1);
  // The 2 s wait resumes on frame 120; tap and key each run one frame.
  EXPECT_EQ(r.tiny.scene.clock().frame(), 122u);
}

TEST(ScriptDriver, UntilStopsOnTheFrameTheNodeIsShownAndRunsNoFrameWhenItAlreadyHolds) {
  ScriptRun r;
  // The node is shown after 2 s, which is 120 frames of 1/60 s. The trailing 5 does not change the
  // frame on which the wait stops.
  ASSERT_TRUE(r.run("until UI/later shown 5").ok);
  EXPECT_EQ(r.tiny.scene.clock().frame(), 120u);
  // The scene and its clock carry over from one run to the next on the same ScriptRun, so an
  // unchanged 120 means no frame was run. The scene has no node UI/gone: a missing node counts as
  // hidden.
  ASSERT_TRUE(r.run("until UI/later shown\nuntil UI/gone hidden").ok);
  EXPECT_EQ(r.tiny.scene.clock().frame(), 120u);
  r.tiny.later->hide();
  ASSERT_TRUE(r.run("until UI/later hidden").ok);
  EXPECT_EQ(r.tiny.scene.clock().frame(), 120u);
}

// What the game shows for a moment only is shown by hand, at once, for one frame's look.
TEST(ScriptDriver, ShowShowsAHiddenNodeAndRunsOneFrame) {
  ScriptRun r;
  ASSERT_TRUE(r.run("expect-hidden UI/later\nshow UI/later\nexpect-shown UI/later").ok);
  EXPECT_EQ(r.tiny.scene.clock().frame(), 1u);
}

TEST(ScriptDriver, UntilTextStopsOnTheFrameTheLabelReadsTheText) {
  ScriptRun r;
  // The title is passed as a parameter because parameters are copied into the coroutine's frame. A
  // capture would live in the lambda object, which is gone at the end of this statement, long
  // before the routine resumes.
  r.tiny.ui->start([](std::shared_ptr<bv::engine::Node> title) -> bv::engine::Routine {
    co_await bv::engine::seconds(1.0);
    title->text->text = "Go on";
  }(r.tiny.title));
  ASSERT_TRUE(r.run("until-text UI/title Go on").ok);
  EXPECT_EQ(r.tiny.scene.clock().frame(), 60u);
  ASSERT_TRUE(r.run("until-text UI/title Go on").ok);
  EXPECT_EQ(r.tiny.scene.clock().frame(), 60u) << "no frame when it already reads so";
}

TEST(ScriptDriver, AdvanceRunsTheFixedStepsThatMakeUpTheTime) {
  struct Case {
    const char* script;
    std::uint64_t frames;
  };
  // A time is made up of whole steps of 1/60 s: 0.5 s gives 30 frames, and 0.01 s, less than one
  // step, still gives 1. Exact multiples must not gain an extra frame through floating-point
  // error.
  const Case cases[] = {{"advance 2.0", 120}, {"advance 2", 120}, {"advance 0.5", 30}, {"advance 0.01", 1}, {"advance 0", 0}, {"frames 7", 7}};
  for (const auto& c : cases) {
    ScriptRun r;
    ASSERT_TRUE(r.run(c.script).ok) << c.script;
    EXPECT_EQ(r.tiny.scene.clock().frame(), c.frames) << c.script;
  }
}

TEST(ScriptDriver, DumpPrintsTheSubtreeAsJson) {
  ScriptRun r;
  // Scaling 200 x 100 about the centre (360, 640) gives 100 x 80, with its corner at 360 - 50 =
  // 310 and 640 - 40 = 600. 0.8f widened to double is not 0.8, so the comparison below also needs
  // the dump to write the short decimal form.
  r.tiny.button->scale = {0.5f, 0.8f, 1};
  ASSERT_TRUE(r.run("dump UI/playbtn\ndump").ok);
  const auto docs = json_lines(r.out.str());
  ASSERT_EQ(docs.size(), 2u);

  const auto& button = docs[0];
  EXPECT_EQ(button["name"], "playbtn");
  EXPECT_EQ(button["shown"], true);
  EXPECT_EQ(button["visible"], true);
  EXPECT_EQ(button["interactable"], true);
  EXPECT_FALSE(button.contains("text"));
  EXPECT_EQ(button["scale"], (nlohmann::json{{"x", 0.5}, {"y", 0.8}, {"z", 1.0}}));
  // 200 x 100 at the centre of 720 x 1280, scaled about its centre.
  EXPECT_EQ(button["rect"], (nlohmann::json{{"x", 310.0}, {"y", 600.0}, {"w", 100.0}, {"h", 80.0}}));
  ASSERT_EQ(button["children"].size(), 1u);
  EXPECT_EQ(button["children"][0]["text"], "Start");
  EXPECT_FALSE(button["children"][0].contains("interactable"));

  const auto& root = docs[1];
  EXPECT_EQ(root["name"], "root");
  const auto& ui = root["children"].at(0);
  ASSERT_EQ(ui["children"].size(), 3u);
  const auto& later = ui["children"][2];
  EXPECT_EQ(later["name"], "later");
  EXPECT_EQ(later["shown"], false);
  EXPECT_EQ(later["visible"], false);

  // Hiding the parent separates the two flags: "shown" is the node's own, while "visible" also
  // depends on its ancestors.
  r.tiny.ui->hide();
  r.tiny.title->text->text = "caf\xe9";  // not UTF-8
  // Output piles up over the runs, so the earlier dumps are cleared to leave the new one first.
  r.out.str("");
  ASSERT_TRUE(r.run("dump UI/title").ok);
  const auto title = json_lines(r.out.str()).at(0);
  EXPECT_EQ(title["shown"], true);  // its own flag is still on
  EXPECT_EQ(title["visible"], false);
  EXPECT_EQ(title["text"], "caf\xEF\xBF\xBD");  // the stray byte becomes U+FFFD
}

TEST(ScriptDriver, ScrollMovesAListWithinItsLimitsAndTapsReachWhatItShows) {
  ScriptRun r;
  r.tiny.add_list();
  const auto result = r.run(
      "scroll UI/list 290\n"
      "dump UI/list\n"
      "tap UI/list/content/row3\n"
      "tap UI/list/content/row2\n"  // its centre is cut off: tapped where it shows
      "scroll UI/list 2000\n"
      "dump UI/list\n"
      "scroll UI/list -1e6\n"
      "dump UI/list\n");
  ASSERT_TRUE(result.ok) << result.describe();
  const auto docs = json_lines(r.out.str());
  ASSERT_EQ(docs.size(), 3u);
  // 2000 lies past the end and stops at the maximum of 790; -1e6 stops at 0. Neither is an error,
  // so a script can use a large number to reach an end.
  const double offsets[] = {290, 790, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(docs[i]["scroll"], (nlohmann::json{{"offset", offsets[i]}, {"max", 790.0}})) << i;
  }
  EXPECT_FALSE(docs[0]["children"][0].contains("scroll")) << "only viewports";
  EXPECT_EQ(r.tiny.row_clicks, (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
  // Three scrolls and two taps make five frames; the three dumps add none.
  EXPECT_EQ(r.tiny.scene.clock().frame(), 5u) << "scroll and tap run one frame each";
}

TEST(ScriptDriver, TapTextTapsTheFirstShownButtonBelowThePathThatCarriesTheText) {
  struct Case {
    const char* script;
    std::function<void(bv::test::TinyScene&)> setup;
    std::vector<int> answer_clicks;
    int play_clicks;
  };
  const auto none = [](bv::test::TinyScene&) {};
  const Case cases[] = {
      {"tap-text UI/answers Dog", none, {1, 0, 0, 0}, 0},              // the button's own text
      {"tap-text UI Start", none, {0, 0, 0, 0}, 1},                    // a label inside the button
      {"tap-text UI/answers Snowy Owl  ", none, {0, 0, 0, 1}, 0},       // deeper down; blanks inside count, at the end not
      {"tap-text UI/answers Cat", none, {0, 1, 0, 0}, 0},               // the first of two
      {"tap-text UI/answers Cat", [](auto& t) { t.ui->find("answers/a1")->hide(); }, {0, 0, 1, 0}, 0},  // a hidden one is passed over
      {"tap-text UI/answers Cat", [](auto& t) { t.ui->find("answers/a1/label")->hide(); }, {0, 1, 0, 0}, 0},  // any descendant, shown or not
      {"tap-text UI/answers/a2 Cat", none, {0, 0, 1, 0}, 0},            // the path itself counts
  };
  // A new scene for each case keeps the click counts and hidden nodes of one from reaching the
  // next.
  for (const auto& c : cases) {
    ScriptRun r;
    r.tiny.add_answers();
    // Setup comes after add_answers() because it looks up nodes that call creates and uses them
    // without a null check.
    c.setup(r.tiny);
    const auto result = r.run(c.script);
    ASSERT_TRUE(result.ok) << c.script << ": " << result.describe();
    // Comparing all the counters, not just the expected one, also catches a tap that lands on a
    // second button.
    EXPECT_EQ(r.tiny.answer_clicks, c.answer_clicks) << c.script;
    EXPECT_EQ(r.tiny.clicks, c.play_clicks) << c.script;
    EXPECT_EQ(r.tiny.scene.clock().frame(), 1u) << c.script;
  }
}

TEST(ScriptDriver, SetPrefStoresWholeNumbersAsIntegersAndTheRestAsStrings) {
  struct Case {
    const char* value;
    std::optional<std::int32_t> number;  // none: stored as a string, as written
  };
  // An optional minus and digits within 32 bits make an integer, so 2147483647 is a number and
  // 2147483648, one more, stays a string. "007" is stored as 7 and therefore prints as "7", not as
  // written.
  const Case cases[] = {
      {"0", 0}, {"-12", -12}, {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", {}}, {"+5", {}}, {"1.5", {}}, {"-", {}}, {"12ab", {}}, {"Bob the cat", {}}, {"{\"success\":1}", {}},
  };
  bv::engine::Log log;
  log.set_stderr_level(bv::engine::LogLevel::error);
  bv::engine::Prefs prefs(":memory:", log);
  // The key starts as a string, and the store is shared by all cases. The first number has to
  // replace a string and the first string after the numbers has to replace an integer, so a value
  // of the old type left behind would show.
  prefs.set_string("LIFE", "was a string");
  for (const auto& c : cases) {
    ScriptRun r(&prefs);
    const auto result = r.run(std::string("set-pref LIFE ") + c.value + "\npref LIFE");
    ASSERT_TRUE(result.ok) << c.value << ": " << result.describe();
    EXPECT_EQ(r.out.str(), (c.number ? std::to_string(*c.number) : c.value) + "\n") << c.value;
    EXPECT_EQ(prefs.find_string("LIFE").has_value(), !c.number) << c.value;
    if (c.number) {
      // The default of 99 is none of the values in the table, so a missing integer cannot pass for
      // a stored one.
      EXPECT_EQ(prefs.get_int("LIFE", 99), *c.number) << c.value;
    }
  }
}

TEST(ScriptDriver, PrefPrintsStoredValuesAsTheyAreStored) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("bv_headless_prefs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  {
    // The Prefs live in this inner scope so that the database is closed before its folder is
    // removed below.
    bv::engine::Log log;
    bv::engine::Prefs prefs((dir / "prefs.db").string(), log);
    prefs.set_int("COIN", 250);
    prefs.set_string("MainLevelData", "{\"success\":1}");
    prefs.set_string("Empty", "");
    ScriptRun r(&prefs);
    // The last line is meant to fail, which tests the message and its line number, 8. What the
    // earlier lines printed is kept.
    const auto result = r.run(
        "pref COIN\npref MainLevelData\npref Empty\npref LIFE\n"
        "expect-pref COIN 250\nexpect-pref LIFE absent\nexpect-pref MainLevelData {\"success\":1}\n"
        "expect-pref COIN 10\n");
    // An empty string prints as a blank line, and a key that was not stored prints "absent", so
    // the two can be told apart.
    EXPECT_EQ(r.out.str(), "250\n{\"success\":1}\n\nabsent\n");
    EXPECT_EQ(result.describe(), "script:8: expect-pref COIN: expected \"10\" but was \"250\"");
  }
  std::filesystem::remove_all(dir);
}

TEST(ScriptDriver, ShotHandsTheFileToTheRendererAndReportsItsError) {
  std::vector<std::string> files;
  std::string error;
  // The renderer's returned text is the error, and empty means success. `error` is captured by
  // reference, so setting it between the runs makes only the second shot fail.
  ScriptRun r(nullptr, [&](const std::string& file) {
    files.push_back(file);
    return error;
  });
  ASSERT_TRUE(r.run("shot /tmp/first.png").ok);
  error = "cannot write the file";
  const auto failed = r.run("frames 1\nshot /nowhere/second.png");
  EXPECT_EQ(files, (std::vector<std::string>{"/tmp/first.png", "/nowhere/second.png"}));
  // The name given to describe() takes the place of the default "script", and line numbers start
  // again at 1 with each run.
  EXPECT_EQ(failed.describe("walk.script"), "walk.script:2: shot /nowhere/second.png: cannot write the file");
}

TEST(ScriptDriver, AddedCommandsRunAndTheirExceptionsFailTheirLine) {
  ScriptRun r;
  int greeted = 0;
  // A command reports failure through the string it returns, so the empty one here means success.
  // rest() hands over the remainder of the line as written, with its quotes.
  r.driver.add("greet", [&](bv::frontend::headless::ScriptDriver& d, bv::frontend::headless::ScriptArgs& args) {
    ++greeted;
    d.print("hello " + args.rest());
    return std::string{};
  });
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void.
  r.driver.add("boom", [](bv::frontend::headless::ScriptDriver&, bv::frontend::headless::ScriptArgs&) -> std::string { throw std::runtime_error("bad state"); });
  const auto result = r.run("greet \"quoted\" world\nboom\ngreet again");
  // The count stays at 1 because a script stops at its first failing line: the second greet comes
  // after boom and is not run.
  EXPECT_EQ(greeted, 1);
  EXPECT_EQ(r.out.str(), "hello \"quoted\" world\n");
  EXPECT_EQ(result.describe(), "script:2: boom failed: bad state");
}

TEST(ScriptDriver, QuotedPathsReachNamesWithBlanks) {
  ScriptRun r;
  bv::test::TinyScene::label(*r.tiny.ui, "main level", "Animals", {0, 200});
  // The quotes keep the blank inside the path. Without them the path would end at "UI/main" and
  // the remainder would be taken as the expected text.
  ASSERT_TRUE(r.run("expect-text \"UI/main level\" Animals\ntext \"UI/main level\"").ok);
  EXPECT_EQ(r.out.str(), "Animals\n");
}
