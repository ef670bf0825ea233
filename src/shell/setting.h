#pragma once
// The settings pop-up, opened from the main level list: Share (the screenshot share), Rate us
// (the store page), Privacy policy, Terms, the sound switch and Close. The three addresses are
// the settings "store_page", "privacy_policy" and "terms_page".
#include <cstdint>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"

namespace bv {

class Setting : public engine::Controller {
 public:
  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;

  // The button handlers; each runs after the button's squash.
  void Share();
  void RateUs();
  void PrivacyPolicy();
  void TermsAndCondition();
  void Sound();
  void Close(const std::shared_ptr<engine::Node>& t);

 private:
  void open_setting(const char* key);
  void on_click(const engine::NodeRef& button, void (Setting::*handler)());

  engine::NodeRef shareButton;
  engine::NodeRef rateButton;
  engine::NodeRef privacyButton;
  engine::NodeRef termsButton;
  engine::NodeRef soundButton;
  engine::NodeRef soundImg;
  engine::NodeRef closeButton;
  engine::Connections clicks_;
};

}  // namespace bv
