#pragma once
// The first screen: two seconds after it is shown it logs the player in by device, silently,
// and repeats the login until the service accepts it; then the loading screen takes over.
#include <string>

#include "engine/controller.h"
#include "engine/routine.h"
#include "service/backoff.h"
#include "service/login_holder.h"

namespace bv {

class SplashScreen : public engine::Controller, public SplashScreenHolders {
 public:
  void on_create() override;
  void on_show() override;

  void CallSucess(const std::string& data);
  engine::Routine WaitForSplash();
  engine::Routine CallAPI();

 private:
  void send_login();
  RetryBackoff backoff_{RetryBackoff::kDefaultCapS};
};

}  // namespace bv
