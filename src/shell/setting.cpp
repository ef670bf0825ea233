#include "shell/setting.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/device/url_opener.h"
#include "platform/settings/settings.h"
#include "shell/director.h"
#include "shell/ui_manager.h"

namespace bv {

void Setting::bind(engine::Fields& fields) {
  fields.ref("shareButton", shareButton);
  fields.ref("rateButton", rateButton);
  fields.ref("privacyButton", privacyButton);
  fields.ref("termsButton", termsButton);
  fields.ref("soundButton", soundButton);
  fields.ref("soundImg", soundImg);
  fields.ref("closeButton", closeButton);
}

// Every button squashes first and acts when the squash ends.
void Setting::on_click(const engine::NodeRef& button, std::uintptr_t slot, void (Setting::*handler)()) {
  auto b = button.lock();
  if (!b || !b->button) return;
  b->button->on_click.attach({this, slot}, [this, button, handler] {
    Director::ButtonAnimation(button.lock(), [this, handler] { (this->*handler)(); });
  });
}

void Setting::on_create() {
  on_click(shareButton, 1, &Setting::Share);
  on_click(rateButton, 2, &Setting::RateUs);
  on_click(privacyButton, 3, &Setting::PrivacyPolicy);
  on_click(termsButton, 4, &Setting::TermsAndCondition);
  if (auto b = soundButton.lock(); b && b->button) b->button->on_click.attach({this, 5}, [this] { Sound(); });
  if (auto b = closeButton.lock(); b && b->button) b->button->on_click.attach({this, 6}, [this] { Close(closeButton.lock()); });
}

void Setting::on_show() {
  if (auto icon = soundImg.lock(); icon && icon->image) icon->image->sprite = Director::GetSound();
  // The share card's picture is decoded in the background while the pop-up is open, so the
  // frame of the capture does not wait for it.
  if (UIManager* ui = UIManager::Instance())
    if (auto card = ui->shareScreen.lock(); card && card->image) scene().sprites().decode_ahead(card->image->sprite);
}

Setting::~Setting() { on_destroy(); }

// The buttons' squashes may end after the pop-up is gone.
void Setting::on_destroy() {
  for (const auto* ref : {&shareButton, &rateButton, &privacyButton, &termsButton, &soundButton, &closeButton})
    if (auto b = ref->lock(); b && b->button) b->button->on_click.detach_owner(this);
}

void Setting::Share() { Director::Share(); }
void Setting::RateUs() { open_setting("store_page"); }
void Setting::PrivacyPolicy() { open_setting("privacy_policy"); }
void Setting::TermsAndCondition() {}

void Setting::Sound() {
  // The click sounds with the old setting; the switch changes when the squash ends.
  Director::ButtonAnimation(soundImg.lock(), [icon = soundImg] {
    if (auto n = icon.lock(); n && n->image) n->image->sprite = Director::SetSound();
  });
}

void Setting::Close(const std::shared_ptr<engine::Node>& t) {
  Director::ButtonAnimation(t, [] { Director::Pop(); });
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
