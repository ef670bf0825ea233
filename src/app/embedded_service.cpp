/*
 * Opens the service core on a background task and receives it through a future that collect()
 * empties once. Success leaves the core and failure leaves a stored exception, so ready() can poll
 * without throwing the start's failure while take() reports it.
 */
#include "app/embedded_service.h"

namespace bv::app {

void EmbeddedService::start(server::ServiceSettings settings, std::string public_base, bool picture_files,
                            server::LogSink log, std::function<void()> ready) {
  start_ = std::async(std::launch::async, [settings = std::move(settings), public_base = std::move(public_base), picture_files,
                                           log = std::move(log), ready = std::move(ready)]() {
    auto core = server::ServiceCore::open(settings, log, picture_files);
    core->serve_at(public_base);
    if (ready) ready();
    return core;
  });
}

void EmbeddedService::collect(bool wait) {
  if (!start_.valid() || (!wait && start_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)) return;
  try {
    core_ = start_.get();
  } catch (...) {
    failed_ = std::current_exception();
  }
}

const server::ServiceCore* EmbeddedService::ready() {
  collect(false);
  return core_.get();
}

void EmbeddedService::take(bool wait) {
  collect(wait);
  // exchange clears failed_ before the throw, so a later take() does not report the same failure
  // again.
  if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
}

}  // namespace bv::app
