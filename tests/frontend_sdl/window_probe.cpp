// A window on a scene with one button and a list, for the window test: every click on the
// button appends a line to the output file, and so does every release of Escape and every
// change of the list's scroll offset ("scroll 90"); after the wanted number of clicks the
// window closes itself.
//   window_probe OUT_FILE CLICKS [software|accelerated]
#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/controller.h"
#include "frontend/sdl/window.h"

using namespace bv;

namespace {

// Notes each release of the back key.
class BackKeyNote : public engine::Controller {
 public:
  explicit BackKeyNote(std::string out) : out_(std::move(out)) {}
  void on_frame() override {
    if (scene().input().back_released()) std::ofstream(out_, std::ios::app) << "back" << std::endl;
  }

 private:
  std::string out_;
};

// Notes each change of its viewport's scroll offset.
class ScrollNote : public engine::Controller {
 public:
  explicit ScrollNote(std::string out) : out_(std::move(out)) {}
  void on_after_frame() override {
    const long offset = std::lround(node().scroll->offset);
    if (offset == last_) return;
    last_ = offset;
    std::ofstream(out_, std::ios::app) << "scroll " << offset << std::endl;
  }

 private:
  std::string out_;
  long last_ = 0;
};

// A viewport spanning view (100, 560) to (620, 1000) over content 1,000 units tall.
void add_list(engine::Node& parent, const std::string& out) {
  auto list = engine::Node::make("list");
  list->rect.anchor_min = list->rect.anchor_max = {0, 0};
  list->rect.offset_min = {100, 560};
  list->rect.offset_max = {620, 1000};
  list->scroll.emplace();
  auto content = engine::Node::make("content");
  content->rect.anchor_min = {0, 1};
  content->rect.anchor_max = {1, 1};
  content->rect.offset_min = {0, -1000};
  content->rect.offset_max = {0, 0};
  list->add(content);
  parent.add(list);
  list->add_controller(std::make_unique<ScrollNote>(out));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: window_probe OUT_FILE CLICKS [software|accelerated]\n";
    return 2;
  }
  const std::string out = argv[1];
  const int wanted = std::stoi(argv[2]);
  frontend::sdl::WindowOptions options;
  options.title = "Brainvale probe";
  if (argc > 3) {
    const auto choice = frontend::sdl::parse_renderer_choice(argv[3]);
    if (!choice) return 2;
    options.renderer = *choice;
  }

  engine::Log log;
  engine::Scene scene(log, [](std::string_view) { return engine::Texture{}; });
  auto back = engine::Node::make("back");
  back->rect.anchor_min = {0, 0};
  back->rect.anchor_max = {1, 1};
  back->rect.offset_min = back->rect.offset_max = {0, 0};
  back->image.emplace().color = {30, 40, 90, 255};
  scene.root().add(back);
  back->add_controller(std::make_unique<BackKeyNote>(out));

  // 300 x 120 centred on view (360, 400).
  auto play = engine::Node::make("play");
  play->rect.anchor_min = play->rect.anchor_max = {0, 0};
  play->rect.offset_min = {210, 340};
  play->rect.offset_max = {510, 460};
  play->image.emplace().color = {240, 140, 20, 255};
  auto& button = play->button.emplace();
  auto label = engine::Node::make("label");
  label->rect.anchor_min = {0, 0};
  label->rect.anchor_max = {1, 1};
  label->rect.offset_min = label->rect.offset_max = {0, 0};
  label->text.emplace().text = "Play";
  play->add(label);
  scene.root().add(play);
  add_list(scene.root(), out);

  int clicks = 0;
  const engine::Connection click = button.on_click.attach([&] {
    std::ofstream(out, std::ios::app) << "click " << ++clicks << std::endl;
    if (clicks >= wanted) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  const int code = frontend::sdl::run_window(scene, options, log);
  std::ofstream(out, std::ios::app) << "closed " << code << std::endl;
  SDL_Quit();  // also ends SDL's desktop-bus connection, which subsystem holds leave open
  return code;
}
