#include "shell/show_toast.h"

#include "engine/scene.h"
#include "platform/toast/toasts.h"

namespace bv {

void ShowToast::on_create() {
  Toast().attach({this, 1}, [this](const std::string& print) { MyShowToastMethod(print); });
}

ShowToast::~ShowToast() { on_destroy(); }

void ShowToast::on_destroy() { Toast().detach_owner(this); }

void ShowToast::MyShowToastMethod(const std::string& print) {
  toastString = print;
  if (auto* toasts = scene().services().get<platform::Toasts>()) toasts->show(toastString);
}

}  // namespace bv
