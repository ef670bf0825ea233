/*
 * Keeps the callback of each request here and passes the request itself to a background worker,
 * whose results come back through a completion queue. poll() drains that queue and runs the
 * callbacks on its caller's thread. The callback map and the id counter have no lock, so send(),
 * cancel() and poll() must share one thread.
 */
#include "platform/http/curl_http_client.h"

#include <unordered_map>
#include <utility>

#include "platform/http/completion_queue.h"
#include "platform/http/curl_library.h"
#include "platform/http/curl_worker.h"

namespace bv::platform {
namespace {

// The poll() thread's side: callbacks by request, results handed out there.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(HttpSettings settings, curl::Worker::Load load)
      : done_(settings.on_result), worker_(settings, done_, std::move(load)) {}

  RequestId send(HttpRequest request,
                 std::function<void(HttpResult)> on_done) override {
    const RequestId id = next_id_++;
    callbacks_.emplace(id, std::move(on_done));
    worker_.submit(id, std::move(request));
    return id;
  }

  void cancel(RequestId id) override {
    // Its result may already be queued; without a callback poll() drops it.
    if (callbacks_.erase(id) > 0) worker_.cancel(id);
  }

  std::size_t poll() override {
    std::size_t ran = 0;
    for (auto& [id, result] : done_.take_all()) {
      // Taken out of the map before it runs, so the callback can call send() or cancel() without
      // touching its own entry, and in_flight() no longer counts it.
      auto pending = callbacks_.extract(id);
      if (pending.empty()) continue;  // cancelled
      // A request sent with an empty callback is still counted as run.
      if (pending.mapped()) pending.mapped()(std::move(result));
      ++ran;
    }
    return ran;
  }

  std::size_t in_flight() const override { return callbacks_.size(); }

 private:
  curl::CompletionQueue done_;
  curl::Worker worker_;  // joined before the queue goes
  std::unordered_map<RequestId, std::function<void(HttpResult)>> callbacks_;
  RequestId next_id_ = 1;
};

}  // namespace

std::unique_ptr<HttpClient> make_curl_http_client(HttpSettings settings) {
  return std::make_unique<CurlHttpClient>(std::move(settings),
                                          [] { return curl::process_library(); });
}

std::unique_ptr<HttpClient> make_curl_http_client(HttpSettings settings,
                                                  std::string library) {
  return std::make_unique<CurlHttpClient>(
      std::move(settings),
      [library = std::move(library)] { return curl::Library::load(library); });
}

}  // namespace bv::platform
