#pragma once
// The card that reports a question: five reasons, numbered as the service numbers them, and
// Cancel. It lies over the play screen as a pop-up (the back key closes it as Cancel does) and
// tells its opener how it closed; the opener holds its own timing meanwhile and sends the report.
#include <functional>
#include <optional>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "service/protocol/report_reasons.h"

namespace bv {

class ReportCard : public engine::Controller {
 public:
  // The reason chosen, or none when the card was cancelled.
  using Closed = std::function<void(std::optional<protocol::ReportReason>)>;

  engine::NodeRef panel;
  std::vector<engine::NodeRef> reasons;  // in the order of protocol::report_reasons
  engine::NodeRef cancel;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_hide() override;

  // Opens the card; `closed` is told once, as it closes. Does nothing while it is open.
  void Open(Closed closed);
  [[nodiscard]] bool open() const;

 private:
  void close_with(std::optional<protocol::ReportReason> reason);

  Closed closed_;
  std::optional<protocol::ReportReason> chosen_;
  engine::Connections buttons_;
};

}  // namespace bv
