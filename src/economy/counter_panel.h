#pragma once
// What the four counter panels share: the class-level update hook, the stored value, the label.
//
// Each kind's hook may hold several panels' handlers at once (two screens showing coins); one
// invocation then changes the stored value once, applied by the earliest attached panel, and
// every attached panel refreshes its label.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/hook.h"
#include "engine/node.h"
#include "economy/counter_store.h"
#include "service/protocol/update_category.h"
#include "session/session.h"

namespace bv::economy {

using protocol::UpdateCategory;

// Kind supplies: Panel, key, label_field, sets_on_none, attach_while_shown, and `hook(scene)`.
template <class Kind>
class CounterPanel : public engine::Controller {
 public:
  static std::int32_t value(engine::Scene& scene) { return read_counter(scene, Kind::key); }
  static void set_value(engine::Scene& scene, std::int32_t v) { write_counter(scene, Kind::key, v); }

  void bind(engine::Fields& fields) override { fields.ref(Kind::label_field, label_, engine::Has::text); }

  void on_create() override {
    registration_ = session(scene()).registered.claim(this);
    if (!Kind::attach_while_shown) attach();
    refresh();
  }
  void on_show() override {
    if (!Kind::attach_while_shown) return;
    refresh();
    attach();
  }
  void on_hide() override {
    if (Kind::attach_while_shown) handler_.disconnect();
  }

  // The first panel of this kind created.
  static typename Kind::Panel* instance(engine::Scene& scene) {
    return static_cast<typename Kind::Panel*>(session(scene).registered.get<CounterPanel>());
  }

  // The handler on the hook.
  void update(std::int32_t amount, UpdateCategory category) {
    if (Kind::hook(scene()).take_turn()) apply(amount, category);
    refresh();
  }

  // For an update that must not be lost (a purchase whose answer comes after its screen has
  // gone): through the hook, or straight into the store while no handler is attached.
  static void update_or_store(engine::Scene& scene, std::int32_t amount, UpdateCategory category) {
    if (Kind::hook(scene).empty())
      apply_to_store(scene, amount, category);
    else
      Kind::hook(scene)(amount, category);
  }

 protected:
  virtual void before_apply(std::int32_t /*amount*/) {}

 private:
  void attach() {
    handler_ = Kind::hook(scene()).attach([this](std::int32_t amount, UpdateCategory category) { update(amount, category); });
  }

  void apply(std::int32_t amount, UpdateCategory category) {
    before_apply(amount);
    apply_to_store(scene(), amount, category);
  }

  static void apply_to_store(engine::Scene& scene, std::int32_t amount, UpdateCategory category) {
    const std::int64_t now = value(scene);
    switch (category) {
      case UpdateCategory::MINUS: set_value(scene, saturated(now - amount)); break;
      case UpdateCategory::PLUS: set_value(scene, saturated(now + amount)); break;
      case UpdateCategory::NONE:
        if (Kind::sets_on_none) set_value(scene, amount);
        break;
    }
  }

  // A sum past the 32-bit range stops at its limit instead of wrapping.
  static std::int32_t saturated(std::int64_t sum) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  }

  void refresh() { label_->text->text = std::to_string(value(scene())); }

  engine::NodeRef label_;
  engine::Connection handler_;
  engine::Connection registration_;
};

}  // namespace bv::economy
