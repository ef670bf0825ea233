#include "frontend/headless/recording_audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using bv::frontend::headless::PlayJournal;
using bv::frontend::headless::RecordingAudio;
using bv::frontend::headless::RecordingPlayer;

namespace fs = std::filesystem;

TEST(RecordingAudio, JournalKeepsEveryPlayInOrderWithItsMuteState) {
  RecordingAudio audio;
  auto click = audio.make_player();
  auto music = audio.make_player();
  click->set_clip(audio.load("sounds/button_click"));
  music->set_clip(audio.load("sounds/background"));
  music->set_mute(true);
  click->play();
  music->play();
  click->set_mute(true);
  click->play();
  auto silent = audio.make_player();
  silent->play();  // no clip: nothing to play

  // The mute state is taken when play() is called: the click is false, then true after set_mute. A
  // muted play is still recorded, but one without a clip is not.
  EXPECT_EQ(audio.journal(), (PlayJournal{{"sounds/button_click", false}, {"sounds/background", true}, {"sounds/button_click", true}}));
  EXPECT_EQ(static_cast<RecordingPlayer&>(*click).plays(), 2u);
  EXPECT_EQ(static_cast<RecordingPlayer&>(*silent).plays(), 0u);
  EXPECT_TRUE(click->playing());
  click->stop();
  EXPECT_FALSE(click->playing());
  EXPECT_EQ(click->clip()->path, "sounds/button_click");
}

TEST(RecordingAudio, ClipsLoadOnlyForFilesBelowTheResourceFolder) {
  const fs::path root = fs::temp_directory_path() / ("bv_headless_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(root / "assets" / "sounds");
  // Four bytes are enough because loading is decided by the path and the file, not by the sound
  // data.
  std::ofstream(root / "assets" / "sounds" / "button_click.wav") << "RIFF";
  // This file exists, so the cases that point at it fail for their path and not for a missing
  // file.
  std::ofstream(root / "secret.wav") << "RIFF";
  RecordingAudio audio(root / "assets");
  const std::string outside = (root / "secret.wav").string();
  const struct {
    std::string path;
    bool loads;
  } cases[] = {
      {"sounds/button_click", true},
      {"sounds/button_click.wav", true},
      {"sounds/missing", false},
      {"sounds", false},  // a folder is not a clip
      {"../secret", false},
      {"sounds/../../secret", false},
      {outside, false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(audio.load(c.path) != nullptr, c.loads) << c.path;
  fs::remove_all(root);
}
