#include "frontend/sdl/audio_device.h"

#include <algorithm>
#include <cstring>

#include "frontend/sdl/alsa_quiet.h"

namespace bv::frontend::sdl {

struct AudioDevice::Voice {
  std::shared_ptr<const Samples> clip;  // touched under the device lock only
  std::size_t position = 0;
  bool loop = false;
  bool active = false;
  bool silent = false;
  bool taken = false;
};

namespace {

constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 2;

// Holds the device lock for a scope: the mixing callback never sees a voice half changed.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) {
    if (id_ != 0) SDL_LockAudioDevice(id_);
  }
  ~DeviceLock() {
    if (id_ != 0) SDL_UnlockAudioDevice(id_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};

}  // namespace

AudioDevice::AudioDevice() : audio_((quiet_alsa_diagnostics(), SDL_INIT_AUDIO)) {
  if (!audio_.ok()) {
    error_ = SDL_GetError();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = kFormat;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &AudioDevice::mix;
  want.userdata = this;
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);  // SDL converts to the real device
  if (id_ == 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_PauseAudioDevice(id_, 0);
}

AudioDevice::~AudioDevice() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);  // stops the callback before the voices go
}

std::shared_ptr<const Samples> AudioDevice::load_wav(const std::filesystem::path& file, std::string& error) const {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.c_str(), &spec, &data, &length) == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(data, &SDL_FreeWAV);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat, kChannels, kRate) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buffer.data(), data, length);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  auto samples = std::make_shared<Samples>();
  samples->frames.resize(bytes / sizeof(std::int16_t));
  std::memcpy(samples->frames.data(), buffer.data(), samples->frames.size() * sizeof(std::int16_t));
  return samples;
}

AudioDevice::Voice* AudioDevice::take_voice() {
  const DeviceLock lock(id_);
  for (auto& v : voices_) {
    if (!v->taken) {
      v->taken = true;
      return v.get();
    }
  }
  voices_.push_back(std::make_unique<Voice>());
  voices_.back()->taken = true;
  return voices_.back().get();
}

void AudioDevice::give_back(Voice* voice) {
  const DeviceLock lock(id_);
  *voice = Voice{};
}

void AudioDevice::play(Voice* voice, std::shared_ptr<const Samples> clip, bool loop) {
  const DeviceLock lock(id_);
  voice->clip = std::move(clip);
  voice->position = 0;
  voice->loop = loop;
  voice->active = voice->clip && !voice->clip->frames.empty();
}

void AudioDevice::stop(Voice* voice) {
  const DeviceLock lock(id_);
  voice->active = false;
}

void AudioDevice::set_volume(Voice* voice, bool silent) {
  const DeviceLock lock(id_);
  voice->silent = silent;
}

bool AudioDevice::playing(const Voice* voice) const {
  const DeviceLock lock(id_);
  return voice->active;
}

void AudioDevice::mix(void* self, Uint8* stream, int bytes) {
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  static_cast<AudioDevice*>(self)->mix_into(reinterpret_cast<std::int16_t*>(stream),
                                            static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

// Runs on SDL's audio thread with the device lock held.
void AudioDevice::mix_into(std::int16_t* out, std::size_t samples) {
  for (auto& voice : voices_) {
    Voice& v = *voice;
    if (!v.active || !v.clip) continue;
    const auto& frames = v.clip->frames;
    for (std::size_t i = 0; i < samples && v.active; ++i) {
      if (!v.silent) out[i] = static_cast<std::int16_t>(std::clamp(out[i] + frames[v.position], -32768, 32767));
      if (++v.position >= frames.size()) {
        v.position = 0;
        v.active = v.loop;
      }
    }
  }
}

}  // namespace bv::frontend::sdl
