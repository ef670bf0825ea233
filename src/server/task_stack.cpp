#include "server/task_stack.h"

#include <algorithm>
#include <memory>

namespace bv::server {

TaskStack::~TaskStack() { (void)take_all(); }

// Only pushes compare and swap, and the taker swaps the whole stack out, so no node is ever
// taken off alone and a swapped-in node cannot be one that was freed meanwhile.
bool TaskStack::push(Task task) {
  auto node = std::make_unique<Node>(Node{std::move(task), nullptr});
  Node* expected = top_.load(std::memory_order_relaxed);
  do {
    node->next = expected;
  } while (!top_.compare_exchange_weak(expected, node.get(), std::memory_order_seq_cst, std::memory_order_relaxed));
  (void)node.release();  // the stack owns it now
  return expected == nullptr;
}

std::vector<TaskStack::Task> TaskStack::take_all() {
  std::vector<Task> out;
  std::unique_ptr<Node> node(top_.exchange(nullptr, std::memory_order_acquire));
  while (node) {
    out.push_back(std::move(node->task));
    node.reset(node->next);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace bv::server
