#pragma once
// Players that keep the state of a sound player and make no sound.
#include "engine/audio.h"

namespace bv::frontend::sdl {

class SilentPlayer : public engine::SoundPlayer {
 public:
  void set_clip(engine::ClipRef clip) override { clip_ = std::move(clip); }
  [[nodiscard]] engine::ClipRef clip() const override { return clip_; }
  void play() override { playing_ = clip_ != nullptr; }
  void stop() override { playing_ = false; }
  void set_loop(bool loop) override { loop_ = loop; }
  void set_mute(bool mute) override { muted_ = mute; }
  [[nodiscard]] bool muted() const override { return muted_; }
  [[nodiscard]] bool playing() const override { return playing_; }

 private:
  engine::ClipRef clip_;
  bool loop_ = false;
  bool muted_ = false;
  bool playing_ = false;
};

}  // namespace bv::frontend::sdl
