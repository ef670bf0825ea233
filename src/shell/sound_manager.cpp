/*
 * Runs two players, one for looping music and one for effects, behind static calls that find the
 * manager through the session's registry. on_create registers the object and makes the players;
 * the effect calls then go through play, and Play_SoundOnOFF changes both mutes and isSoundOn
 * together. With no manager registered, IsSoundOn answers false and SoundIcon gives null.
 */
#include "shell/sound_manager.h"

#include "engine/scene.h"
#include "session/session.h"

namespace bv {

void SoundManager::bind(engine::Fields& fields) {
  fields.clip("music", music);
  fields.optional_clip("bgSound", bgSound);
  fields.clip("buttonClick", buttonClick);
  fields.clip("correctAnswer", correctAnswer);
  fields.clip("wrongAnswer", wrongAnswer);
  fields.flag("isSoundOn", isSoundOn);
}

SoundManager* SoundManager::_THIS(engine::Scene& scene) { return session(scene).registered.get<SoundManager>(); }

void SoundManager::on_create() {
  registration_ = session(scene()).registered.claim(this);
  auto* audio = scene().services().get<engine::Audio>();
  // Without an audio service both players stay null, which is why play and the switch test them
  // before use.
  if (audio == nullptr) return;
  source = audio->make_player();
  audioBgSound = audio->make_player();
  // The music player plays by itself, as the scene sets it.
  if (music) {
    audioBgSound->set_clip(music);
    audioBgSound->set_loop(true);
    // The music is started even when muted, so the switch only has to lift the mute.
    audioBgSound->set_mute(!isSoundOn);
    audioBgSound->play();
  }
  source->set_mute(!isSoundOn);
}

void SoundManager::play(engine::Scene& scene, std::shared_ptr<const engine::AudioClip> SoundManager::*clip) {
  SoundManager* self = _THIS(scene);
  if (self == nullptr || !(self->*clip) || !self->isSoundOn || !self->source) return;
  self->source->set_clip(self->*clip);
  self->source->play();
}

void SoundManager::Play_ButtonClick(engine::Scene& scene) { play(scene, &SoundManager::buttonClick); }
void SoundManager::Play_CorrectAnswer(engine::Scene& scene) { play(scene, &SoundManager::correctAnswer); }
void SoundManager::Play_WrongAnswer(engine::Scene& scene) { play(scene, &SoundManager::wrongAnswer); }

bool SoundManager::IsSoundOn(engine::Scene& scene) {
  const SoundManager* self = _THIS(scene);
  return self != nullptr && self->isSoundOn;
}

void SoundManager::Play_SoundOnOFF(engine::Scene& scene) {
  SoundManager* self = _THIS(scene);
  if (self == nullptr) return;
  // The new mute equals the old switch: with sound on, mute is true, both players are muted and
  // isSoundOn becomes false.
  const bool mute = self->isSoundOn;
  if (self->audioBgSound) self->audioBgSound->set_mute(mute);
  if (self->source) self->source->set_mute(mute);
  self->isSoundOn = !mute;
}

engine::SpriteRef SoundManager::SoundIcon(engine::Scene& scene) {
  SoundManager* self = _THIS(scene);
  if (self == nullptr) return nullptr;
  return self->scene().sprites().get(self->isSoundOn ? "Button/sound_on" : "Button/sound_off");
}

}  // namespace bv
