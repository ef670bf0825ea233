/*
 * Adds a plus button to the shared counter panel, which opens the purchase pop-up for LIFE, and
 * logs each amount before it is applied.
 */
#include <string>

#include "economy/counter_panels.h"
#include "economy/purchase_items.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "shell/director.h"

namespace bv {

void LifePanel::bind(engine::Fields& fields) {
  CounterPanel::bind(fields);
  fields.ref("plusButton", plusButton_, engine::Has::button);
}

void LifePanel::on_create() {
  CounterPanel::on_create();
  plus_ = plusButton_->button->on_click.attach([this] { Plus(plusButton_.lock()); });
}

void LifePanel::before_apply(std::int32_t amount) { scene().log().debug(std::to_string(amount)); }

void LifePanel::Plus(const std::shared_ptr<engine::Node>& t) {
  // The pop-up is opened from the animation's callback, not directly by the press.
  Director::ButtonAnimation(t, [this] { PurchasedItemsHooks::Open(scene())(purchaseItems::LIFE); });
}

}  // namespace bv
