#include "shell/sound_manager.h"

#include "engine/scene.h"

namespace bv {

void SoundManager::bind(engine::Fields& fields) {
  fields.clip("music", music);
  fields.clip("bgSound", bgSound);
  fields.clip("buttonClick", buttonClick);
  fields.clip("correctAnswer", correctAnswer);
  fields.clip("wrongAnswer", wrongAnswer);
  fields.flag("isSoundOn", isSoundOn);
}

void SoundManager::on_create() {
  if (_THIS == nullptr) _THIS = this;
  auto* audio = scene().services().get<engine::Audio>();
  if (audio == nullptr) return;
  source = audio->make_player();
  audioBgSound = audio->make_player();
  // The music player plays by itself, as the scene sets it.
  if (music) {
    audioBgSound->set_clip(music);
    audioBgSound->set_loop(true);
    audioBgSound->set_mute(!isSoundOn);
    audioBgSound->play();
  }
  source->set_mute(!isSoundOn);
}

SoundManager::~SoundManager() {
  if (_THIS == this) _THIS = nullptr;
}

void SoundManager::play(std::shared_ptr<const engine::AudioClip> SoundManager::*clip) {
  if (_THIS == nullptr || !(_THIS->*clip) || !_THIS->isSoundOn || !_THIS->source) return;
  _THIS->source->set_clip(_THIS->*clip);
  _THIS->source->play();
}

void SoundManager::Play_ButtonClick() { play(&SoundManager::buttonClick); }
void SoundManager::Play_CorrectAnswer() { play(&SoundManager::correctAnswer); }
void SoundManager::Play_WrongAnswer() { play(&SoundManager::wrongAnswer); }

bool SoundManager::IsSoundOn() { return _THIS != nullptr && _THIS->isSoundOn; }

void SoundManager::Play_SoundOnOFF() {
  if (_THIS == nullptr) return;
  const bool mute = _THIS->isSoundOn;
  if (_THIS->audioBgSound) _THIS->audioBgSound->set_mute(mute);
  if (_THIS->source) _THIS->source->set_mute(mute);
  _THIS->isSoundOn = !mute;
}

}  // namespace bv
