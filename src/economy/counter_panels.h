/*
 * Fits the shared CounterPanel template to four counters. Each Kind struct supplies the stored
 * key, the label's field name, the hook and two switches; each panel class derives from the
 * template for its Kind and gives the inherited functions their own names. An invoked hook runs
 * update() in the attached panels: one changes the store, and each refreshes its label. The hooks
 * belong to the session, so panels of one scene share them.
 */
#pragma once
// The four counters: coins, lives, bombs and passes. Everyone reads them through GetCoin (and
// siblings) and changes them only by invoking UpdateCoin (and siblings).
#include <memory>

#include "economy/counter_panel.h"
#include "session/session.h"

namespace bv {

// Declared ahead because each Kind names its Panel, while the panel's base class in turn needs the
// finished Kind.
class CoinPanel;
class LifePanel;
class BombPanel;
class PassPanel;

namespace economy {

struct CoinKind {
  using Panel = CoinPanel;
  static constexpr const char* key = "COIN";
  // Passed to bind() as the field name of the label, so it must match the name the scene uses.
  static constexpr const char* label_field = "coinText";
  // With NONE the amount replaces the stored value: 250 makes it 250 whatever it was.
  // show_service_balance relies on this.
  static constexpr bool sets_on_none = true;
  // The handler is attached in on_show and dropped in on_hide. While no coin panel is shown,
  // update_or_store can find the hook empty and then writes the store directly; on_show refreshes
  // the label to catch up.
  static constexpr bool attach_while_shown = true;
  static CounterHook& hook(engine::Scene& scene) { return session(scene).hooks.Coin; }
};
struct LifeKind {
  using Panel = LifePanel;
  static constexpr const char* key = "LIFE";
  static constexpr const char* label_field = "lifeText";
  // NONE leaves the stored value alone here; the panels only refresh their labels.
  static constexpr bool sets_on_none = false;
  static constexpr bool attach_while_shown = true;
  static CounterHook& hook(engine::Scene& scene) { return session(scene).hooks.Life; }
};
struct BombKind {
  using Panel = BombPanel;
  static constexpr const char* key = "BOMB";
  static constexpr const char* label_field = "bombText";
  static constexpr bool sets_on_none = false;
  // Attached once in on_create and kept through hiding, so a hidden panel still takes updates.
  static constexpr bool attach_while_shown = false;
  static CounterHook& hook(engine::Scene& scene) { return session(scene).hooks.Bomb; }
};
struct PassKind {
  using Panel = PassPanel;
  static constexpr const char* key = "PASS";
  static constexpr const char* label_field = "passText";
  static constexpr bool sets_on_none = false;
  static constexpr bool attach_while_shown = false;
  static CounterHook& hook(engine::Scene& scene) { return session(scene).hooks.Pass; }
};

}  // namespace economy

class CoinPanel : public economy::CounterPanel<economy::CoinKind> {
 public:
  static CoinPanel* Instance(engine::Scene& scene) { return instance(scene); }
  static CounterHook& UpdateCoin(engine::Scene& scene) { return economy::CoinKind::hook(scene); }
  // Replaces what the live hook holds, unlike the overload above, which returns the hook to be
  // invoked.
  static void UpdateCoin(engine::Scene& scene, const CounterHook& list) { economy::CoinKind::hook(scene).replace(list); }
  static std::int32_t CoinValue(engine::Scene& scene) { return value(scene); }
  // Writes the store without the hook, so labels already on screen keep the old number until their
  // next refresh.
  static void CoinValue(engine::Scene& scene, std::int32_t v) { set_value(scene, v); }
  static std::int32_t GetCoin(engine::Scene& scene) { return value(scene); }
  void updateCoin(std::int32_t coin, economy::UpdateCategory category) { update(coin, category); }
  // The coin "+" does nothing.
  void Plus(const std::shared_ptr<engine::Node>&) {}
};

class LifePanel : public economy::CounterPanel<economy::LifeKind> {
 public:
  static LifePanel* Instance(engine::Scene& scene) { return instance(scene); }
  static CounterHook& UpdateLife(engine::Scene& scene) { return economy::LifeKind::hook(scene); }
  static void UpdateLife(engine::Scene& scene, const CounterHook& list) { economy::LifeKind::hook(scene).replace(list); }
  std::int32_t LifeValue() const { return value(scene()); }
  void LifeValue(std::int32_t v) { set_value(scene(), v); }
  static std::int32_t GetLife(engine::Scene& scene) { return value(scene); }
  void updateLife(std::int32_t life, economy::UpdateCategory category) { update(life, category); }
  // Opens the purchase pop-up for lives once the button animation ends.
  void Plus(const std::shared_ptr<engine::Node>& t);

  // Overrides the template's bind, which ties the label that refresh() writes to; that step must
  // still happen.
  void bind(engine::Fields& fields) override;
  // The template's on_create claims the registration behind Instance() and does the first refresh,
  // so its work must be kept as well.
  void on_create() override;

 protected:
  // Runs just before the store changes, and only in the panel that takes the hook's turn. An
  // update stored directly because no handler is attached does not come through here.
  void before_apply(std::int32_t amount) override;

 private:
  engine::NodeRef plusButton_;
  engine::Connection plus_;
};

class BombPanel : public economy::CounterPanel<economy::BombKind> {
 public:
  static BombPanel* Instance(engine::Scene& scene) { return instance(scene); }
  static CounterHook& UpdateBomb(engine::Scene& scene) { return economy::BombKind::hook(scene); }
  static void UpdateBomb(engine::Scene& scene, const CounterHook& list) { economy::BombKind::hook(scene).replace(list); }
  std::int32_t BombValue() const { return value(scene()); }
  void BombValue(std::int32_t v) { set_value(scene(), v); }
  static std::int32_t GetBomb(engine::Scene& scene) { return value(scene); }
  void updateBomb(std::int32_t bomb, economy::UpdateCategory category) { update(bomb, category); }
};

class PassPanel : public economy::CounterPanel<economy::PassKind> {
 public:
  static PassPanel* Instance(engine::Scene& scene) { return instance(scene); }
  static CounterHook& UpdatePass(engine::Scene& scene) { return economy::PassKind::hook(scene); }
  static void UpdatePass(engine::Scene& scene, const CounterHook& list) { economy::PassKind::hook(scene).replace(list); }
  std::int32_t PassValue() const { return value(scene()); }
  void PassValue(std::int32_t v) { set_value(scene(), v); }
  static std::int32_t GetPass(engine::Scene& scene) { return value(scene); }
  void updatePass(std::int32_t pass, economy::UpdateCategory category) { update(pass, category); }
};

}  // namespace bv
