/*
 * Pairs each reason button with the report reason at the same index and carries one choice back to
 * the opener. Open keeps the callback and pushes the node; a tap goes through close_with, which
 * records the reason and pops; on_hide then hands the reason over. bind has to run before
 * on_create, which uses the references it filled.
 */
#include "play/report_card.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "shell/director.h"

namespace bv {

void ReportCard::bind(engine::Fields& fields) {
  fields.ref("panel", panel);
  fields.refs("reasons", reasons, engine::Has::button);
  fields.ref("cancel", cancel, engine::Has::button);
  if (reasons.size() != protocol::report_reasons.size())
    throw engine::SceneError("ReportCard: " + std::to_string(protocol::report_reasons.size()) + " reasons wanted, " +
                             std::to_string(reasons.size()) + " given");
}

void ReportCard::on_create() {
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    const protocol::ReportReason reason = protocol::report_reasons.at(i);
    buttons_ += reasons[i]->button->on_click.attach([this, reason] { close_with(reason); });
  }
  buttons_ += cancel->button->on_click.attach([this] { close_with(std::nullopt); });
}

bool ReportCard::open() const { return node().active(); }

void ReportCard::Open(Closed closed) {
  if (open()) return;
  closed_ = std::move(closed);
  chosen_.reset();
  Director::Push(scene(), {}, node().weak_from_this(), false);
  Director::OpenPopUpAnimation(panel.lock());
}

// The back key pops the card without a reason; either way the opener hears it here.
void ReportCard::on_hide() {
  // Both fields are emptied before the call, so nothing the callback stores here is wiped after it
  // returns.
  const Closed closed = std::exchange(closed_, {});
  const auto reason = std::exchange(chosen_, std::nullopt);
  if (closed) closed(reason);
}

void ReportCard::close_with(std::optional<protocol::ReportReason> reason) {
  if (!node().visible()) return;
  chosen_ = reason;
  Director::Pop(scene());
}

}  // namespace bv
