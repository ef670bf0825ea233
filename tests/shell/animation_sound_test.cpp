/*
 * Runs the director's shared scale animations on the scene's clock and checks the sound switch
 * against the journal of a recording audio. Each animation is a table row fed to one parameterised
 * test, which looks at the scale right after the call, the moment done is called and the final
 * size. The sound test flips the switch off and on again, reading icons, mute flags and journal on
 * the way.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace bv::test {
namespace {

struct AnimationCase {
  const char* name;
  void (*run)(const std::shared_ptr<engine::Node>&, std::function<void()>);
  engine::Vec3 start_scale;   // set before the animation
  engine::Vec3 first_scale;   // right after the call, before any frame
  double total;
};

// The start scales are neither 0 nor 1, so the jump to 0 on opening and to 1 on closing is
// visible; the button keeps the scale it had.
const AnimationCase kAnimations[] = {
    {"button", &Director::ButtonAnimation, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}, 0.25},
    {"open_popup", &Director::OpenPopUpAnimation, {0.7f, 0.7f, 1}, {0, 0, 0}, 0.5},
    {"close_popup", &Director::ClosePopUpAnimation, {0.3f, 0.3f, 1}, {1, 1, 1}, 0.3},
};

class SharedAnimation : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(SharedAnimation, RunsItsTotalEndsAtFullSizeAndCallsDoneOnce) {
  ShellFixture f;
  f.frames(1);
  auto node = ShellFixture::screen("target", true);
  f.scene.root().add(node);
  node->scale = GetParam().start_scale;
  int done = 0;
  double done_at = -1;
  GetParam().run(node, [&] {
    ++done;
    done_at = f.scene.clock().now();
  });
  EXPECT_FLOAT_EQ(node->scale.x, GetParam().first_scale.x);
  const double start = f.scene.clock().now();
  // The extra half second would expose a second call of done.
  f.advance(GetParam().total + 0.5);
  EXPECT_EQ(done, 1);
  // The end is noticed on a frame, so it may come up to one step late; the small addend absorbs
  // rounding.
  EXPECT_NEAR(done_at - start, GetParam().total, ShellFixture::kStep + 1e-6);
  EXPECT_FLOAT_EQ(node->scale.x, 1);
  EXPECT_FLOAT_EQ(node->scale.y, 1);
}

// Row names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SharedAnimation, ::testing::ValuesIn(kAnimations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonAnimation, WithoutDoneStillClicksAndSquashes) {
  ShellFixture f;
  f.frames(1);
  auto node = ShellFixture::screen("button", true);
  f.scene.root().add(node);
  Director::ButtonAnimation(node);
  f.frames(3);
  EXPECT_NE(node->scale.x, 1);
  ASSERT_EQ(f.audio->journal().size(), 1u);
  EXPECT_EQ(f.audio->journal()[0].clip, "button_click");
}

TEST(SoundSwitch, TogglesIconMutesEverythingAndReturns) {
  ShellFixture f;
  f.frames(1);
  EXPECT_TRUE(SoundManager::IsSoundOn(f.scene));
  EXPECT_EQ(Director::GetSound(f.scene)->path, "Button/sound_on");
  // SetSound flips the switch and returns the icon for the new state, while GetSound only reads
  // it.
  EXPECT_EQ(Director::SetSound(f.scene)->path, "Button/sound_off");
  EXPECT_FALSE(SoundManager::IsSoundOn(f.scene));
  EXPECT_TRUE(f.sound->effect_player()->muted());
  EXPECT_TRUE(f.sound->music_player()->muted());
  SoundManager::Play_ButtonClick(f.scene);
  SoundManager::Play_CorrectAnswer(f.scene);
  SoundManager::Play_WrongAnswer(f.scene);  // no clip set: skipped either way
  EXPECT_TRUE(f.audio->journal().empty());
  EXPECT_EQ(Director::SetSound(f.scene)->path, "Button/sound_on");
  EXPECT_FALSE(f.sound->music_player()->muted());
  SoundManager::Play_ButtonClick(f.scene);
  SoundManager::Play_CorrectAnswer(f.scene);
  // Only the two plays since unmuting are counted: muted ones are dropped, not kept for later.
  ASSERT_EQ(f.audio->journal().size(), 2u);
  EXPECT_EQ(f.audio->journal()[1].clip, "correct_answer");
  EXPECT_EQ(f.sound->effect_player()->clip()->path, "correct_answer");
}

}  // namespace
}  // namespace bv::test
