#pragma once
// The single owner of sound: three effects on one effect player, and the switch that mutes
// the effects and the background music together. The switch is not stored across runs.
#include <memory>

#include "engine/audio.h"
#include "engine/connection.h"
#include "engine/controller.h"
#include "engine/fields.h"
#include "engine/sprites.h"

namespace bv {

class SoundManager : public engine::Controller {
 public:
  std::shared_ptr<const engine::AudioClip> bgSound;  // a music clip setting; nothing plays it
  std::shared_ptr<const engine::AudioClip> buttonClick;
  std::shared_ptr<const engine::AudioClip> correctAnswer;
  std::shared_ptr<const engine::AudioClip> wrongAnswer;
  bool isSoundOn = true;

  void bind(engine::Fields& fields) override;
  void on_create() override;

  static void Play_ButtonClick(engine::Scene& scene);
  static void Play_CorrectAnswer(engine::Scene& scene);
  static void Play_WrongAnswer(engine::Scene& scene);
  static bool IsSoundOn(engine::Scene& scene);
  static void Play_SoundOnOFF(engine::Scene& scene);
  // The sound button's picture for the switch as it is: "Button/sound_on" or "Button/sound_off".
  static engine::SpriteRef SoundIcon(engine::Scene& scene);

  // The players, for the front end's tests and the music start.
  engine::SoundPlayer* effect_player() const { return source.get(); }
  engine::SoundPlayer* music_player() const { return audioBgSound.get(); }

 private:
  static void play(engine::Scene& scene, std::shared_ptr<const engine::AudioClip> SoundManager::*clip);
  // The first SoundManager created (the one that plays).
  static SoundManager* _THIS(engine::Scene& scene);
  std::unique_ptr<engine::SoundPlayer> source;
  std::unique_ptr<engine::SoundPlayer> audioBgSound;
  std::shared_ptr<const engine::AudioClip> music;
  engine::Connection registration_;
};

}  // namespace bv
