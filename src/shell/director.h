#pragma once
// The screen stack behind "back", and the names every screen uses for the app state, the
// shared hooks and the shared animations. The state itself lives in the session
// (session/session.h); the daily flows in DailyRewards; the animations in shared_animations.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/sprites.h"
#include "service/protocol/reward_records.h"
#include "shell/enum_names.h"
#include "shell/screenshot_share.h"

namespace bv {

class Director : public engine::Controller {
 public:
  using NodeRef = engine::NodeRef;

  // App state of the scene's session (read only: each field has its own writer).
  // The chosen levels are written by the taps (MainLevel, SubCategory), the daily records by
  // the daily flows (DailyRewards).
  static const std::optional<std::string>& whichMainLevelName(engine::Scene& scene);
  static std::int32_t whichMainLevel(engine::Scene& scene);
  static std::int32_t whichSubLevel(engine::Scene& scene);
  static const std::optional<protocol::DailyCheckInWrapper>& dailyCheck(engine::Scene& scene);
  static const std::optional<protocol::CheckDailyRewardWrapper>& checkDailyReward(engine::Scene& scene);
  static const std::optional<protocol::DailyTimerWrapper>& dailyTimer(engine::Scene& scene);
  static bool isDoneTime(engine::Scene& scene);
  static const std::optional<protocol::UpdateDailyTimerWrapper>& updateDailyTimer(engine::Scene& scene);

  // The shared hooks: open a screen over the current one, go back one step, share a screenshot.
  static void Push(engine::Scene& scene, const NodeRef& hide, const NodeRef& show, bool reset = false);
  static void Pop(engine::Scene& scene);
  static void Share(engine::Scene& scene);

  // Instance fields.
  NodeRef gameView;
  std::vector<NodeRef> disableGO;
  std::vector<NodeRef> enableGO;

  void bind(engine::Fields& fields) override;
  void on_create() override;

  void _Push(const NodeRef& _disable, const NodeRef& _enable, bool reset);
  void _Pop();
  void ResizeGameView(float BannerAdSize);
  // The Share hook's handler: starts the screenshot share (TakeSSAndShare).
  void share();

  static void ButtonAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});
  static void OpenPopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});
  static void ClosePopUpAnimation(const std::shared_ptr<engine::Node>& t, std::function<void()> done = {});

  // The sound button's icon for the current switch, and the switch toggled.
  static engine::SpriteRef GetSound(engine::Scene& scene);
  static engine::SpriteRef SetSound(engine::Scene& scene);

  template <class T>
  static std::vector<std::string> GetEnumNameList() {
    return enum_name_list<T>();
  }

  // The daily-reward flows (DailyRewards keeps the last answer of each in the app state).
  static void DailyCheckIn(engine::Scene& scene);
  static void CheckDailyReward(engine::Scene& scene);
  static void DailyTimer(engine::Scene& scene);
  static void UpdateDailyTimer(engine::Scene& scene);

 private:
  ScreenshotShare screenshot_;
  engine::Connections hooks_;
};

}  // namespace bv
