/*
 * Plays sequences of timed steps on nodes. play() stores a sequence, update() advances each one,
 * and advance() walks its steps, taking start values in begin_step() and writing eased values
 * through apply(). Nodes are held weakly, so a sequence keeps none alive. Callbacks may play or
 * kill sequences during an update: new ones wait in a second list and killed ones are only marked,
 * so the list being walked does not change.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace bv::engine {

float ease(Ease e, float t) {
  // Clamping keeps the curves within their ends. At 0.5, out_quad gives 0.75 and in_quad 0.25,
  // while both halves of in_out_quad meet at 0.5.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case Ease::out_quad: return -t * (t - 2);
    case Ease::linear: return t;
    case Ease::in_quad: return t * t;
    case Ease::in_out_quad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

namespace {
// From 350 to 10 the difference is -340, which becomes 20: forward through 360 rather than almost
// a full turn back.
float shortest_delta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

// Sequence building

Sequence& Sequence::add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

Sequence& Sequence::scale_to(const std::shared_ptr<Node>& node, Vec3 end, double duration, Ease e) {
  return add({Kind::scale, node, true, end, {}, duration, e, RotateMode::shortest, nullptr});
}

Sequence& Sequence::rotate_to(const std::shared_ptr<Node>& node, Vec3 end, double duration, RotateMode mode, Ease e) {
  return add({Kind::rotation, node, true, end, {}, duration, e, mode, nullptr});
}

Sequence& Sequence::fill_to(const std::shared_ptr<Node>& node, float end, double duration, Ease e) {
  return add({Kind::fill, node, true, {end, 0, 0}, {}, duration, e, RotateMode::shortest, nullptr});
}

Sequence& Sequence::interval(double duration) { return add({Kind::interval, {}, false, {}, {}, duration, Ease::linear, RotateMode::shortest, nullptr}); }

Sequence& Sequence::call(std::function<void()> fn) {
  return add({Kind::call, {}, false, {}, {}, 0, Ease::linear, RotateMode::shortest, std::move(fn)});
}

Sequence& Sequence::loops(int count) {
  loops_ = count;
  return *this;
}

Sequence& Sequence::on_complete(std::function<void()> fn) {
  on_complete_ = std::move(fn);
  return *this;
}

double Sequence::duration() const {
  double total = 0;
  // A negative duration counts as zero, as it does in advance().
  for (const auto& s : steps_) total += std::max(0.0, s.duration);
  return total;
}

// Playing

TweenSystem::Id TweenSystem::play(Sequence sequence) {
  // Such a sequence would keep advance() looping for ever. Ids start at 1, so the 0 returned here
  // matches no sequence.
  if (sequence.loops_ < 0 && sequence.duration() <= 0) {
    errors_("tween refused : an endless sequence must take time");
    return 0;
  }
  auto entry = std::make_unique<Entry>(Entry{next_id_++, std::move(sequence), false});
  const Id id = entry->id;
  (updating_ ? added_ : entries_).push_back(std::move(entry));
  return id;
}

void TweenSystem::kill(Id id) {
  // Both lists are searched, because a sequence may be killed in the same update that played it.
  for (auto* list : {&entries_, &added_}) {
    for (auto& e : *list) {
      if (e->id == id) e->dead = true;
    }
  }
}

std::size_t TweenSystem::active() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; })) +
         added_.size();
}

Sequence& Sequence::bind(const std::shared_ptr<Node>& node) {
  bound_ = node;
  has_bound_ = true;
  return *this;
}

bool Sequence::needs_frames() const {
  const auto shown = [](const std::weak_ptr<Node>& weak) {
    const auto node = weak.lock();
    return node && node->visible();
  };
  // Calls and a completion must come even when nothing shows, so a finite sequence that has them
  // needs frames while hidden.
  bool calls = static_cast<bool>(on_complete_);
  bool judged = has_bound_;
  if (has_bound_ && shown(bound_)) return true;
  for (const Step& step : steps_) {
    if (step.kind == Kind::call) calls = true;
    if (!step.has_node) continue;
    judged = true;
    if (shown(step.node)) return true;
  }
  // With no node to judge by, assume it shows.
  return !judged || (calls && loops_ >= 0);
}

bool TweenSystem::needs_frames() const {
  if (!added_.empty()) return true;
  return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead && e->seq.needs_frames(); });
}

void TweenSystem::update(double dt) {
  updating_ = true;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (!e.dead && !advance(e.seq, dt)) e.dead = true;
  }
  updating_ = false;
  // Dead entries leave only after the loop, so the indexes hold; sequences played meanwhile then
  // join and first advance at the next update.
  std::erase_if(entries_, [](const auto& e) { return e->dead; });
  for (auto& e : added_) entries_.push_back(std::move(e));
  added_.clear();
}

bool TweenSystem::begin_step(Sequence::Step& step) {
  if (!step.has_node) return true;
  auto node = step.node.lock();
  // A node already being destroyed counts as gone, even while something still holds it.
  if (!node || node->destroying()) return false;
  switch (step.kind) {
    case Sequence::Kind::scale: step.start = node->scale; break;
    case Sequence::Kind::rotation: step.start = node->rotation; break;
    case Sequence::Kind::fill: step.start = {node->image ? node->image->fill_amount : 0.0f, 0, 0}; break;
    default: break;
  }
  return true;
}

void TweenSystem::apply(Sequence::Step& step, float t) {
  auto node = step.node.lock();
  if (!node) return;
  const float k = ease(step.ease, t);
  switch (step.kind) {
    case Sequence::Kind::scale: node->scale = lerp(step.start, step.end, k); break;
    case Sequence::Kind::rotation:
      if (step.mode == RotateMode::add) {
        // Here `end` is an amount to turn: 720 makes two full turns, where the shortest way would
        // not move at all.
        node->rotation = step.start + step.end * k;
      } else {
        const Vec3 d{shortest_delta(step.start.x, step.end.x), shortest_delta(step.start.y, step.end.y),
                     shortest_delta(step.start.z, step.end.z)};
        node->rotation = step.start + d * k;
      }
      break;
    case Sequence::Kind::fill:
      if (node->image) node->image->fill_amount = step.start.x + (step.end.x - step.start.x) * k;
      break;
    default: break;
  }
}

bool TweenSystem::advance(Sequence& seq, double dt) {
  double left = dt;
  while (true) {
    if (seq.index_ >= seq.steps_.size()) {
      ++seq.loops_done_;
      // The count is raised before this test, so loops(0) plays once, just like loops(1).
      if (seq.loops_ >= 0 && seq.loops_done_ >= seq.loops_) {
        if (seq.on_complete_) {
          // Moved out before it runs, so the sequence can report its completion only once.
          auto done = std::move(seq.on_complete_);
          seq.on_complete_ = nullptr;
          done();
        }
        return false;
      }
      seq.index_ = 0;
      if (seq.steps_.empty()) return false;
    }
    auto& step = seq.steps_[seq.index_];
    if (!seq.step_begun_) {
      if (!begin_step(step)) return false;  // its node is gone: end quietly
      seq.step_begun_ = true;
      seq.step_time_ = 0;
    }
    if (step.has_node && step.node.expired()) return false;
    const double remaining = step.duration - seq.step_time_;
    if (left + kTimeEpsilon >= remaining) {
      // With steps of 0.2 and 0.1 and a dt of 0.25, the first step ends and 0.05 carries over,
      // putting the second halfway. The inner max stops a negative duration from adding time; the
      // outer one covers a step ended slightly early by the epsilon.
      left = std::max(0.0, left - std::max(0.0, remaining));
      if (step.kind == Sequence::Kind::call) {
        if (step.fn) step.fn();
      } else {
        apply(step, 1.0f);
      }
      ++seq.index_;
      seq.step_begun_ = false;
      continue;
    }
    seq.step_time_ += left;
    // The duration is above zero here, since a step without length has already ended in the branch
    // above.
    apply(step, static_cast<float>(seq.step_time_ / step.duration));
    return true;
  }
}

}  // namespace bv::engine
