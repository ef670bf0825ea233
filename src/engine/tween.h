#pragma once
// Tweens of a node's scale, rotation and fill amount, built as sequences of steps
// (a tween, an interval, a callback) that can loop and report their completion.
//
//   tweens.play(Sequence().scale_to(node, {1.2f, 1.2f, 1}, 0.2).scale_to(node, {1, 1, 1}, 0.1).on_complete(done));
//
// Every tween eases out quadratically unless told otherwise. A step takes its start value when
// it begins, so a step continues from whatever the value is then. Leftover time of a finished
// step carries into the next. A sequence whose node has been destroyed ends quietly, without
// its completion. An endless sequence that takes no time is refused (logged), never a hang.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/math.h"

namespace bv::engine {

class Node;

enum class Ease { out_quad, linear, in_quad, in_out_quad };
float ease(Ease e, float t);

enum class RotateMode {
  shortest,  // to the end angle by the shortest way, per axis
  add,       // by the given angle added to the start (turns of more than 360 degrees)
};

class Sequence {
 public:
  Sequence& scale_to(const std::shared_ptr<Node>& node, Vec3 end, double duration, Ease e = Ease::out_quad);
  Sequence& rotate_to(const std::shared_ptr<Node>& node, Vec3 end, double duration, RotateMode mode = RotateMode::shortest,
                      Ease e = Ease::out_quad);
  Sequence& fill_to(const std::shared_ptr<Node>& node, float end, double duration, Ease e = Ease::out_quad);
  Sequence& interval(double duration);
  Sequence& call(std::function<void()> fn);
  // Number of times the whole sequence plays; -1 plays it without end.
  Sequence& loops(int count);
  Sequence& on_complete(std::function<void()> fn);
  // The node a sequence of calls animates (a picture switched by calls, say), so the scene
  // knows whether it is on screen.
  Sequence& bind(const std::shared_ptr<Node>& node);

  [[nodiscard]] double duration() const;
  [[nodiscard]] bool needs_frames() const;

 private:
  friend class TweenSystem;
  enum class Kind { scale, rotation, fill, interval, call };
  struct Step {
    Kind kind;
    std::weak_ptr<Node> node;
    bool has_node = false;
    Vec3 end;
    Vec3 start;
    double duration = 0;
    Ease ease = Ease::out_quad;
    RotateMode mode = RotateMode::shortest;
    std::function<void()> fn;
  };
  Sequence& add(Step step);

  std::vector<Step> steps_;
  int loops_ = 1;
  std::function<void()> on_complete_;
  std::weak_ptr<Node> bound_;
  bool has_bound_ = false;
  // Play state.
  std::size_t index_ = 0;
  double step_time_ = 0;
  bool step_begun_ = false;
  int loops_done_ = 0;
};

class TweenSystem {
 public:
  using Id = std::uint64_t;
  using ErrorSink = std::function<void(const std::string&)>;

  explicit TweenSystem(ErrorSink errors) : errors_(std::move(errors)) {}

  // Starts the sequence; its first step begins on the next update.
  Id play(Sequence sequence);
  void kill(Id id);
  // Advances every sequence by dt seconds.
  void update(double dt);
  [[nodiscard]] std::size_t active() const;
  // Whether a sequence changes what is on screen or ends with an effect: one that touches a
  // node shown in the hierarchy, or a finite one with calls or a completion callback. Endless
  // animations of hidden screens need no frames of their own.
  [[nodiscard]] bool needs_frames() const;

 private:
  struct Entry {
    Id id;
    Sequence seq;
    bool dead = false;
  };
  // Advances one sequence; returns false when it has ended.
  bool advance(Sequence& seq, double dt);
  bool begin_step(Sequence::Step& step);
  void apply(Sequence::Step& step, float t);

  ErrorSink errors_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> added_;
  Id next_id_ = 1;
  bool updating_ = false;
};

}  // namespace bv::engine
