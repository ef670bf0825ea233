#include "economy/collect_pop_up.h"

#include <string>

#include "economy/ledger.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "shell/director.h"

namespace bv {

namespace {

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

}  // namespace

void CollectPopUp::bind(engine::Fields& fields) {
  fields.refs("winObject", winObject);
  fields.ref("claimButton", claimButton, engine::Has::button);
}

void CollectPopUp::on_create() {
  open_ = Open(scene()).attach([this](const WonPrize& prize) { OpenPopUp(prize); });
  claim_ = claimButton->button->on_click.attach([this] { Claim(claimButton.lock()); });
  node().hide();
}

// The next opening shows only its own picture. Hidden by anything but its own claim (a reset
// of the screens), a prize not claimed yet stays owed and is offered at the next start.
void CollectPopUp::on_hide() {
  for (const auto& ref : winObject) ref->hide();
  showing_ = false;
  claiming_ = false;
  back_.disconnect();
}

std::shared_ptr<engine::Node> CollectPopUp::entry(WinItems item) const {
  const auto index = static_cast<std::int64_t>(item) - 1;
  if (index < 0 || index >= static_cast<std::int64_t>(winObject.size())) return nullptr;
  return winObject[static_cast<std::size_t>(index)].lock();
}

void CollectPopUp::OpenPopUp(const WonPrize& prize) {
  if (showing_) {
    waiting_.push_back(prize);
    return;
  }
  show(prize);
}

void CollectPopUp::show(const WonPrize& prize) {
  scene().log().debug(kind_name(prize.kind));
  showing_ = true;
  claiming_ = false;
  prize_ = prize;
  if (node().child_count() > 0) Director::OpenPopUpAnimation(node().children().front());
  Director::Push(scene(), {}, node().weak_from_this(), false);
  // Leaving by the back key claims the prize, as Claim does: it is never left unpaid.
  back_ = session(scene()).hooks.Back.attach([this] { Claim(claimButton.lock()); });
  // A kind with no picture (a count the wheel's table does not name) shows none.
  auto picture = entry(prize.kind);
  if (!picture) {
    scene().log().warning("CollectPopUp : no prize picture for kind " + kind_name(prize.kind));
    return;
  }
  picture->show();
  engine::Node* holder = picture->child(0);
  engine::Node* amount = holder ? holder->child(0) : nullptr;
  if (amount && amount->text) amount->text->text = std::to_string(prize.amount);
}

void CollectPopUp::Claim(const std::shared_ptr<engine::Node>& t) {
  // A second press while the first claim's animation runs would claim and pop twice more.
  if (claiming_ || !showing_) return;
  claiming_ = true;
  Ledger::Claim(scene(), prize_);
  Director::ButtonAnimation(t, [this] { closed(); });
}

// The first pop closes this pop-up, the second the wheel under it; then the next prize waiting.
void CollectPopUp::closed() {
  claiming_ = false;
  showing_ = false;
  back_.disconnect();
  if (node().visible()) Director::Pop(scene());
  if (prize_.over_wheel) Director::Pop(scene());
  if (waiting_.empty()) return;
  const WonPrize next = waiting_.front();
  waiting_.pop_front();
  show(next);
}

}  // namespace bv
