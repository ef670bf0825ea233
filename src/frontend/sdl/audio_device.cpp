/*
 * Mixes the playing voices into SDL's audio callback and decodes WAV files to the one format the
 * mixer uses. Callers take a voice, play clips on it and give it back, while SDL's audio thread
 * reads the same voices; the mutex guards both sides. A clip may be played before its samples
 * exist: the voice stays active at position 0 until fill delivers them. Voices need no open
 * device, but without one no callback runs and their positions stand still.
 */
#include "frontend/sdl/audio_device.h"

#include <algorithm>
#include <cstring>

#include "frontend/sdl/alsa_quiet.h"

namespace bv::frontend::sdl {

struct AudioDevice::Voice {
  std::shared_ptr<const Clip> clip;  // touched under the mixer's lock only
  // Index of the next 16-bit value in the clip, not of a left and right pair, so it moves by 2 per
  // stereo frame.
  std::size_t position = 0;
  bool loop = false;
  bool active = false;
  bool silent = false;
  // Set while a caller holds the voice; take_voice hands out only voices where it is false.
  bool taken = false;
};

namespace {

constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 2;

}  // namespace

AudioDevice::AudioDevice() = default;

bool AudioDevice::start() {
  // A second call opens nothing again and just reports whether the first one succeeded.
  if (audio_) return open();
  // Must come before the audio subsystem starts, since the probing there is what makes ALSA print.
  quiet_alsa_diagnostics();
  if (!audio_.emplace(SDL_INIT_AUDIO).ok()) {
    error_ = SDL_GetError();
    return false;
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
    return false;
  }
  // SDL opens a device paused; without this call the callback would never run.
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

AudioDevice::~AudioDevice() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);  // stops the callback before the voices go
}

std::shared_ptr<const Samples> AudioDevice::load_wav(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.c_str(), &spec, &data, &length) == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // Frees SDL's buffer on each return below, including the failed ones.
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(data, &SDL_FreeWAV);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat, kChannels, kRate) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL converts in place and the data may grow on the way, so the buffer must hold len_mult times
  // the source: 1000 bytes with a len_mult of 4 need 4000.
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buffer.data(), data, length);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // len_cvt is the size after a conversion; when none was needed the source length stands.
  const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  auto samples = std::make_shared<Samples>();
  samples->frames.resize(bytes / sizeof(std::int16_t));
  std::memcpy(samples->frames.data(), buffer.data(), samples->frames.size() * sizeof(std::int16_t));
  return samples;
}

AudioDevice::Voice* AudioDevice::take_voice() {
  const std::lock_guard lock(mutex_);
  for (auto& v : voices_) {
    if (!v->taken) {
      v->taken = true;
      return v.get();
    }
  }
  // Voices are held by pointer, so those already handed out keep their address when the vector
  // grows.
  voices_.push_back(std::make_unique<Voice>());
  voices_.back()->taken = true;
  return voices_.back().get();
}

// The reset also clears taken, so the next take_voice may hand this voice to someone else; the
// caller must not use the pointer afterwards.
void AudioDevice::give_back(Voice* voice) {
  const std::lock_guard lock(mutex_);
  *voice = Voice{};
}

void AudioDevice::fill(const Clip& clip, std::shared_ptr<const Samples> samples) {
  const std::lock_guard lock(mutex_);
  clip.samples = std::move(samples);
  for (auto& v : voices_) {
    // A clip without sound ends at once.
    if (v->clip.get() == &clip && clip.samples && clip.samples->frames.empty()) v->active = false;
  }
}

void AudioDevice::play(Voice* voice, std::shared_ptr<const Clip> clip, bool loop) {
  const std::lock_guard lock(mutex_);
  voice->clip = std::move(clip);
  voice->position = 0;
  voice->loop = loop;
  // A clip not yet decoded counts as playing; only one known to be empty does not start.
  voice->active = voice->clip && !(voice->clip->samples && voice->clip->samples->frames.empty());
}

void AudioDevice::stop(Voice* voice) {
  const std::lock_guard lock(mutex_);
  voice->active = false;
}

// A silent voice is not paused: mix_into still advances it, so it comes back at the place it would
// have reached.
void AudioDevice::set_volume(Voice* voice, bool silent) {
  const std::lock_guard lock(mutex_);
  voice->silent = silent;
}

bool AudioDevice::playing(const Voice* voice) const {
  const std::lock_guard lock(mutex_);
  return voice->active;
}

void AudioDevice::mix(void* self, Uint8* stream, int bytes) {
  // SDL does not clear the buffer, and mix_into adds to what is there.
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  auto& device = *static_cast<AudioDevice*>(self);
  const std::lock_guard lock(device.mutex_);
  device.mix_into(reinterpret_cast<std::int16_t*>(stream),
                                            static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

// Runs on SDL's audio thread with the mixer's lock held.
void AudioDevice::mix_into(std::int16_t* out, std::size_t samples) {
  for (auto& voice : voices_) {
    Voice& v = *voice;
    // A voice whose clip is not decoded yet is skipped without moving, so it later sounds from the
    // start.
    if (!v.active || !v.clip || !v.clip->samples || v.clip->samples->frames.empty()) continue;
    const auto& frames = v.clip->samples->frames;
    for (std::size_t i = 0; i < samples && v.active; ++i) {
      // The sum is an int, so it cannot wrap: 30000 + 10000 gives 40000, which is clamped to
      // 32767.
      if (!v.silent) out[i] = static_cast<std::int16_t>(std::clamp(out[i] + frames[v.position], -32768, 32767));
      if (++v.position >= frames.size()) {
        v.position = 0;
        // A looping voice goes on from 0 within the same buffer; any other turns inactive, which
        // ends the inner loop.
        v.active = v.loop;
      }
    }
  }
}

}  // namespace bv::frontend::sdl
