/*
 * Walks the node tree to decode pictures at two moments. For the first frame, the pending jobs of
 * visible nodes go into one list, which the caller and its helper threads empty together. Later,
 * every node's sprite is queued in tree order, hidden or not.
 */
#include "frontend/web/decode_ahead.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/decode_job.h"
#include "engine/node.h"

namespace bv::frontend::web {
namespace {

using Jobs = std::vector<std::shared_ptr<engine::DecodeJob>>;

void collect_shown(const engine::Node& node, Jobs& jobs) {
  if (!node.visible()) return;
  if (node.image && node.image->sprite) {
    // The lock comes back empty when no decode is pending; otherwise the list keeps the job alive
    // until the threads have joined.
    if (auto job = node.image->sprite->pending_decode().lock()) jobs.push_back(std::move(job));
  }
  for (const auto& child : node.children()) collect_shown(*child, jobs);
}

void queue_all(const engine::Node& node, engine::Sprites& sprites) {
  if (node.image) sprites.decode_ahead(node.image->sprite);
  for (const auto& child : node.children()) queue_all(*child, sprites);
}

}  // namespace

void decode_shown_now(engine::Node& root, int helpers) {
  Jobs jobs;
  collect_shown(root, jobs);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i]->take();  // decodes, or waits for who does
  };
  std::vector<std::thread> threads;
  // The caller works too, so three jobs with two helpers start two threads, and a single job
  // starts none.
  for (int i = 0; i < helpers && static_cast<std::size_t>(i + 1) < jobs.size(); ++i) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
}

void decode_rest_in_background(engine::Scene& scene) {
  queue_all(scene.root(), scene.sprites());
  scene.sprites().decode_all_ahead();
}

}  // namespace bv::frontend::web
