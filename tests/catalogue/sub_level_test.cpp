// The sub level list: tiles from the held answer on every showing, the locks as the service
// says, and Play fetching the question set.
#include <gtest/gtest.h>

#include "catalogue/list_scene.h"
#include "catalogue/sub_level.h"
#include "service/protocol/codec.h"
#include "service/web.h"

namespace bv::test {
namespace {

// Opens the sub level list on `answer`, as the main level list would after its request.
// The sub level list of main level `main`, as the main level list opens it.
void open_sub_list(ListScene& f, const std::string& answer, std::int32_t main = 1) {
  // The answer is held before the push, so that it is already there when the list is shown. The
  // decoded value is dereferenced directly, so `answer` must be one that decodes.
  SubLevel::Hold(f.scene, main, *protocol::decode<AppState::SubLevels>(answer));
  Director::Push(f.scene, f.node("UI/mainLevel").weak_from_this(), f.node("UI/subLevel").weak_from_this(), false);
}

TEST(SubLevelList, TilesShowTheirPlaceAndTheServicesLocks) {
  ListService service;
  ListScene f(service);
  f.open_main_list();
  open_sub_list(f, sub_levels(service, {{"Cats", 0}, {"Dogs", 0}, {"Fish", 0}, {"Owls", 1}, {"Wolves", 7}}));
  // One tile appears per frame. The sixth frame shows that the count stops at five.
  std::vector<std::size_t> counts;
  for (int i = 0; i < 6; ++i) {
    f.frames(1);
    counts.push_back(f.sub_tiles().size());
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 5, 5}));
  EXPECT_EQ(f.sub_tiles(), (std::vector<std::string>{"Cats 1", "Dogs 2", "Fish 3", "Owls 4", "Wolves 5"}));
  for (std::size_t i = 0; i < 5; ++i) {
    const engine::Node& tile = *f.sub_list().child(i);
    // The locks are 0, 0, 0, 1 and 7: zero means open and any other number locked, which the 7 is
    // there to show.
    const bool open = i < 3;
    EXPECT_EQ(tile.find("play")->active(), open) << i;
    EXPECT_EQ(tile.image->sprite->path, open ? "SubLevel/level_back" : "SubLevel/level_locked") << i;
  }
}

TEST(SubLevelList, CompletedLevelsCarryATickAndAServiceThatSendsNoCompletionsShowsNone) {
  struct Case {
    const char* why;
    std::string answer;
    std::vector<bool> ticks;
  };
  // The third level of the first case has no completion key while its neighbours do, so a single
  // missing key must also read as not completed.
  const std::vector<Case> cases = {
      {"completions", R"({"success":1,"level":[{"sub_level_id":1,"level_name":"A","_lock":0,"completed":1},
          {"sub_level_id":2,"level_name":"B","_lock":0,"completed":0},{"sub_level_id":3,"level_name":"C","_lock":1}]})",
       {true, false, false}},
      {"a service without the key", R"({"success":1,"level":[{"sub_level_id":1,"level_name":"A","_lock":0},
          {"sub_level_id":2,"level_name":"B","_lock":1}]})",
       {false, false}},
  };
  for (const Case& c : cases) {
    ListService service;
    ListScene f(service);
    f.open_main_list();
    open_sub_list(f, c.answer);
    // With one tile per frame, five frames are more than enough for the three tiles of the longer
    // case.
    f.frames(5);
    // Must stop the test on a mismatch, because the loop below takes children by index up to this
    // size.
    ASSERT_EQ(f.sub_list().children().size(), c.ticks.size()) << c.why;
    for (std::size_t i = 0; i < c.ticks.size(); ++i)
      EXPECT_EQ(f.sub_list().child(i)->find("done")->active(), c.ticks[i]) << c.why << ", tile " << i;
    // The list was pushed directly, not reached by tapping a tile of the main list, so the title
    // has no category name to show.
    EXPECT_EQ(f.node("UI/subLevel/header/title").text->text, "Levels") << "no category was tapped";
  }
}

TEST(SubLevelList, GoingBackAndChoosingAnotherShowsOnlyItsTilesAndAnEmptyListShowsNone) {
  ListService service;
  ListScene f(service);
  f.open_main_list();
  open_sub_list(f, sub_levels(service, {{"Cats", 0}, {"Dogs", 1}}));
  f.frames(4);
  f.tap(f.node("UI/subLevel/header/backButton"));
  // Gives the change back to the main list time to finish before the two nodes are checked.
  f.frames(20);
  EXPECT_TRUE(f.node("UI/mainLevel").active());
  EXPECT_FALSE(f.node("UI/subLevel").active());
  f.frames(1);
  EXPECT_TRUE(f.sub_tiles().empty()) << "the tiles go with the hiding";
  // A shorter list under another name would show up both tiles left from the first showing and
  // numbering that went on from it: the expected caption is \"Lions 1\", not \"Lions 3\".
  open_sub_list(f, sub_levels(service, {{"Lions", 0}}));
  f.frames(4);
  EXPECT_EQ(f.sub_tiles(), std::vector<std::string>{"Lions 1"});
  // Leaves the list through the director this time, so the next opening starts from the main list
  // again.
  Director::Pop(f.scene);
  f.frames(1);
  open_sub_list(f, R"({"success":1,"level":[]})");
  f.frames(4);
  EXPECT_TRUE(f.sub_tiles().empty());
}

TEST(SubLevelList, PlayAsksForTheQuestionsAndOpensThePlayAreaRetryingAnAnswerThatDoesNotDecode) {
  ListService service;
  // The first answer is not JSON and the second is sound, so one tap on Play must lead to exactly
  // two requests.
  service.answer("questions", {"not json", R"({"success":1,"questionDetail":[{"que_id":5,"correct_ans":"cat"}]})"});
  ListScene f(service);
  f.open_main_list();
  // Main level 3 and sub level 301 differ from the helper's default of 1, so the form checked
  // below shows that the chosen ids were sent.
  open_sub_list(f, sub_levels(service, {{"Cats", 0}}, 301), 3);
  f.frames(3);
  f.tap(*f.sub_list().child(0)->find("play"));
  EXPECT_EQ(Director::whichSubLevel(f.scene), 301);
  ASSERT_TRUE(f.run_until([&] { return f.node("UI/playArea").active(); }));
  EXPECT_FALSE(f.node("UI/subLevel").active());
  EXPECT_EQ(service.count("questions"), 2);
  const auto received = service.received();
  // The last request received is the retry, so this also shows that the ids are sent again and not
  // just the first time.
  EXPECT_NE(received.back().form.find("main_level_id=3&sub_level_id=301"), std::string::npos) << received.back().form;
  // Stops here when there is no question set, since the next line dereferences it.
  ASSERT_TRUE(Web::GetQuestion(f.scene).has_value());
  EXPECT_EQ(Web::GetQuestion(f.scene)->questionDetail.at(0).correct_ans, "cat");
}

}  // namespace
}  // namespace bv::test
