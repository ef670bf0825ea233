#pragma once
// The title screen: the animated title, Play (opens the main level list) and the sound switch.
// Each showing asks for the VIP timer, refreshes the sound icon and replays the intro.
#include <vector>

#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace bv {

class MainScreen : public engine::Controller {
 public:
  engine::NodeRef soundImg;
  engine::NodeRef titleLight;
  engine::NodeRef nameShadow;
  engine::NodeRef nameList;
  std::vector<engine::NodeRef> questionImg;
  engine::NodeRef playbtn;
  engine::NodeRef mainLevel;  // the main level list, pushed by Play (set in the scene)

  void bind(engine::Fields& fields) override;
  void on_create() override;
  void on_show() override;

  void Play();
  void Sound();

 private:
  engine::Routine QUIZ_Anim();
  void start_title_light();
  void pop_question_marks();
  void kill_endless();

  engine::NodeRef soundButton;
  engine::Connections clicks_;
  // Endless tweens of the last showing, stopped when the screen is shown again.
  std::vector<engine::TweenSystem::Id> endless_;
};

}  // namespace bv
