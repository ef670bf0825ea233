#include "session/session.h"

namespace bv {

void SharedHooks::clear() {
  Push.clear();
  Pop.clear();
  Share.clear();
  Coin.clear();
  Life.clear();
  Bomb.clear();
  Pass.clear();
  PurchasedItemsOpen.clear();
  CollectPopUpOpen.clear();
  Toast.clear();
}

void Session::reset() {
  // Cleared in place: handlers of an invocation under way see themselves detached.
  hooks.clear();
  state = AppState{};
  registered.clear();
}

Session& session() {
  static Session the_session;
  return the_session;
}

}  // namespace bv
