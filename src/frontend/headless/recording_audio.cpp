/*
 * Stands in for sound output: players note each started clip in the journal handed to them by the
 * audio object that made them.
 */
#include "frontend/headless/recording_audio.h"

#include <array>
#include <system_error>

namespace bv::frontend::headless {

namespace fs = std::filesystem;

void RecordingPlayer::play() {
  if (!clip_) return;
  ++plays_;
  playing_ = true;
  // Muted plays are recorded too, with the flag beside the path.
  journal_->push_back({clip_->path, muted_});
}

RecordingAudio::RecordingAudio(fs::path resources) : resources_(std::move(resources)) {}

bool RecordingAudio::exists(std::string_view path) const {
  const fs::path relative = fs::path(path).lexically_normal();
  // Normalising first makes a/../../b into ../b, which is refused, while a/../b becomes b and
  // passes.
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return false;
  static constexpr std::array<const char*, 4> kExtensions = {"", ".wav", ".ogg", ".mp3"};
  for (const char* ext : kExtensions) {
    fs::path candidate = resources_ / relative;
    // Appends without a separator: click becomes click.wav.
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return true;
  }
  return false;
}

engine::ClipRef RecordingAudio::load(std::string_view path) {
  if (!resources_.empty() && !exists(path)) return nullptr;
  return std::make_shared<engine::AudioClip>(engine::AudioClip{std::string(path), nullptr});
}

std::unique_ptr<engine::SoundPlayer> RecordingAudio::make_player() { return std::make_unique<RecordingPlayer>(journal_); }

}  // namespace bv::frontend::headless
