#pragma once
// The app state every screen shares, the screen stack behind "back", and the shared button
// and pop-up animations.
#include <functional>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <vector>

#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/hook.h"
#include "service/level_choice.h"
#include "service/protocol/reward_records.h"
#include "shell/enum_names.h"

namespace bv {

// whichMainLevel and whichSubLevel come from DirectorState.
class Director : public engine::Controller, public DirectorState {
 public:
  using NodeRef = engine::NodeRef;

  // App state.
  static inline std::optional<std::string> whichMainLevelName;

 private:
  static inline bool isSound = true;

 public:
  static inline engine::Hook<NodeRef, NodeRef, bool> Push;
  static inline engine::Hook<> Pop;
  static inline engine::Hook<> Share;
  static inline std::optional<protocol::DailyCheckInWrapper> dailyCheck;
  static inline std::optional<protocol::CheckDailyRewardWrapper> checkDailyReward;
  static inline std::optional<protocol::DailyTimerWrapper> dailyTimer;
  static inline bool isDoneTime = false;
  static inline std::optional<protocol::UpdateDailyTimerWrapper> updateDailyTimer;

  // Instance fields.
  NodeRef gameView;
  std::vector<NodeRef> disableGO;
  std::vector<NodeRef> enableGO;

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_destroy() override;

  void _Push(const NodeRef& _disable, const NodeRef& _enable, bool reset);
  void _Pop();
  void ResizeGameView(float BannerAdSize);

  // Squash-and-stretch of a pressed button (0.25 s), after the click sound.
  static void ButtonAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});
  // Pop-up entry from zero size (0.5 s) and exit ending at full size (0.3 s).
  static void OpenPopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});
  static void ClosePopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});

  // The sound button's icon for the current switch, and the switch toggled.
  static engine::SpriteRef GetSound();
  static engine::SpriteRef SetSound();

  template <class T>
  static std::vector<std::string> GetEnumNameList() {
    return enum_name_list<T>();
  }

  // The daily-reward flows: each asks the service and keeps the last answer above.
  static void DailyCheckIn();
  static void CheckDailyReward();
  static void DailyTimer();
  static void UpdateDailyTimer();

  // The first Director woken; the static operations that need the scene reach it through this.
  static Director* Current() { return current_; }

  ~Director() override;

 private:
  static inline Director* current_ = nullptr;
};

}  // namespace bv
