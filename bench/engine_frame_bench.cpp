// One headless frame of a busy scene: 1,000 nodes, 200 running tweens and 200 waiting routines,
// beside the same tree with nothing running (the baseline of the ratio); and the idle tree
// whose pictures are buttons, with the keyboard's focus on one (the focus is checked each frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/node.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/tween.h"

namespace {

using namespace bv::engine;

constexpr double kStep = 1.0 / 60.0;

struct BusyScene {
  Log log;
  Scene scene{log, [](std::string_view) { return Texture{}; }};
  std::vector<std::shared_ptr<Node>> nodes;

  explicit BusyScene(bool busy, bool focused = false) {
    // Ten panels of a hundred nodes, each with a label or an image.
    for (int p = 0; p < 10; ++p) {
      auto panel = Node::make("panel" + std::to_string(p));
      scene.root().add(panel);
      for (int i = 0; i < 99; ++i) {
        auto n = Node::make(std::string("n").append(std::to_string(i)));
        if (i % 2 == 0) n->text.emplace().text = "label";
        else n->image.emplace();
        if (focused && i % 2 == 1) {
          n->rect.set_size({60, 40});
          n->rect.set_anchored_position({static_cast<float>(i * 6 - 300), static_cast<float>(p * 100 - 500)});
          n->button.emplace();
        }
        panel->add(n);
        nodes.push_back(n);
      }
      nodes.push_back(panel);
    }
    if (focused) {
      scene.input().queue_key("tab");
      scene.frame(kStep);
    }
    if (!busy) return;
    for (int i = 0; i < 200; ++i) {
      Sequence s;
      s.scale_to(nodes[i], {1.2f, 1.2f, 1}, 0.5).scale_to(nodes[i], {1, 1, 1}, 0.5).loops(-1);
      scene.tweens().play(std::move(s));
      nodes[200 + i]->start(wait_forever());
    }
  }
  static Routine wait_forever() {
    for (;;) co_await seconds(3600.0);
  }
};

void frame(benchmark::State& state, bool busy, bool focused = false) {
  BusyScene s(busy, focused);
  if (focused && !s.scene.input().focus().ring()) state.SkipWithError("no focus ring");
  for (auto _ : state) s.scene.frame(kStep);
}

void BM_FrameIdleTree(benchmark::State& state) { frame(state, false); }
void BM_FrameBusyTree(benchmark::State& state) { frame(state, true); }
void BM_FrameIdleTreeFocused(benchmark::State& state) { frame(state, false, true); }

}  // namespace

BENCHMARK(BM_FrameIdleTree);
BENCHMARK(BM_FrameBusyTree);
BENCHMARK(BM_FrameIdleTreeFocused);
BENCHMARK_MAIN();
