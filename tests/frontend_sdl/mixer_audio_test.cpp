// The mixer runs on SDL's "dummy" audio driver here: it mixes in real time into nothing, so
// channel state (playing, cut off, ended) is real without a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/sdl/mixer_audio.h"
#include "frontend_sdl/pixels.h"
#include "frontend_sdl/wav_file.h"

namespace bv::test {
namespace {

struct SoundFolder {
  std::filesystem::path root = fresh_dir("sounds");
  engine::Log log;
  std::vector<std::string> warnings;

  explicit SoundFolder(const char* driver) {
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    std::filesystem::create_directories(root / "sounds");
    write_wav(root / "sounds" / "short.wav", 0.05);
    write_wav(root / "sounds" / "long.wav", 2.0);
    log.set_stderr_level(engine::LogLevel::error);
    log.add_observer([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::warning) warnings.emplace_back(line);
    });
  }
};

bool becomes(const engine::SoundPlayer& p, bool playing, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < end) {
    if (p.playing() == playing) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return p.playing() == playing;
}

TEST(MixerAudio, EachPlayerPlaysOneClipOnItsOwnChannel) {
  SoundFolder f("dummy");
  auto audio = frontend::sdl::make_mixer_audio(f.root, f.log);
  audio->open_device();
  const auto long_clip = audio->load("sounds/long");
  const auto short_clip = audio->load("sounds/short");
  ASSERT_NE(long_clip, nullptr);
  ASSERT_NE(long_clip->data, nullptr);
  ASSERT_TRUE(f.warnings.empty()) << "the dummy device should open: " << f.warnings[0];

  auto music = audio->make_player();
  auto effects = audio->make_player();
  music->set_clip(long_clip);
  music->set_loop(true);
  music->play();
  effects->set_clip(short_clip);
  effects->play();
  EXPECT_TRUE(music->playing());
  EXPECT_TRUE(effects->playing());
  // The short effect ends by itself; the music on its own channel plays on.
  EXPECT_TRUE(becomes(*effects, false, std::chrono::milliseconds(1500)));
  EXPECT_TRUE(music->playing());

  // Muting keeps the sound going, silently; stop ends it.
  music->set_mute(true);
  EXPECT_TRUE(music->muted());
  EXPECT_TRUE(music->playing());
  music->stop();
  EXPECT_FALSE(music->playing());

  // Playing another clip on the same player cuts off the first.
  effects->set_clip(long_clip);
  effects->play();
  effects->set_clip(short_clip);
  effects->play();
  EXPECT_TRUE(becomes(*effects, false, std::chrono::milliseconds(1500))) << "the long clip should have been cut off";
}

TEST(MixerAudio, MissingAndEscapingClipsAreNullWithOneWarning) {
  SoundFolder f("dummy");
  auto audio = frontend::sdl::make_mixer_audio(f.root, f.log);
  for (const char* path : {"sounds/none", "../sounds/short", "/sounds/short"}) {
    f.warnings.clear();
    EXPECT_EQ(audio->load(path), nullptr) << path;
    EXPECT_EQ(f.warnings.size(), 1u) << path;
  }
}

TEST(MixerAudio, WithoutADeviceItWarnsOnceAndPlaysSilentlyTheSameWay) {
  SoundFolder f("no-such-audio-driver");
  auto audio = frontend::sdl::make_mixer_audio(f.root, f.log);
  audio->open_device();
  audio->open_device();
  const auto clip = audio->load("sounds/short");
  auto player = audio->make_player();
  auto other = audio->make_player();
  ASSERT_NE(clip, nullptr) << "a clip whose file exists still loads";
  EXPECT_EQ(clip->path, "sounds/short");
  ASSERT_EQ(f.warnings.size(), 1u);
  EXPECT_NE(f.warnings[0].find("Sound device : "), std::string::npos) << f.warnings[0];

  EXPECT_FALSE(player->playing());
  player->play();
  EXPECT_FALSE(player->playing()) << "nothing to play without a clip";
  player->set_clip(clip);
  player->set_mute(true);
  player->play();
  EXPECT_TRUE(player->playing());
  EXPECT_TRUE(player->muted());
  EXPECT_FALSE(other->playing());
  player->stop();
  EXPECT_FALSE(player->playing());
  EXPECT_EQ(audio->load("sounds/none"), nullptr);
}

// SDL's "disk" driver writes what the mixer hands the device into a file: the mix itself. The
// players are set up and started before the device opens, as the game does while its window
// opens: they sound once it is open.
struct MixedOutput {
  std::vector<std::int16_t> samples;
  int peak() const {
    int p = 0;
    for (std::int16_t v : samples) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
  }
};

MixedOutput mix_of(int players, bool muted) {
  SoundFolder f("disk");
  const auto file = f.root / "mixed.raw";
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    auto audio = frontend::sdl::make_mixer_audio(f.root, f.log);
    const auto clip = audio->load("sounds/long");
    std::vector<std::unique_ptr<engine::SoundPlayer>> voices;
    for (int i = 0; i < players; ++i) {
      voices.push_back(audio->make_player());
      voices.back()->set_clip(clip);
      voices.back()->set_mute(muted);
      voices.back()->play();
    }
    audio->open_device();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ::unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(file, std::ios::binary);
  MixedOutput out;
  std::int16_t v = 0;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) out.samples.push_back(v);
  return out;
}

TEST(MixerAudio, VoicesAddUpAndMutedOnesAddNothing) {
  const MixedOutput one = mix_of(1, false);
  const MixedOutput two = mix_of(2, false);
  const MixedOutput muted = mix_of(2, true);
  ASSERT_GT(one.samples.size(), 4000u) << "the disk device wrote nothing";
  // The test tone peaks at 8000; two voices of it add up to twice that.
  EXPECT_NEAR(one.peak(), 8000, 400);
  EXPECT_NEAR(two.peak(), 16000, 800);
  EXPECT_EQ(muted.peak(), 0);
}

TEST(SilentAudio, FindsTheSameClipsAsTheMixer) {
  SoundFolder f("dummy");
  auto audio = frontend::sdl::make_silent_audio(f.root, f.log);
  EXPECT_NE(audio->load("sounds/long"), nullptr);
  EXPECT_EQ(audio->load("sounds/../sounds/long"), nullptr);
  EXPECT_TRUE(f.warnings.size() == 1u);
}

}  // namespace
}  // namespace bv::test
