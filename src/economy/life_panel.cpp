#include <string>

#include "economy/counter_panels.h"
#include "economy/purchase_items.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "shell/director.h"

namespace bv {

void LifePanel::bind(engine::Fields& fields) {
  CounterPanel::bind(fields);
  fields.ref("plusButton", plusButton_);
}

void LifePanel::on_create() {
  CounterPanel::on_create();
  if (auto b = plusButton_.lock(); b && b->button) {
    std::weak_ptr<engine::Node> weak = b;
    b->button->on_click.attach({this, 1}, [this, weak] { Plus(weak.lock()); });
  }
}

void LifePanel::before_apply(std::int32_t amount) { scene().log().info(std::to_string(amount)); }

void LifePanel::Plus(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [] { PurchasedItemsHooks::Open()(purchaseItems::LIFE); });
}

}  // namespace bv
