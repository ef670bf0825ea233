#include "economy/collect_pop_up.h"

#include <string>

#include "economy/counter_panels.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "service/web.h"
#include "shell/director.h"

namespace bv {

namespace {

using protocol::UpdateCategory;

std::string kind_name(WinItems item) {
  switch (item) {
    case WinItems::BOMB: return "BOMB";
    case WinItems::COIN: return "COIN";
    case WinItems::PASS: return "PASS";
    case WinItems::PETI: return "PETI";
    case WinItems::NONE: break;
  }
  return std::to_string(static_cast<std::int32_t>(item));
}

// Through the counter's hook; when no panel of the kind exists yet (the bomb and pass panels
// are made with the play screen, which a player who spins first has not opened), the stored
// counter itself, which every panel shows when it is made.
template <class Kind>
void credit_to(engine::Scene& scene, std::int32_t amount) {
  if (!Kind::hook(scene).empty()) {
    Kind::hook(scene)(amount, UpdateCategory::PLUS);
    return;
  }
  economy::write_counter(scene, Kind::key, economy::read_counter(scene, Kind::key) + amount);
}

}  // namespace

void CollectPopUp::bind(engine::Fields& fields) {
  fields.refs("winObject", winObject);
  fields.ref("claimButton", claimButton, engine::Has::button);
}

void CollectPopUp::on_create() {
  open_ = Open(scene()).attach([this](std::int32_t price, WinItems item) { OpenPopUp(price, item); });
  claim_ = claimButton->button->on_click.attach([this] { Claim(claimButton.lock()); });
  node().hide();
}

// The next opening shows only its own picture.
void CollectPopUp::on_hide() {
  for (const auto& ref : winObject) ref->hide();
}

std::shared_ptr<engine::Node> CollectPopUp::entry(WinItems item) const {
  const auto index = static_cast<std::int64_t>(item) - 1;
  if (index < 0 || index >= static_cast<std::int64_t>(winObject.size())) return nullptr;
  return winObject[static_cast<std::size_t>(index)].lock();
}

void CollectPopUp::OpenPopUp(std::int32_t price, WinItems item) {
  scene().log().debug(kind_name(item));
  if (node().child_count() > 0) Director::OpenPopUpAnimation(node().children().front());
  Director::Push(scene(), {}, node().weak_from_this(), false);
  claiming_ = false;
  win = item;
  winPrice = price;
  // A kind with no picture (a count the wheel's table does not name) shows none.
  auto picture = entry(item);
  if (!picture) {
    scene().log().warning("CollectPopUp : no prize picture for kind " + kind_name(item));
    return;
  }
  picture->show();
  engine::Node* holder = picture->child(0);
  engine::Node* amount = holder ? holder->child(0) : nullptr;
  if (amount && amount->text) amount->text->text = std::to_string(price);
}

void CollectPopUp::Claim(const std::shared_ptr<engine::Node>& t) {
  // A second press while the first claim's animation runs would credit and pop twice more.
  if (claiming_) return;
  claiming_ = true;
  if (win == WinItems::COIN) {
    calls_.add(Web::Ask(scene(), &Web::Call_CoinUpdate, winPrice, UpdateCategory::PLUS), {});
  }
  Director::ButtonAnimation(t, [this] {
    claiming_ = false;
    credit();
    // The first pop closes this pop-up, the second the wheel under it. When the back key has
    // closed this one already, only the wheel is left to close.
    if (node().visible()) Director::Pop(scene());
    Director::Pop(scene());
  });
}

void CollectPopUp::credit() {
  switch (win) {
    case WinItems::BOMB: credit_to<economy::BombKind>(scene(), winPrice); break;
    case WinItems::COIN: credit_to<economy::CoinKind>(scene(), winPrice); break;
    case WinItems::PASS: credit_to<economy::PassKind>(scene(), winPrice); break;
    case WinItems::PETI:
    case WinItems::NONE: break;
  }
}

}  // namespace bv
