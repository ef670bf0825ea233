#pragma once
// Tasks that many threads hand over and one thread takes all at once, without a lock: a thread
// that is put aside in the middle of handing one over holds up nobody.
//
//   TaskStack tasks;
//   tasks.push([] { work(); });            // any thread
//   for (auto& t : tasks.take_all()) t();  // oldest first
#include <atomic>
#include <functional>
#include <vector>

namespace bv::server {

class TaskStack {
 public:
  using Task = std::function<void()>;

  TaskStack() = default;
  ~TaskStack();
  TaskStack(const TaskStack&) = delete;
  TaskStack& operator=(const TaskStack&) = delete;

  // Returns whether nothing was waiting before this one.
  bool push(Task task);
  // What was pushed so far, oldest first.
  std::vector<Task> take_all();
  [[nodiscard]] bool empty() const { return top_.load() == nullptr; }

 private:
  struct Node {
    Task task;
    Node* next = nullptr;
  };
  std::atomic<Node*> top_ = nullptr;  // owns the nodes, newest first
};

}  // namespace bv::server
