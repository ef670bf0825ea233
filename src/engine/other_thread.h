#pragma once
// A result that other code delivers from a thread of its own (an encoder, a worker), as a task
// of the routine that awaits it:
//
//   const Written file = co_await from_other_thread<Written>(scene.frame_queue(), [&](auto done) {
//     writer.write(picture, std::move(done));  // `done` may be called on any thread
//   });
//
// `start` runs at once and is given the function to call with the result; the result crosses
// to the frame thread through the scene's frame queue, and the routine resumes in the frame
// after. A routine that has ended meanwhile hears nothing.
#include <functional>
#include <memory>
#include <utility>

#include "engine/frame_queue.h"
#include "engine/routine.h"

namespace bv::engine {

template <class T>
Task<T> from_other_thread(std::shared_ptr<FrameQueue> queue, std::function<void(std::function<void(T)>)> start) {
  Pending<T> result;
  start([queue, result](T value) {
    queue->post([result, value = std::move(value)]() mutable { result.set(std::move(value)); });
  });
  co_return co_await result;
}

}  // namespace bv::engine
