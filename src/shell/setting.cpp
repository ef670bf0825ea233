#include "shell/setting.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/device/url_opener.h"
#include "platform/settings/settings.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv {

void Setting::bind(engine::Fields& fields) {
  fields.ref("shareButton", shareButton, engine::Has::button);
  fields.ref("rateButton", rateButton, engine::Has::button);
  fields.ref("privacyButton", privacyButton, engine::Has::button);
  fields.ref("termsButton", termsButton, engine::Has::button);
  fields.ref("soundButton", soundButton, engine::Has::button);
  fields.ref("soundImg", soundImg, engine::Has::image);
  fields.ref("closeButton", closeButton, engine::Has::button);
}

// Every button squashes first and acts when the squash ends (the button is the pop-up's own, so
// the squash ends with it).
void Setting::on_click(const engine::NodeRef& button, void (Setting::*handler)()) {
  clicks_ += button->button->on_click.attach([this, button, handler] {
    Director::ButtonAnimation(button.lock(), [this, handler] { (this->*handler)(); });
  });
}

void Setting::on_create() {
  on_click(shareButton, &Setting::Share);
  on_click(rateButton, &Setting::RateUs);
  on_click(privacyButton, &Setting::PrivacyPolicy);
  on_click(termsButton, &Setting::TermsAndCondition);
  clicks_ += soundButton->button->on_click.attach([this] { Sound(); });
  clicks_ += closeButton->button->on_click.attach([this] { Close(closeButton.lock()); });
}

void Setting::on_show() {
  soundImg->image->sprite = Director::GetSound(scene());
  // The share card's picture is decoded in the background while the pop-up is open, so the
  // frame of the capture does not wait for it.
  if (UIManager* ui = UIManager::Instance(scene()))
    if (auto card = ui->shareScreen.lock(); card && card->image) scene().sprites().decode_ahead(card->image->sprite);
}

void Setting::Share() { Director::Share(scene()); }
void Setting::RateUs() { open_setting("store_page"); }
void Setting::PrivacyPolicy() { open_setting("privacy_policy"); }
void Setting::TermsAndCondition() { open_setting("terms_page"); }

void Setting::Sound() {
  // The click sounds with the old setting; the switch changes when the squash ends.
  Director::ButtonAnimation(soundImg.lock(), [this] { soundImg->image->sprite = Director::SetSound(scene()); });
}

void Setting::Close(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [this] { Director::Pop(scene()); });
}

void Setting::open_setting(const char* key) {
  const auto* settings = scene().services().get<platform::Settings>();
  auto* opener = scene().services().get<platform::UrlOpener>();
  const std::string address = settings ? settings->get_string(key) : std::string();
  if (opener == nullptr) {
    scene().log().warning(std::string("OpenURL : this platform opens no addresses (") + key + ")");
    return;
  }
  opener->open(address);
}

}  // namespace bv
