#pragma once
// An audio back end that plays nothing and remembers everything: which clip each player holds,
// how often it played, whether it was muted, and one journal of all plays in order.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace bv::frontend::headless {

struct PlayRecord {
  std::string clip;  // the clip's resource path
  bool muted = false;
  friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

using PlayJournal = std::vector<PlayRecord>;

class RecordingPlayer : public engine::SoundPlayer {
 public:
  explicit RecordingPlayer(std::shared_ptr<PlayJournal> journal) : journal_(std::move(journal)) {}

  void set_clip(engine::ClipRef clip) override { clip_ = std::move(clip); }
  [[nodiscard]] engine::ClipRef clip() const override { return clip_; }
  // Without a clip there is nothing to play, as with a real player: nothing is recorded.
  void play() override;
  void stop() override { playing_ = false; }
  void set_loop(bool loop) override { loop_ = loop; }
  void set_mute(bool mute) override { muted_ = mute; }
  [[nodiscard]] bool muted() const override { return muted_; }
  // True from a play until a stop: recorded clips have no length.
  [[nodiscard]] bool playing() const override { return playing_; }

  [[nodiscard]] std::size_t plays() const { return plays_; }
  [[nodiscard]] bool looping() const { return loop_; }

 private:
  std::shared_ptr<PlayJournal> journal_;
  engine::ClipRef clip_;
  std::size_t plays_ = 0;
  bool loop_ = false;
  bool muted_ = false;
  bool playing_ = false;
};

class RecordingAudio : public engine::Audio {
 public:
  // With a folder, a clip loads when its resource path names a file below that folder
  // ("sounds/button_click" finds sounds/button_click.wav, .ogg or .mp3 there, or the exact
  // name); paths that leave the folder never load. Without one, every path loads.
  explicit RecordingAudio(std::filesystem::path resources = {});

  engine::ClipRef load(std::string_view path) override;
  std::unique_ptr<engine::SoundPlayer> make_player() override;

  // Every play of every player made here, in order.
  [[nodiscard]] const PlayJournal& journal() const { return *journal_; }
  void clear_journal() { journal_->clear(); }

 private:
  [[nodiscard]] bool exists(std::string_view path) const;

  std::filesystem::path resources_;
  std::shared_ptr<PlayJournal> journal_ = std::make_shared<PlayJournal>();
};

}  // namespace bv::frontend::headless
