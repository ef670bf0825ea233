// Scripts that fail: the result names the line and says why, and nothing is pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/scroll.h"
#include "tiny_scene.h"

using bv::test::ScriptRun;
using bv::test::TinyScene;

// Feeds scripts that must fail to a ScriptRun and compares what the driver reports, word for word
// where the wording matters. Each table row pairs a script with a change to a new TinyScene, made
// before the script starts, and the expected failure text. The click counters in TinyScene, fed by
// the buttons' on_click, then show whether a refused tap pressed something after all. The last two
// tests look at how a run ends: at the first failing line, or when an until runs out of time.
TEST(ScriptFailures, NameTheLineAndTheReason) {
  struct Case {
    // Lines are parted by \n, and comment and blank lines count too: "# note\n\nwobble 3" fails as
    // script:3.
    const char* script;
    std::function<void(TinyScene&)> setup;
    // Compared whole with describe(), line number included, so a change to the driver's wording
    // has to be made here as well.
    const char* failure;
  };
  // For rows that use the scene as built. The loop calls setup for each row without a check, and
  // calling an empty std::function would throw.
  const auto none = [](TinyScene&) {};
  // Positions in the messages are in view units with y upwards, and the centre of the view is
  // (360, 640). A button moved by 1000 in x is thus centred at 640 + 0 and 360 + 1000 = 1360. The
  // list spans y 790 to 1090, and 1090 units of content in a height of 300 leave 790 to scroll.
  // Row 9 starts 990 below the top, so its centre is 1090 - 990 - 50 = 50. Row 0 is centred at
  // 1040, and at 1440 after scrolling by 400.
  const Case cases[] = {
      {"frames 1\nexpect-text UI/title Start", none, "script:2: expect-text UI/title: expected \"Start\" but was \"Play\""},
      {"# note\n\nwobble 3", none, "script:3: unknown command \"wobble\""},
      {"frames many", none, "script:1: frames needs a count of frames (frames N)"},
      {"advance -1", none, "script:1: advance needs a number of seconds (advance SECONDS)"},
      {"until UI/later visible", none, "script:1: until needs a node path and shown or hidden (until PATH shown|hidden [TIMEOUT_S])"},
      {"until-text UI/title", none, "script:1: until-text needs a node path and a text (until-text PATH TEXT)"},
      {"key escape", none,
       "script:1: key needs one key: back, tab, shift+tab, up, down, left, right, enter, space, backspace, a letter, a digit "
       "or ctrl+ and a letter"},
      {"key ctrl+1", none,
       "script:1: key needs one key: back, tab, shift+tab, up, down, left, right, enter, space, backspace, a letter, a digit "
       "or ctrl+ and a letter"},
      {"key tab\nexpect-focus UI/title", none, "script:2: expect-focus expected the focus on UI/title but it is on UI/playbtn"},
      {"tab-to UI/title", none, "script:1: tab-to UI/title: Tab never reached it (the focus is on UI/playbtn)"},
      {"tab-to-text UI Later", none,
       "script:1: tab-to-text UI Later: Tab never reached a button below it that reads so (the focus is on UI/playbtn)"},
      {"expect-shown UI/later", none, "script:1: expect-shown UI/later: is hidden"},
      {"expect-hidden UI/title", none, "script:1: expect-hidden UI/title: is shown"},
      {"text UI/playbtn", none, "script:1: text UI/playbtn: has no text"},
      {"dump UI/nothing", none, "script:1: dump UI/nothing: no such node"},
      {"show UI/nothing", none, "script:1: show UI/nothing: no such node"},
      {"show UI/later", [](TinyScene& t) { t.ui->hide(); }, "script:1: show UI/later: is still hidden (an ancestor is hidden)"},
      {"pref COIN", none, "script:1: pref COIN: this run has no preference store"},
      {"shot a.png", none, "script:1: shot a.png: this run cannot render screenshots"},
      {"tap", none, "script:1: tap needs a node path"},
      {"tap UI/nothing", none, "script:1: tap UI/nothing: no such node"},
      {"tap UI/title", none, "script:1: tap UI/title: has no button"},
      {"tap UI/playbtn", [](TinyScene& t) { t.button->hide(); }, "script:1: tap UI/playbtn: is not shown"},
      {"tap UI/playbtn/label", [](TinyScene& t) { t.ui->hide(); }, "script:1: tap UI/playbtn/label: is not shown (UI is hidden)"},
      {"tap UI/playbtn", [](TinyScene& t) { t.button->button->interactable = false; }, "script:1: tap UI/playbtn: is not interactable"},
      {"tap UI/playbtn", [](TinyScene& t) { t.button->scale = {0, 0, 0}; }, "script:1: tap UI/playbtn: has zero scale"},
      {"tap UI/playbtn", [](TinyScene& t) { t.ui->scale = {1, 0, 1}; }, "script:1: tap UI/playbtn: has zero scale (UI is at zero scale)"},
      {"tap UI/playbtn", [](TinyScene& t) { t.button->rect.set_anchored_position({1000, 0}); },
       "script:1: tap UI/playbtn: is outside the view (centre at (1360, 640))"},
      {"tap UI/playbtn",
       [](TinyScene& t) {
         // Added to UI after playbtn, so it is the later sibling and lies in front. Neither node
         // sets a position, so both share a centre.
         auto cover = TinyScene::add(*t.ui, "cover");
         cover->rect.set_size({400, 400});
         // The picture alone is enough to take the tap: the cover has no button, yet the driver
         // reports it.
         cover->image.emplace();
       },
       "script:1: tap UI/playbtn: is covered by UI/cover at (360, 640)"},
      // Row 9 lies below the list's viewport, row 0 above it once the list has scrolled.
      {"tap UI/list/content/row9", [](TinyScene& t) { t.add_list(); },
       "script:1: tap UI/list/content/row9: is outside its scroll view UI/list (centre at (360, 50); scrolled 0 of 790)"},
      {"tap UI/list/content/row0", [](TinyScene& t) { t.add_list(), bv::engine::scroll_by(*t.list, 400); },
       "script:1: tap UI/list/content/row0: is outside its scroll view UI/list (centre at (360, 1440); scrolled 400 of 790)"},
      {"tap-text", none, "script:1: tap-text needs a node path"},
      {"tap-text UI/nothing Cat", none, "script:1: tap-text UI/nothing: no such node"},
      {"tap-text UI/playbtn", none, "script:1: tap-text UI/playbtn: needs a text (tap-text PATH TEXT)"},
      // Labels outside buttons and hidden buttons are not listed.
      {"tap-text UI Cow", [](TinyScene& t) { t.add_answers(), t.ui->find("answers/a2")->hide(); },
       "script:1: tap-text UI Cow: no shown button reads \"Cow\" (found \"Start\", \"Dog\", \"Cat\", \"Snowy Owl\")"},
      {"tap-text UI Play", none, "script:1: tap-text UI Play: no shown button reads \"Play\" (found \"Start\")"},
      {"tap-text UI/title Play", none, "script:1: tap-text UI/title Play: no shown button reads \"Play\" (found no shown button)"},
      {"tap-text UI Start", [](TinyScene& t) { t.button->find("label")->text.reset(); },
       "script:1: tap-text UI Start: no shown button reads \"Start\" (the shown buttons carry no text)"},
      {"tap-text UI/answers Cat", [](TinyScene& t) { t.add_answers(), t.ui->hide(); }, "script:1: tap-text UI/answers Cat: UI/answers is not shown (UI is hidden)"},
      // A found button is tapped as `tap` would tap it.
      {"tap-text UI Start", [](TinyScene& t) { t.button->button->interactable = false; }, "script:1: tap-text UI Start: UI/playbtn is not interactable"},
      {"tap-text UI Start",
       [](TinyScene& t) {
         // The same cover as for tap above. The script names just UI here, so the message must
         // also say which button was found, UI/playbtn.
         auto cover = TinyScene::add(*t.ui, "cover");
         cover->rect.set_size({400, 400});
         cover->image.emplace();
       },
       "script:1: tap-text UI Start: UI/playbtn is covered by UI/cover at (360, 640)"},
      {"set-pref", none, "script:1: set-pref needs a key and a value (set-pref KEY VALUE)"},
      {"set-pref LIFE", none, "script:1: set-pref needs a key and a value (set-pref KEY VALUE)"},
      {"set-pref LIFE 0", none, "script:1: set-pref LIFE: this run has no preference store"},
      {"scroll UI/playbtn 10", none, "script:1: scroll UI/playbtn: has no scroll widget"},
      {"scroll UI/list", [](TinyScene& t) { t.add_list(); }, "script:1: scroll UI/list: needs a distance in view units (scroll PATH DY)"},
      {"scroll UI/list down", [](TinyScene& t) { t.add_list(); }, "script:1: scroll UI/list: needs a distance in view units (scroll PATH DY)"},
      {"scroll UI/list 10", [](TinyScene& t) { t.add_list(), t.ui->hide(); }, "script:1: scroll UI/list: is not shown (UI is hidden)"},
  };
  for (const auto& c : cases) {
    // A new scene for each row, so hidden nodes, covers and click counts do not carry over to the
    // next.
    ScriptRun r;
    // Has to come before run: the rows and answers that the script names must exist when its first
    // line is carried out.
    c.setup(r.tiny);
    const auto result = r.run(c.script);
    EXPECT_FALSE(result.ok) << c.script;
    EXPECT_EQ(result.describe(), c.failure);
    EXPECT_EQ(r.tiny.clicks, 0) << c.script;
    // Empty unless setup called add_list, in which case it holds one count for each of the ten
    // rows. The answer counts work the same way with add_answers.
    for (const int row : r.tiny.row_clicks) EXPECT_EQ(row, 0) << c.script;
    for (const int answer : r.tiny.answer_clicks) EXPECT_EQ(answer, 0) << c.script;
  }
}

