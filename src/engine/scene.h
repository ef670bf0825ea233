#pragma once
// The scene: the tree of nodes and the frame loop over one clock.
//
// One frame, in order: the clock advances; `before_frame` handlers run (finished transfers are
// handed out here); work posted from other threads runs (engine/frame_queue.h); queued input is
// handled (clicks, drags, the wheel); on_first_frame, then on_frame of every shown controller;
// routines whose wait is over resume; tweens and particles advance; layouts are applied, then
// viewports place their content (engine/scroll.h); on_after_frame; the frame is drawn
// (`render`); routines waiting for the end of the frame resume; nodes queued for destruction
// are removed, repeatedly until none are left.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/frame_queue.h"
#include "engine/hook.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/services.h"
#include "engine/sprites.h"
#include "engine/tween.h"

namespace bv::engine {

class Scene {
 public:
  Scene(Log& log, Sprites::Loader sprite_loader, Vec2 view_size = {720, 1280});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] Node& root() { return *root_; }
  // A node by its chain of names below the root ("UI/mainScreen/playbtn"), or null.
  [[nodiscard]] Node* find(std::string_view path) const { return root_->find(path); }

  void frame(double dt);

  [[nodiscard]] Clock& clock() { return clock_; }
  [[nodiscard]] Scheduler& routines() { return scheduler_; }
  [[nodiscard]] TweenSystem& tweens() { return tweens_; }
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] Log& log() { return log_; }
  [[nodiscard]] Sprites& sprites() { return sprites_; }
  [[nodiscard]] Services& services() { return services_; }
  // The scene's random numbers; its owner seeds it (tests keep the fixed default).
  [[nodiscard]] Random& random() { return random_; }
  // Where other threads hand work to the frame thread; shared, so posting stays safe while the
  // scene goes away.
  [[nodiscard]] const std::shared_ptr<FrameQueue>& frame_queue() const { return frame_queue_; }
  [[nodiscard]] Vec2 view_size() const { return view_size_; }
  // The player's text size: labels are drawn this many times their size (1, 1.25 or 1.5) and
  // shrink to fit their rectangle (frontend/sdl/text_layout.h).
  [[nodiscard]] float text_scale() const { return text_scale_; }
  void set_text_scale(float scale) { text_scale_ = scale; }

  // A node about to be shown (a pop-up whose opener is on screen): a front end that draws may
  // prepare what its first drawing needs, its texts, in the frames before, a few a frame. Only
  // the latest few asked for are kept.
  void prepare_ahead(const std::weak_ptr<const Node>& node);
  [[nodiscard]] std::vector<std::weak_ptr<const Node>> take_prepare_ahead() { return std::exchange(prepare_ahead_, {}); }

  // Makes an active copy of a template node as the last child of `parent`.
  using Instantiator = std::function<std::shared_ptr<Node>(const Node& template_node)>;
  void set_instantiator(Instantiator fn) { instantiator_ = std::move(fn); }
  Node& instantiate(const Node& template_node, Node& parent);

  void queue_destroy(std::shared_ptr<Node> node);
  // Runs `fn` after the frame's routines, with the nodes queued for destruction.
  void defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

  // Runs before each frame's input (the HTTP client hands out finished transfers here).
  Hook<> before_frame;
  // Draws the frame; front ends that show the scene set it.
  std::function<void()> render;
  // The player's language for a text of the scene file, which is English; set before loading
  // (i18n/). Without it texts stay as written.
  std::function<std::string(std::string_view)> translate;

  // True while something changes every frame (tweens, particles, routines polling, input).
  [[nodiscard]] bool animating() const;
  // The next time a routine wakes, or a negative value.
  [[nodiscard]] double next_wake() const { return scheduler_.next_wake(); }

  // Simulates a tap at a point: press and release in the same frame.
  void tap(Vec2 point);

 private:
  struct Live {
    std::weak_ptr<Node> node;
    Controller* controller;
  };
  void handle_input();
  void collect(Node& n);
  void flush_destroyed();
  void update_particles(double dt);
  static void apply_layout(Node& n);

  Log& log_;
  std::shared_ptr<FrameQueue> frame_queue_ = std::make_shared<FrameQueue>();
  Clock clock_;
  Scheduler scheduler_;
  TweenSystem tweens_;
  Input input_;
  Sprites sprites_;
  Services services_;
  Random random_{0x5eedULL};
  Vec2 view_size_;
  std::vector<std::weak_ptr<const Node>> prepare_ahead_;
  float text_scale_ = 1;
  Instantiator instantiator_;
  std::vector<std::shared_ptr<Node>> destroy_queue_;
  std::vector<std::function<void()>> deferred_;
  std::vector<Live> live_;
  std::vector<std::weak_ptr<Node>> particle_nodes_;
  std::vector<Node*> layout_nodes_;
  std::vector<std::weak_ptr<Node>> scroll_nodes_;
  std::size_t live_particles_ = 0;
  std::shared_ptr<Node> root_;  // last: destroyed first, while the scheduler still exists
};

}  // namespace bv::engine
