#include "ads/simulated/house_ad_card.h"

#include <cmath>

#include "engine/node.h"
#include "engine/scene.h"

namespace bv::ads {

namespace {

void set_text(const engine::NodeRef& ref, const std::string& text) {
  if (auto n = ref.lock(); n && n->text) n->text->text = text;
}

void set_shown(const engine::NodeRef& ref, bool shown) {
  if (auto n = ref.lock()) n->set_active(shown);
}

}  // namespace

void HouseAdCard::bind(engine::Fields& fields) {
  fields.ref("network", network);
  fields.ref("art", art);
  fields.ref("headline", headline);
  fields.ref("caption", caption);
  fields.ref("countdown", countdown);
  fields.ref("closeButton", closeButton);
  fields.ref("skipButton", skipButton);
  nlohmann::json list = nlohmann::json::array();
  fields.data("promotions", list);
  for (const auto& p : list) {
    if (!p.is_object()) throw engine::SceneError("HouseAdCard: a promotion must be an object of art, headline and caption");
    promotions.push_back({p.value("art", ""), p.value("headline", ""), p.value("caption", "")});
  }
}

void HouseAdCard::on_create() {
  if (auto b = closeButton.lock(); b && b->button) b->button->on_click.attach({this, 1}, [this] { Close(); });
  if (auto b = skipButton.lock(); b && b->button) b->button->on_click.attach({this, 2}, [this] { Skip(); });
}

bool HouseAdCard::Showing() const { return node().active(); }

bool HouseAdCard::Show(HouseAdPlan plan) {
  if (Showing()) return false;
  plan_ = std::move(plan);
  if (!promotions.empty()) {
    const int pick = scene().random().range_int(0, static_cast<int>(promotions.size()) - 1);
    fill(promotions[static_cast<std::size_t>(pick)]);
  }
  set_text(network, "Ad · " + plan_.network);
  set_shown(skipButton, plan_.skippable);
  set_usable(closeButton, false);
  set_shown(countdown, plan_.rewarded);
  node().show();
  const bool close_waits_for_reward = plan_.rewarded && plan_.close_after_reward;
  node().start(EnableClose(close_waits_for_reward ? plan_.length_s : plan_.close_delay_s));
  if (plan_.rewarded) node().start(CountDown());
  return true;
}

void HouseAdCard::fill(const Promotion& promotion) {
  if (auto n = art.lock(); n && n->image) {
    if (auto sprite = scene().sprites().get(promotion.art)) n->image->sprite = sprite;
  }
  set_text(headline, promotion.headline);
  set_text(caption, promotion.caption);
}

// A button that does not work yet is drawn faded.
void HouseAdCard::set_usable(const engine::NodeRef& ref, bool usable) {
  auto n = ref.lock();
  if (!n || !n->button) return;
  n->button->interactable = usable;
  if (n->image) n->image->color.a = usable ? 255 : 90;
}

engine::Routine HouseAdCard::EnableClose(double after_s) {
  if (after_s > 0) co_await engine::seconds(after_s);
  set_usable(closeButton, true);
}

// One label change a second, so a still window redraws once a second.
engine::Routine HouseAdCard::CountDown() {
  double left = plan_.length_s;
  while (left > 0) {
    const double whole = std::ceil(left - 1e-9);
    set_text(countdown, "Reward in " + std::to_string(static_cast<int>(whole)));
    const double step = left - (whole - 1);
    co_await engine::seconds(step);
    left -= step;
  }
  set_text(countdown, "Reward earned!");
  if (plan_.on_reward) plan_.on_reward();
}

void HouseAdCard::Close() {
  if (!Showing()) return;
  auto done = std::move(plan_.on_closed);
  node().hide();
  if (done) done();
}

void HouseAdCard::Skip() {
  if (!Showing()) return;
  auto done = std::move(plan_.on_skipped);
  node().hide();
  if (done) done();
}

}  // namespace bv::ads
