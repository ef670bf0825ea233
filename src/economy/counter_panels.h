#pragma once
// The four counters: coins, lives, bombs and passes. Everyone reads them through GetCoin (and
// siblings) and changes them only by invoking UpdateCoin (and siblings).
#include <memory>

#include "economy/counter_panel.h"
#include "session/session.h"

namespace bv {

class CoinPanel;
class LifePanel;
class BombPanel;
class PassPanel;

namespace economy {

struct CoinKind {
  using Panel = CoinPanel;
  static constexpr const char* key = "COIN";
  static constexpr const char* label_field = "coinText";
  static constexpr bool sets_on_none = true;
  static constexpr bool attach_while_shown = true;
  static CounterHook& hook() { return session().hooks.Coin; }
};
struct LifeKind {
  using Panel = LifePanel;
  static constexpr const char* key = "LIFE";
  static constexpr const char* label_field = "lifeText";
  static constexpr bool sets_on_none = false;
  static constexpr bool attach_while_shown = true;
  static CounterHook& hook() { return session().hooks.Life; }
};
struct BombKind {
  using Panel = BombPanel;
  static constexpr const char* key = "BOMB";
  static constexpr const char* label_field = "bombText";
  static constexpr bool sets_on_none = false;
  static constexpr bool attach_while_shown = false;
  static CounterHook& hook() { return session().hooks.Bomb; }
};
struct PassKind {
  using Panel = PassPanel;
  static constexpr const char* key = "PASS";
  static constexpr const char* label_field = "passText";
  static constexpr bool sets_on_none = false;
  static constexpr bool attach_while_shown = false;
  static CounterHook& hook() { return session().hooks.Pass; }
};

}  // namespace economy

class CoinPanel : public economy::CounterPanel<economy::CoinKind> {
 public:
  static CoinPanel* Instance() { return instance(); }
  static CounterHook& UpdateCoin() { return economy::CoinKind::hook(); }
  static void UpdateCoin(const CounterHook& list) { economy::CoinKind::hook().replace(list); }
  static std::int32_t CoinValue() { return value(); }
  static void CoinValue(std::int32_t v) { set_value(v); }
  static std::int32_t GetCoin() { return value(); }
  void updateCoin(std::int32_t coin, economy::UpdateCategory category) { update(coin, category); }
  // The coin "+" does nothing.
  void Plus(const std::shared_ptr<engine::Node>&) {}
};

class LifePanel : public economy::CounterPanel<economy::LifeKind> {
 public:
  static LifePanel* Instance() { return instance(); }
  static CounterHook& UpdateLife() { return economy::LifeKind::hook(); }
  static void UpdateLife(const CounterHook& list) { economy::LifeKind::hook().replace(list); }
  std::int32_t LifeValue() const { return value(); }
  void LifeValue(std::int32_t v) { set_value(v); }
  static std::int32_t GetLife() { return value(); }
  void updateLife(std::int32_t life, economy::UpdateCategory category) { update(life, category); }
  // Opens the purchase pop-up for lives once the button animation ends.
  void Plus(const std::shared_ptr<engine::Node>& t);

  void bind(engine::Fields& fields) override;
  void on_create() override;

 protected:
  void before_apply(std::int32_t amount) override;

 private:
  engine::NodeRef plusButton_;
  engine::Connection plus_;
};

class BombPanel : public economy::CounterPanel<economy::BombKind> {
 public:
  static BombPanel* Instance() { return instance(); }
  static CounterHook& UpdateBomb() { return economy::BombKind::hook(); }
  static void UpdateBomb(const CounterHook& list) { economy::BombKind::hook().replace(list); }
  std::int32_t BombValue() const { return value(); }
  void BombValue(std::int32_t v) { set_value(v); }
  static std::int32_t GetBomb() { return value(); }
  void updateBomb(std::int32_t bomb, economy::UpdateCategory category) { update(bomb, category); }
};

class PassPanel : public economy::CounterPanel<economy::PassKind> {
 public:
  static PassPanel* Instance() { return instance(); }
  static CounterHook& UpdatePass() { return economy::PassKind::hook(); }
  static void UpdatePass(const CounterHook& list) { economy::PassKind::hook().replace(list); }
  std::int32_t PassValue() const { return value(); }
  void PassValue(std::int32_t v) { set_value(v); }
  static std::int32_t GetPass() { return value(); }
  void updatePass(std::int32_t pass, economy::UpdateCategory category) { update(pass, category); }
};

}  // namespace bv
