/*
 * Hands each text raised on the session's Toast hook to the platform's toast service, keeping the
 * last one in toastString.
 */
#include "shell/show_toast.h"

#include "engine/scene.h"
#include "platform/toast/toasts.h"

namespace bv {

void ShowToast::on_create() {
  toast_ = Toast(scene()).attach([this](const std::string& print) { MyShowToastMethod(print); });
}

void ShowToast::MyShowToastMethod(const std::string& print) {
  toastString = print;
  if (auto* toasts = scene().services().get<platform::Toasts>()) toasts->show(toastString);
}

}  // namespace bv
