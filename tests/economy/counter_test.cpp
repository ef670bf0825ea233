// The four counters as the rest of the game uses them: class-level getters and update hooks.
#include <gtest/gtest.h>

#include "economy/counter_panels.h"
#include "economy/purchase_items.h"
#include "engine/prefs.h"
#include "service/pp_manager.h"
#include "shell/shell_fixture.h"

namespace bv::test {
namespace {

using protocol::UpdateCategory;

// Builds a small scene with an in-memory preference store and a hud, to which tests add counter
// panels. A call to an update hook goes to the handlers of the shown panels, which store the
// clamped value and refresh their labels; the getters read the stored value and need no panel.
// Tests therefore add their panels and run a frame before calling a hook, since a hook without a
// shown panel changes nothing.
struct CounterFixture : ShellFixture {
  std::shared_ptr<engine::Prefs> prefs = std::make_shared<engine::Prefs>(":memory:", log);
  std::shared_ptr<engine::Node> hud = engine::Node::make("hud");

  CounterFixture() {
    scene.services().put<engine::Prefs>(prefs);
    managers->add_controller(std::make_unique<PPManager>());
    scene.root().add(hud);
  }

  // A panel with its label (and "+" button) below the hud.
  template <class Panel>
  std::shared_ptr<engine::Node> panel(const std::string& name, const char* label_field) {
    // The children have to exist before bind(), which resolves the field names to nodes below this
    // one. Each panel gets a plus node, but only LifePanel has a field for it.
    auto n = engine::Node::make(name);
    auto label = engine::Node::make("label");
    label->text.emplace();
    n->add(label);
    auto plus = engine::Node::make("plus");
    plus->button.emplace();
    n->add(plus);
    auto p = std::make_unique<Panel>();
    nlohmann::json fields = {{label_field, "label"}};
    if constexpr (std::is_same_v<Panel, LifePanel>) fields["plusButton"] = "plus";
    engine::Fields f(fields, *n, scene.root(), scene.sprites(), nullptr, "test");
    // Bound while the panel is still held here, because the node takes ownership two lines down.
    p->bind(f);
    n->add_controller(std::move(p));
    hud->add(n);
    return n;
  }
  static std::string label(const std::shared_ptr<engine::Node>& panel) { return panel->find("label")->text->text; }
};

// Nothing was stored and no panel exists, so the value five comes from the getters' default.
TEST(Counters, FreshInstallReadsFiveEach) {
  CounterFixture f;
  f.frames(1);
  EXPECT_EQ(CoinPanel::GetCoin(f.scene), 5);
  EXPECT_EQ(LifePanel::GetLife(f.scene), 5);
  EXPECT_EQ(BombPanel::GetBomb(f.scene), 5);
  EXPECT_EQ(PassPanel::GetPass(f.scene), 5);
}

struct UpdateCase {
  const char* name;
  const char* key;
  // Names the stored value and also selects the hook and panel under test.
  std::int32_t before;
  std::int32_t amount;
  UpdateCategory category;
  std::int32_t after;
};

// Results are held between 0 and the 32-bit maximum: 1 - 3 = -2 stores 0, and 2147483000 + 1000
// passes 2147483647 and stops there. NONE sets the coins but leaves bombs and lives alone. The
// most negative amount is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int;
// subtracting it from 10 would give 2147483658, so the maximum is stored.
const UpdateCase kUpdates[] = {
    {"life_minus_below_zero_stores_zero", "LIFE", 1, 3, UpdateCategory::MINUS, 0},
    {"coin_none_negative_stores_zero", "COIN", 40, -100, UpdateCategory::NONE, 0},
    {"coin_none_sets", "COIN", 40, 1200, UpdateCategory::NONE, 1200},
    {"coin_plus_adds", "COIN", 40, 60, UpdateCategory::PLUS, 100},
    {"bomb_none_changes_nothing", "BOMB", 2, 7, UpdateCategory::NONE, 2},
    {"bomb_plus_negative_stores_zero", "BOMB", 2, -3, UpdateCategory::PLUS, 0},
    {"pass_minus_one", "PASS", 2, 1, UpdateCategory::MINUS, 1},
    {"life_none_changes_nothing", "LIFE", 3, 9, UpdateCategory::NONE, 3},
    // Sums past the 32-bit range stop at its limits.
    {"coin_plus_saturates_at_the_top", "COIN", 2'147'483'000, 1'000, UpdateCategory::PLUS, 2'147'483'647},
    {"coin_plus_largest_amount_on_the_largest_value", "COIN", 2'147'483'647, 2'147'483'647, UpdateCategory::PLUS, 2'147'483'647},
    {"coin_minus_most_negative_amount_saturates", "COIN", 10, -2'147'483'647 - 1, UpdateCategory::MINUS, 2'147'483'647},
    {"life_minus_largest_amount_stores_zero", "LIFE", 0, 2'147'483'647, UpdateCategory::MINUS, 0},
    {"bomb_plus_most_negative_amount_stores_zero", "BOMB", 0, -2'147'483'647 - 1, UpdateCategory::PLUS, 0},
    {"unknown_category_changes_nothing", "COIN", 40, 5, static_cast<UpdateCategory>(7), 40},
};

class CounterUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(CounterUpdate, StoresTheClampedValueAndShowsIt) {
  const UpdateCase& c = GetParam();
  CounterFixture f;
  // Stored before the panels exist, so they start from this value.
  f.prefs->set_int(c.key, c.before);
  auto coin = f.panel<CoinPanel>("coin", "coinText");
  auto life = f.panel<LifePanel>("life", "lifeText");
  auto bomb = f.panel<BombPanel>("bomb", "bombText");
  auto pass = f.panel<PassPanel>("pass", "passText");
  f.frames(1);
  const std::string key = c.key;
  // The hooks share one type, which lets a single reference stand for whichever the key selects.
  auto& hook = key == "COIN" ? CoinPanel::UpdateCoin(f.scene) : key == "LIFE" ? LifePanel::UpdateLife(f.scene)
             : key == "BOMB" ? BombPanel::UpdateBomb(f.scene) : PassPanel::UpdatePass(f.scene);
  hook(c.amount, c.category);
  EXPECT_EQ(f.prefs->get_int(c.key), c.after);
  auto& panel = key == "COIN" ? coin : key == "LIFE" ? life : key == "BOMB" ? bomb : pass;
  EXPECT_EQ(CounterFixture::label(panel), std::to_string(c.after));
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CounterUpdate, ::testing::ValuesIn(kUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Counters, HiddenLifePanelIgnoresUpdatesAndKeepsOneHandlerPerShowing) {
  CounterFixture f;
  auto life = f.panel<LifePanel>("life", "lifeText");
  auto coin = f.panel<CoinPanel>("coin", "coinText");
  f.frames(1);
  // Repeating the hide and show would expose a handler left behind by an earlier round: the size
  // would grow past 1.
  for (int i = 0; i < 3; ++i) {
    life->hide();
    coin->hide();
    EXPECT_TRUE(LifePanel::UpdateLife(f.scene).empty());
    EXPECT_TRUE(CoinPanel::UpdateCoin(f.scene).empty());
    // With no handler attached this call has no effect, which is why the lives are still 5 at the
    // end.
    LifePanel::UpdateLife(f.scene)(1, UpdateCategory::MINUS);
    life->show();
    coin->show();
    EXPECT_EQ(LifePanel::UpdateLife(f.scene).size(), 1u);
    EXPECT_EQ(CoinPanel::UpdateCoin(f.scene).size(), 1u);
  }
  EXPECT_EQ(LifePanel::GetLife(f.scene), 5);
  EXPECT_EQ(CounterFixture::label(life), "5");
}

TEST(Counters, TwoShownCoinPanelsChangeTheStoreOnceAndBothShowIt) {
  CounterFixture f;
  auto a = f.panel<CoinPanel>("coinA", "coinText");
  auto b = f.panel<CoinPanel>("coinB", "coinText");
  f.frames(1);
  CoinPanel::UpdateCoin(f.scene)(10, UpdateCategory::PLUS);
  // Two handlers are attached, yet 5 + 10 is applied once: 15, not 25.
  EXPECT_EQ(CoinPanel::GetCoin(f.scene), 15);
  EXPECT_EQ(CounterFixture::label(a), "15");
  EXPECT_EQ(CounterFixture::label(b), "15");
  a->hide();  // the other panel now applies alone
  CoinPanel::UpdateCoin(f.scene)(5, UpdateCategory::MINUS);
  EXPECT_EQ(CoinPanel::GetCoin(f.scene), 10);
  EXPECT_EQ(CounterFixture::label(b), "10");
}

// A panel the scene gave no label is an error when the scene loads, naming the entry.
TEST(Counters, APanelWithoutItsLabelDoesNotLoad) {
  // Binds a panel directly, because the fixture's panel() always supplies the label field.
  CounterFixture f;
  auto n = engine::Node::make("bomb");
  f.hud->add(n);
  BombPanel panel;
  const nlohmann::json none = nlohmann::json::object();
  engine::Fields fields(none, *n, f.scene.root(), f.scene.sprites(), nullptr, "scene.json: node 'hud/bomb'");
  // The exception is caught by hand because its text is compared: the context given to Fields,
  // then the field name and the reason.
  try {
    panel.bind(fields);
    ADD_FAILURE() << "bound without its label";
  } catch (const engine::SceneError& e) {
    EXPECT_STREQ(e.what(), "scene.json: node 'hud/bomb' field 'bombText': missing: the controller needs it (read it as optional if it may be left out)");
  }
}

TEST(Counters, LifePlusOpensThePurchasePopUpForLivesAfterTheButtonAnimation) {
  CounterFixture f;
  auto life = f.panel<LifePanel>("life", "lifeText");
  std::vector<purchaseItems> opened;
  const engine::Connection open = PurchasedItemsHooks::Open(f.scene).attach([&](purchaseItems item) { opened.push_back(item); });
  f.frames(1);
  const engine::Rect r = life->find("plus")->view_rect();
  // Taps the centre of the button.
  f.scene.tap({r.x + r.w / 2, r.y + r.h / 2});
  f.frames(1);
  // The request must wait for the button's animation, so one frame after the tap nothing has been
  // opened; 0.3 seconds later it has, exactly once.
  EXPECT_TRUE(opened.empty());
  f.advance(0.3);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], purchaseItems::LIFE);
}

}  // namespace
}  // namespace bv::test
