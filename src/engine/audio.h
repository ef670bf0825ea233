#pragma once
// Sound playback as the game sees it: clips, and players that play one clip at a time.
#include <memory>
#include <string>
#include <string_view>

namespace bv::engine {

struct AudioClip {
  std::string path;
  std::shared_ptr<const void> data;  // owned by the audio back end
};
using ClipRef = std::shared_ptr<const AudioClip>;

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void set_clip(ClipRef clip) = 0;
  [[nodiscard]] virtual ClipRef clip() const = 0;
  // Plays the clip from its start, cutting off what this player was playing.
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void set_loop(bool loop) = 0;
  virtual void set_mute(bool mute) = 0;
  [[nodiscard]] virtual bool muted() const = 0;
  [[nodiscard]] virtual bool playing() const = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // The clip at a resource path ("sounds/button_click"), or null when there is none.
  virtual ClipRef load(std::string_view path) = 0;
  virtual std::unique_ptr<SoundPlayer> make_player() = 0;
};

}  // namespace bv::engine
