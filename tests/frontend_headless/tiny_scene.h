#pragma once
// A small scene for driving scripts: a title label, a button with a label inside, and a label
// that a routine shows 2 s after the start.
//   UI            full view, counts back-key releases
//   UI/title      label "Play"
//   UI/playbtn    button 200 x 100 at the centre of the view, counts clicks
//   UI/playbtn/label  label "Start"
//   UI/later      label "Welcome", hidden until 2 s have passed
// and, on request (add_list), a list over the upper part of the view:
//   UI/list       scroll view 400 x 300, its top at y 1090, over 1,090 units of content
//   UI/list/content/row0 ... row9  buttons 300 x 100, 110 apart from the content's top, each
//                 counting its clicks
// and, on request (add_answers), a row of four answer buttons 150 x 80 below the centre, each
// counting its clicks:
//   UI/answers/a0  reads "Dog" with its own text
//   UI/answers/a1  and a2 both read "Cat" with a label inside ("label")
//   UI/answers/a3  reads "Snowy Owl" with a label inside a frame ("frame/label")
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/headless/script_driver.h"

namespace bv::test {

struct TinyScene {
  engine::Log log;
  engine::Scene scene{log, [](std::string_view) { return engine::Texture{}; }};
  std::shared_ptr<engine::Node> ui, title, button, later, list;
  int clicks = 0;
  engine::Connections links;
  int backs = 0;
  std::vector<int> row_clicks;
  std::vector<int> answer_clicks;

  TinyScene() {
    log.set_stderr_level(engine::LogLevel::error);
    ui = add(scene.root(), "UI");
    ui->rect.anchor_min = {0, 0};
    ui->rect.anchor_max = {1, 1};
    ui->rect.offset_min = ui->rect.offset_max = {0, 0};
    title = label(*ui, "title", "Play", {0, 400});
    button = add(*ui, "playbtn");
    button->rect.set_size({200, 100});
    button->image.emplace();
    button->button.emplace();
    links += button->button->on_click.attach([this] { ++clicks; });
    label(*button, "label", "Start", {0, 0});
    later = label(*ui, "later", "Welcome", {0, -400});
    later->hide();
    ui->add_controller(std::make_unique<BackCounter>(&backs));
    ui->start(show_after(later, 2.0));
  }

  void add_list() {
    list = add(*ui, "list");
    list->rect.set_size({400, 300});
    list->rect.set_anchored_position({0, 300});
    list->scroll.emplace();
    auto content = add(*list, "content");
    content->rect.anchor_min = {0, 1};
    content->rect.anchor_max = {1, 1};
    content->rect.offset_min = {0, -1090};
    content->rect.offset_max = {0, 0};
    for (int i = 0; i < 10; ++i) {
      auto row = add(*content, "row" + std::to_string(i));
      row->rect.anchor_min = row->rect.anchor_max = {0.5f, 1};
      row->rect.offset_min = {-150, -110.0f * static_cast<float>(i) - 100};
      row->rect.offset_max = {150, -110.0f * static_cast<float>(i)};
      row->image.emplace();
      row->button.emplace();
      row_clicks.push_back(0);
      links += row->button->on_click.attach([this, i] { ++row_clicks[static_cast<std::size_t>(i)]; });
    }
  }

  void add_answers() {
    auto answers = add(*ui, "answers");
    answers->rect.set_size({720, 80});
    answers->rect.set_anchored_position({0, -200});
    for (int i = 0; i < 4; ++i) {
      auto a = add(*answers, std::string("a").append(std::to_string(i)));
      a->rect.set_size({150, 80});
      a->rect.set_anchored_position({170.0f * static_cast<float>(i) - 255, 0});
      a->image.emplace();
      a->button.emplace();
      answer_clicks.push_back(0);
      links += a->button->on_click.attach([this, i] { ++answer_clicks[static_cast<std::size_t>(i)]; });
    }
    answers->child(0)->text.emplace().text = "Dog";
    label(*answers->child(1), "label", "Cat", {0, 0});
    label(*answers->child(2), "label", "Cat", {0, 0});
    label(*add(*answers->child(3), "frame"), "label", "Snowy Owl", {0, 0});
  }

  static std::shared_ptr<engine::Node> add(engine::Node& parent, const std::string& name) {
    auto n = engine::Node::make(name);
    parent.add(n);
    return n;
  }
  static std::shared_ptr<engine::Node> label(engine::Node& parent, const std::string& name, const std::string& text, engine::Vec2 at) {
    auto n = add(parent, name);
    n->rect.set_size({300, 80});
    n->rect.set_anchored_position(at);
    n->text.emplace();
    n->text->text = text;
    return n;
  }

 private:
  struct BackCounter : engine::Controller {
    explicit BackCounter(int* n) : count(n) {}
    int* count;
    void on_frame() override { *count += scene().input().back_released() ? 1 : 0; }
  };
  static engine::Routine show_after(std::shared_ptr<engine::Node> node, double s) {
    co_await engine::seconds(s);
    node->show();
  }
};

// Runs a script given as text; `out` collects what it prints.
struct ScriptRun {
  TinyScene tiny;
  frontend::headless::HeadlessRunner runner{tiny.scene};
  std::ostringstream out;
  frontend::headless::ScriptDriver driver;

  explicit ScriptRun(engine::Prefs* prefs = nullptr, frontend::headless::ShotFunction shot = {}) : driver(runner, out, prefs, std::move(shot)) {}

  frontend::headless::ScriptResult run(const std::string& script) {
    std::istringstream in(script);
    return driver.run(in);
  }
};

}  // namespace bv::test
