// The label check on a button: one line of text that fits its rectangle but reaches the button's
// sides is drawn over the rim of the art, so it is a fault; an inset, or a label that is not on a
// button, keeps clear of it. Clipping is reported whatever the label sits on.
#include "frontend/sdl/label_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene.h"

namespace bv::test {
namespace {

struct Case {
  const char* text;
  int inset;
  int min_size;
  bool on_button;
  const char* fault;  // a part of the one fault reported; empty: none
};

std::vector<std::string> problems_of(const Case& c) {
  engine::Log log;
  log.set_stderr_level(engine::LogLevel::error);
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }};
  auto ui = engine::Node::make("UI");
  scene.root().add(ui);
  auto button = engine::Node::make("button");
  ui->add(button);
  button->rect.set_size({300, 100});
  button->image.emplace();
  if (c.on_button) button->button.emplace();
  auto label = engine::Node::make("label");
  button->add(label);
  label->rect.anchor_min = {0, 0};
  label->rect.anchor_max = {1, 1};
  label->rect.offset_min = label->rect.offset_max = {0, 0};
  label->text.emplace();
  label->text->text = c.text;
  label->text->size = 40;
  label->text->wrap = false;
  label->text->min_size = c.min_size;
  label->text->inset = c.inset;
  frontend::sdl::FontCache fonts(std::filesystem::path(BV_SOURCE_ROOT) / "assets" / "fonts", log);
  return frontend::sdl::label_problems(fonts, *ui, 1.0f);
}

TEST(LabelCheck, OneLineTextOnAButtonKeepsClearOfItsSides) {
  const Case cases[] = {
      {"OK", 0, 20, true, ""},
      {"Privacy policy and terms of use", 0, 10, true, "runs onto the edge of its button"},
      {"Privacy policy and terms of use", 24, 10, true, ""},
      {"Privacy policy and terms of use", 0, 10, false, ""},
      {"Privacy policy and terms of use", 24, 36, true, "is clipped"},
  };
  for (const Case& c : cases) {
    const auto problems = problems_of(c);
    const std::string what = std::string(c.text) + ", inset " + std::to_string(c.inset) + (c.on_button ? ", on a button" : "");
    if (*c.fault == '\0') {
      EXPECT_TRUE(problems.empty()) << what << ": " << (problems.empty() ? "" : problems[0]);
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << what;
    EXPECT_NE(problems[0].find(c.fault), std::string::npos) << what << ": " << problems[0];
  }
}

}  // namespace
}  // namespace bv::test
