#pragma once
// The first screen: two seconds after it is shown it logs the player in by device, silently,
// and repeats the login until the service accepts it; then the loading screen takes over. A
// login refused for the accounts made from this address tells the player and waits as long as
// the service says before trying again.
#include <optional>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "service/ask_until.h"
#include "service/protocol/user_records.h"

namespace bv {

class SplashScreen : public engine::Controller {
 public:
  // What the player reads while the service refuses new accounts from this address.
  static constexpr const char* kAccountLimit = "Too many new players have joined from this network just now. Trying again in {0}.";

  // The last decoded login answer; every request takes the player's user_id from it.
  static const std::optional<protocol::WrapperUser>& GetUser(engine::Scene& scene);
  // Its one writer: the latest login answer (absent after an empty one), also one made again
  // after a refused session (the LoggedInAgain hook).
  static void KeepLogin(engine::Scene& scene, std::optional<protocol::WrapperUser> answer);

  engine::NodeRef loadingScreen;  // shown once the login is accepted (set in the scene)

  void bind(engine::Fields& fields) override { fields.ref("loadingScreen", loadingScreen); }
  void on_create() override;
  void on_show() override;

  // One decoded login answer: held in GetUser; whether it is accepted ("sucess" 2).
  bool CallSucess(const protocol::WrapperUser& answer);
  engine::Routine WaitForSplash();

 private:
  // Waits `seconds` on the scene's clock and in real time both.
  engine::Routine WaitToLogIn(std::int32_t seconds);

  engine::Connection logged_in_again_;
};

}  // namespace bv
