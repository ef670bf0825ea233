/*
 * Shows a simulated full-screen ad on its node and tells the plan's callbacks how it went. bind()
 * reads the nodes and the promotions, and on_create() attaches the buttons. Show() then takes a
 * plan, fills the card and starts the routines that enable the close button and count down to the
 * reward. The reward has a callback of its own, apart from those for closing and skipping.
 */
#include "ads/simulated/house_ad_card.h"

#include <cmath>

#include "engine/node.h"
#include "engine/scene.h"
#include "i18n/messages.h"

namespace bv::ads {

namespace {

void set_text(const engine::NodeRef& ref, const std::string& text) { ref->text->text = text; }

}  // namespace

void HouseAdCard::bind(engine::Fields& fields) {
  fields.ref("network", network, engine::Has::text);
  fields.ref("art", art, engine::Has::image);
  fields.ref("headline", headline, engine::Has::text);
  fields.ref("caption", caption, engine::Has::text);
  fields.ref("countdown", countdown, engine::Has::text);
  fields.ref("closeButton", closeButton, engine::Has::button);
  fields.ref("skipButton", skipButton, engine::Has::button);
  nlohmann::json list = nlohmann::json::array();
  fields.data("promotions", list);
  for (const auto& p : list) {
    // An entry that is not an object stops the loading with an error, while a field missing from
    // an object becomes an empty text.
    if (!p.is_object()) throw engine::SceneError("HouseAdCard: a promotion must be an object of art, headline and caption");
    promotions.push_back({p.value("art", ""), p.value("headline", ""), p.value("caption", "")});
  }
}

void HouseAdCard::on_create() {
  clicks_ += closeButton->button->on_click.attach([this] { Close(); });
  clicks_ += skipButton->button->on_click.attach([this] { Skip(); });
}

bool HouseAdCard::Showing() const { return node().active(); }

bool HouseAdCard::Show(HouseAdPlan plan) {
  // A plan is refused while another is on screen, since storing it would overwrite the callbacks
  // of the running ad.
  if (Showing()) return false;
  plan_ = std::move(plan);
  // The upper bound is the last index, so three promotions give a pick from 0 to 2. With none, the
  // art and texts stay as they were.
  if (!promotions.empty()) {
    const int pick = scene().random().range_int(0, static_cast<int>(promotions.size()) - 1);
    fill(promotions[static_cast<std::size_t>(pick)]);
  }
  set_text(network, i18n::format(i18n::tr(scene(), "Ad · {0}"), {plan_.network}));
  skipButton->set_active(plan_.skippable);
  set_usable(closeButton, false);
  countdown->set_active(plan_.rewarded);
  node().show();
  // With a length of 15 s and a close delay of 5 s, the button works after 15 s if closing waits
  // for the reward, and after 5 s otherwise.
  const bool close_waits_for_reward = plan_.rewarded && plan_.close_after_reward;
  node().start(EnableClose(close_waits_for_reward ? plan_.length_s : plan_.close_delay_s));
  if (plan_.rewarded) node().start(CountDown());
  return true;
}

void HouseAdCard::fill(const Promotion& promotion) {
  // If no sprite is found under this name, the art already on the node stays.
  if (auto sprite = scene().sprites().get(promotion.art)) art->image->sprite = sprite;
  set_text(headline, i18n::tr(scene(), promotion.headline));
  set_text(caption, i18n::tr(scene(), promotion.caption));
}

// A button that does not work yet is drawn faded.
void HouseAdCard::set_usable(const engine::NodeRef& ref, bool usable) {
  engine::Node& n = *ref;
  n.button->interactable = usable;
  if (n.image) n.image->color.a = usable ? 255 : 90;
}

engine::Routine HouseAdCard::EnableClose(double after_s) {
  if (after_s > 0) co_await engine::seconds(after_s);
  set_usable(closeButton, true);
}

// One label change a second, so a still window redraws once a second.
engine::Routine HouseAdCard::CountDown() {
  double left = plan_.length_s;
  while (left > 0) {
    // A length of 2.5 s shows 3 for half a second, then 2 and 1 for a second each. The small
    // tolerance keeps a rounding rest such as 2.0000000001 from showing as 3.
    const double whole = std::ceil(left - 1e-9);
    set_text(countdown, i18n::format(i18n::tr(scene(), "Reward in {0}"), {std::to_string(static_cast<int>(whole))}));
    const double step = left - (whole - 1);
    co_await engine::seconds(step);
    left -= step;
  }
  // A length of zero or less skips the loop and comes here at once.
  set_text(countdown, i18n::tr(scene(), "Reward earned!"));
  if (plan_.on_reward) plan_.on_reward();
}

void HouseAdCard::Close() {
  if (!Showing()) return;
  // The callback is moved out and the node hidden before the call, so the callback can start a new
  // ad through Show() without being refused or overwriting itself.
  auto done = std::move(plan_.on_closed);
  node().hide();
  if (done) done();
}

void HouseAdCard::Skip() {
  if (!Showing()) return;
  // Keeps the same order as Close(); a skipped ad calls on_skipped and not on_closed.
  auto done = std::move(plan_.on_skipped);
  node().hide();
  if (done) done();
}

}  // namespace bv::ads
