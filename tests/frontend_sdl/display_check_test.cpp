// A window start without a display says so at once instead of drawing nowhere.
#include "frontend/sdl/display_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using bv::frontend::sdl::missing_display;
using bv::frontend::sdl::unseen_video_driver;

// Checks the two questions asked about a window start, each answered with a message or with
// nothing. missing_display reads the environment through a lookup function, so the cases supply
// their own variables and leave the process's alone. unseen_video_driver compares the driver in
// use with the one asked for.
TEST(DisplayCheck, AWindowNeedsADisplayOrAnAskedDriver) {
  struct Case {
    std::map<std::string, std::string> env;
    bool missing;
  };
  const std::vector<Case> cases = {
      {{}, true},
      {{{"DISPLAY", ""}}, true},
      {{{"DISPLAY", ":0"}}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
      {{{"SDL_VIDEODRIVER", "offscreen"}}, false},
  };
  for (const Case& c : cases) {
    // Answers as getenv does: null for an unset variable, an empty string for one set to nothing.
    // Both count as no display.
    const auto why = missing_display([&c](const char* name) {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    ASSERT_EQ(why.has_value(), c.missing) << (c.env.empty() ? "no variables" : c.env.begin()->first);
    if (why) {
      EXPECT_NE(why->find("DISPLAY"), std::string::npos) << *why;
      EXPECT_NE(why->find("--headless"), std::string::npos) << *why;
    }
  }
}

// Null and "" both mean that no driver was asked for, so "dummy" is accepted when requested and
// reported when it was merely the fallback.
TEST(DisplayCheck, ADriverThatShowsNothingIsAnErrorUnlessAskedFor) {
  EXPECT_FALSE(unseen_video_driver("x11", nullptr));
  EXPECT_FALSE(unseen_video_driver("wayland", ""));
  EXPECT_FALSE(unseen_video_driver("dummy", "dummy")) << "tests ask for it";
  const auto fallback = unseen_video_driver("offscreen", nullptr);
  ASSERT_TRUE(fallback);
  EXPECT_NE(fallback->find("offscreen"), std::string::npos) << *fallback;
  EXPECT_TRUE(unseen_video_driver("dummy", ""));
}

}  // namespace
