#include "frontend/sdl/mixer_audio.h"

#include <optional>
#include <string>
#include <vector>

#include "frontend/sdl/alsa_quiet.h"
#include "frontend/sdl/resource_path.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/silent_audio.h"

namespace bv::frontend::sdl {
namespace {

constexpr const char* kExtensions[] = {".wav", ".ogg"};

// The open mixer. Clips and players hold it, so it closes after the last of them.
class Device {
 public:
  Device() : audio_((quiet_alsa_diagnostics(), SDL_INIT_AUDIO)) {
    if (!audio_.ok()) {
      error_ = SDL_GetError();
      return;
    }
    Mix_Init(MIX_INIT_OGG);
    open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_) error_ = Mix_GetError();
  }
  ~Device() {
    if (open_) Mix_CloseAudio();
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  [[nodiscard]] bool open() const { return open_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  int take_channel() {
    if (!free_.empty()) {
      const int c = free_.back();
      free_.pop_back();
      return c;
    }
    const int c = channels_++;
    Mix_AllocateChannels(channels_);
    return c;
  }
  void give_back(int channel) {
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    free_.push_back(channel);
  }

 private:
  SubsystemHold audio_;
  bool open_ = false;
  std::string error_;
  int channels_ = 0;
  std::vector<int> free_;
};

class MixerPlayer final : public engine::SoundPlayer {
 public:
  explicit MixerPlayer(std::shared_ptr<Device> device) : device_(std::move(device)), channel_(device_->take_channel()) {}
  ~MixerPlayer() override { device_->give_back(channel_); }
  MixerPlayer(const MixerPlayer&) = delete;
  MixerPlayer& operator=(const MixerPlayer&) = delete;

  void set_clip(engine::ClipRef clip) override { clip_ = std::move(clip); }
  [[nodiscard]] engine::ClipRef clip() const override { return clip_; }
  void play() override {
    const auto* chunk = clip_ ? static_cast<const Mix_Chunk*>(clip_->data.get()) : nullptr;
    if (!chunk) return;
    Mix_Volume(channel_, muted_ ? 0 : MIX_MAX_VOLUME);
    // SDL_mixer reads the chunk and never changes it.
    Mix_PlayChannel(channel_, const_cast<Mix_Chunk*>(chunk), loop_ ? -1 : 0);
  }
  void stop() override { Mix_HaltChannel(channel_); }
  void set_loop(bool loop) override { loop_ = loop; }
  void set_mute(bool mute) override {
    muted_ = mute;
    Mix_Volume(channel_, muted_ ? 0 : MIX_MAX_VOLUME);
  }
  [[nodiscard]] bool muted() const override { return muted_; }
  [[nodiscard]] bool playing() const override { return Mix_Playing(channel_) != 0; }

 private:
  std::shared_ptr<Device> device_;
  int channel_;
  engine::ClipRef clip_;
  bool loop_ = false;
  bool muted_ = false;
};

class FileAudio final : public engine::Audio {
 public:
  FileAudio(std::filesystem::path root, engine::Log& log, bool try_device) : root_(std::move(root)), log_(log), try_device_(try_device) {}

  engine::ClipRef load(std::string_view path) override {
    const auto file = find(path);
    if (!file) {
      log_.warning("Sound missing : " + std::string(path));
      return nullptr;
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->path = std::string(path);
    if (Device* d = device(); d && d->open()) {
      Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
      if (!chunk) {
        log_.warning("Sound unreadable : " + std::string(path) + " (" + Mix_GetError() + ")");
        return nullptr;
      }
      // The chunk keeps the device open: it must be freed before the mixer closes.
      clip->data = std::shared_ptr<const void>(chunk, [keep = device_](const void* c) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(const_cast<void*>(c)));
      });
    }
    return clip;
  }

  std::unique_ptr<engine::SoundPlayer> make_player() override {
    if (Device* d = device(); d && d->open()) return std::make_unique<MixerPlayer>(device_);
    return std::make_unique<SilentPlayer>();
  }

 private:
  std::optional<std::filesystem::path> find(std::string_view path) const {
    for (const char* ext : kExtensions) {
      const auto file = resource_file(root_, path, ext);
      std::error_code ec;
      if (file && std::filesystem::is_regular_file(*file, ec)) return file;
    }
    return std::nullopt;
  }

  // Opens the mixer on first use; once it failed, stays silent.
  Device* device() {
    if (!try_device_) return nullptr;
    if (!device_) {
      device_ = std::make_shared<Device>();
      if (!device_->open()) log_.warning("Sound device : none (" + device_->error() + "), playing silently");
    }
    return device_.get();
  }

  std::filesystem::path root_;
  engine::Log& log_;
  bool try_device_;
  std::shared_ptr<Device> device_;
};

}  // namespace

std::unique_ptr<engine::Audio> make_mixer_audio(std::filesystem::path root, engine::Log& log) {
  return std::make_unique<FileAudio>(std::move(root), log, true);
}

std::unique_ptr<engine::Audio> make_silent_audio(std::filesystem::path root, engine::Log& log) {
  return std::make_unique<FileAudio>(std::move(root), log, false);
}

}  // namespace bv::frontend::sdl