TEST(ScriptFailures, TheFirstFailureStopsTheScript) {
  ScriptRun r;
  const auto result = r.run("expect-text UI/title Nope\ntap UI/playbtn");
  EXPECT_EQ(result.line, 1);
  EXPECT_EQ(r.tiny.clicks, 0);
  // The failed check ran no frame either: expect-text looks at the scene as it stands, without
  // waiting for the text to change.
  EXPECT_EQ(r.tiny.scene.clock().frame(), 0u);
}

// Neither condition can come true: no routine adds UI/nothing or hides the title. Each script
// therefore runs into its limit of 0.2 s, and the message tells an absent node from one in the
// wrong state.
TEST(ScriptFailures, UntilGivesUpAfterItsWallClockTimeOutWithoutSpinning) {
  struct Case {
    const char* script;
    const char* failure;
  };
  const Case cases[] = {
      {"until UI/nothing shown 0.2", "script:1: until UI/nothing shown: timed out after 0.2 s (the node is absent)"},
      {"until UI/title hidden 0.2", "script:1: until UI/title hidden: timed out after 0.2 s (the node is shown)"},
  };
  for (const auto& c : cases) {
    ScriptRun r;
    // The steady clock measures real time and is not moved by changes to the system's time.
    const auto start = std::chrono::steady_clock::now();
    const auto result = r.run(c.script);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result.describe(), c.failure);
    // The lower bound shows that the whole timeout was waited out. The upper one is ten times as
    // long, to leave room for a slow machine.
    EXPECT_GE(took, 0.2);
    EXPECT_LT(took, 2.0);
    // An idle scene pauses between frames instead of running tens of thousands of them.
    EXPECT_LT(r.tiny.scene.clock().frame(), 1000u) << c.script;
  }
}
