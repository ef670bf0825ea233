#pragma once
// The toast hook: the only messages the player ever sees ("You don't have a Life"). Each toast
// object attaches its handler when it is created; the handler hands the text to the platform's
// toast service, and where the platform has none the toast is dropped without a word.
#include <string>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/hook.h"
#include "session/session.h"

namespace bv {

class ShowToast : public engine::Controller {
 public:
  static engine::Hook<std::string>& Toast(engine::Scene& scene) { return session(scene).hooks.Toast; }

  void on_create() override;

  void MyShowToastMethod(const std::string& print);

 private:
  std::string toastString;
  engine::Connection toast_;
};

}  // namespace bv
