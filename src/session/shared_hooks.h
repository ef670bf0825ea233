#pragma once
// The class-level hooks through which screens, counters and pop-ups meet without holding
// references to one another. Each owner keeps the connections of its handlers, which end with it.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/fields.h"
#include "engine/hook.h"
#include "service/protocol/prizes.h"
#include "service/protocol/update_category.h"
#include "service/protocol/user_records.h"
#include "session/won_prize.h"

namespace bv {

// What the purchase pop-up sells.
enum class purchaseItems : std::int32_t { BOMB = 1, LIFE = 2, PASS = 3 };

// A counter's update list. However many panels are attached, one invocation changes the stored
// value once: the first panel whose handler runs takes the turn, the others only show the result.
class CounterHook {
 public:
  using List = engine::Hook<std::int32_t, protocol::UpdateCategory>;

  [[nodiscard]] engine::Connection attach(List::Fn fn) { return list_.attach(std::move(fn)); }
  void operator()(std::int32_t amount, protocol::UpdateCategory category) {
    bool taken = false;
    const Turn turn(turn_, &taken);
    list_(amount, category);
  }
  // For a panel's handler: whether it applies the change under way. The first caller of an
  // invocation does; outside any invocation (a panel updated directly) every caller does.
  bool take_turn() {
    if (turn_ == nullptr) return true;
    return !std::exchange(*turn_, true);
  }

  [[nodiscard]] bool empty() const { return list_.empty(); }
  [[nodiscard]] std::size_t size() const { return list_.size(); }
  [[nodiscard]] CounterHook copy() const {
    CounterHook h;
    h.list_.replace(list_);
    return h;
  }
  void replace(const CounterHook& other) { list_.replace(other.list_); }
  void clear() { list_.clear(); }

 private:
  // The turn of the invocation under way, put back when it ends (invocations may nest).
  struct Turn {
    bool*& slot;
    bool* outer;
    Turn(bool*& s, bool* mine) : slot(s), outer(std::exchange(s, mine)) {}
    ~Turn() { slot = outer; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
  };
  List list_;
  bool* turn_ = nullptr;
};

struct SharedHooks {
  // Opens a screen over the current one (to hide, to show, reset), goes back one step, and
  // starts the screenshot share.
  engine::Hook<engine::NodeRef, engine::NodeRef, bool> Push;
  engine::Hook<> Pop;
  engine::Hook<> Share;
  // The counters' update lists, one per currency.
  CounterHook Coin;
  CounterHook Life;
  CounterHook Bomb;
  CounterHook Pass;
  // The two economy pop-ups open through these.
  engine::Hook<purchaseItems> PurchasedItemsOpen;
  engine::Hook<WonPrize> CollectPopUpOpen;
  // Who takes the back key: while any handler is attached, the back key runs them instead of
  // going back a step (a wheel that is turning, the collection pop-up, which claims).
  engine::Hook<> Back;
  // A short message to the player.
  engine::Hook<std::string> Toast;
  // The login was accepted and the start goes on (the loading screen): what the last run left
  // unfinished with the service is taken up.
  engine::Hook<> LoggedIn;
  // Logged in again after the service refused the session (service/relogin.h): the accepted
  // answer, for the splash screen, which keeps the login.
  engine::Hook<protocol::WrapperUser> LoggedInAgain;
  // A letter puzzle was solved.
  engine::Hook<> SetLevelDetail;
};

}  // namespace bv
