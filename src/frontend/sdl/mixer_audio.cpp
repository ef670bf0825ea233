/*
 * Loads sound files as clips and makes the players that sound them, on a real device or silently.
 * Clips loaded before the device opens are queued and decoded on a background thread once it does;
 * after that, loading decodes at once. Players and the decoding thread share ownership of the
 * device, so it outlives whichever of them ends last. Without a device, clips still load but carry
 * no sound data.
 */
#include "frontend/sdl/mixer_audio.h"

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/sdl/audio_device.h"
#include "platform/files/resource_path.h"
#include "frontend/sdl/sdl_handles.h"
#include "frontend/sdl/silent_audio.h"

namespace bv::frontend::sdl {
namespace {

constexpr const char* kExtensions[] = {".wav"};

// Holds one voice of the device from construction to destruction. Copying is barred because two
// copies would give the same voice back twice.
class DevicePlayer final : public engine::SoundPlayer {
 public:
  explicit DevicePlayer(std::shared_ptr<AudioDevice> device) : device_(std::move(device)), voice_(device_->take_voice()) {}
  ~DevicePlayer() override { device_->give_back(voice_); }
  DevicePlayer(const DevicePlayer&) = delete;
  DevicePlayer& operator=(const DevicePlayer&) = delete;

  void set_clip(engine::ClipRef clip) override { clip_ = std::move(clip); }
  [[nodiscard]] engine::ClipRef clip() const override { return clip_; }
  void play() override {
    if (!clip_ || !clip_->data) return;
    // The cast is unchecked: it relies on the data being the Clip that FileAudio::load stored. The
    // loop flag is handed over here, so set_loop takes effect at the next play.
    device_->play(voice_, std::static_pointer_cast<const Clip>(clip_->data), loop_);
  }
  void stop() override { device_->stop(voice_); }
  void set_loop(bool loop) override { loop_ = loop; }
  void set_mute(bool mute) override {
    muted_ = mute;
    device_->set_volume(voice_, mute);
  }
  [[nodiscard]] bool muted() const override { return muted_; }
  [[nodiscard]] bool playing() const override { return device_->playing(voice_); }

 private:
  // Must stay declared before the voice, whose initializer takes it from this member.
  std::shared_ptr<AudioDevice> device_;
  AudioDevice::Voice* voice_;
  engine::ClipRef clip_;
  bool loop_ = false;
  bool muted_ = false;
};

class FileAudio final : public MixerAudio {
 public:
  FileAudio(std::filesystem::path root, engine::Log& log, bool mixing)
      : root_(std::move(root)), log_(log), device_(mixing ? std::make_shared<AudioDevice>() : nullptr) {}

  ~FileAudio() override {
    // Destroying a thread that is still joinable would end the program, and the thread also uses
    // the log by reference.
    if (decoder_.joinable()) decoder_.join();
  }
  FileAudio(const FileAudio&) = delete;
  FileAudio& operator=(const FileAudio&) = delete;

  // Clips are decoded once there is a device to hear them: those loaded so far on a thread of
  // their own, so that neither the start nor the frames wait for them; later ones at once.
  void open_device() override {
    // Only the first call tries the device; a failed start is not repeated.
    if (!device_ || std::exchange(device_tried_, true)) return;
    if (!device_->start()) {
      log_.warning("Sound device : none (" + device_->error() + "), playing silently");
      return;
    }
    // The queue is moved into the thread, so later loads cannot touch the list it is reading.
    decoder_ = std::thread([device = device_, clips = std::move(undecoded_), &log = log_] {
      for (const auto& clip : clips) decode(*device, *clip, log);
    });
  }

  engine::ClipRef load(std::string_view path) override {
    const auto file = find(path);
    if (!file) {
      log_.warning("Sound missing : " + std::string(path));
      // A missing file gives a null clip, whereas one that exists but cannot be decoded still
      // gives a clip, with a warning.
      return nullptr;
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->path = std::string(path);
    // If the device was tried and is not open, the clip is neither decoded nor queued.
    if (device_) {
      auto sound = std::make_shared<Clip>(Clip{*file, nullptr});
      if (device_->open())
        decode(*device_, *sound, log_);
      else if (!device_tried_)
        undecoded_.push_back(sound);
      clip->data = std::move(sound);
    }
    return clip;
  }

  std::unique_ptr<engine::SoundPlayer> make_player() override {
    if (device_) return std::make_unique<DevicePlayer>(device_);
    return std::make_unique<SilentPlayer>();
  }

 private:
  std::optional<std::filesystem::path> find(std::string_view path) const {
    for (const char* ext : kExtensions) {
      const auto file = platform::resource_file(root_, path, ext);
      // With an error code, a failed file check counts as not found instead of throwing.
      std::error_code ec;
      if (file && std::filesystem::is_regular_file(*file, ec)) return file;
    }
    return std::nullopt;
  }

  std::filesystem::path root_;
  engine::Log& log_;
  static void decode(AudioDevice& device, const Clip& clip, engine::Log& log) {
    std::string error;
    auto samples = AudioDevice::load_wav(clip.file, error);
    if (!samples) log.warning("Sound unreadable : " + clip.file.string() + " (" + error + ")");
    // Runs after a failed read too, handing over empty samples.
    device.fill(clip, std::move(samples));
  }

  std::shared_ptr<AudioDevice> device_;  // none: silent players
  bool device_tried_ = false;
  std::vector<std::shared_ptr<const Clip>> undecoded_;
  std::thread decoder_;
};

}  // namespace

std::unique_ptr<MixerAudio> make_mixer_audio(std::filesystem::path root, engine::Log& log) {
  return std::make_unique<FileAudio>(std::move(root), log, true);
}

std::unique_ptr<MixerAudio> make_silent_audio(std::filesystem::path root, engine::Log& log) {
  return std::make_unique<FileAudio>(std::move(root), log, false);
}

}  // namespace bv::frontend::sdl
