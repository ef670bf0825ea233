/*
 * Sends requests through Emscripten's fetch and holds the answers until poll() passes them to
 * their callbacks. A request lives in running_ while the fetch reads its strings and arrays;
 * finished() then moves its callback and result to done_, which poll() empties. No lock guards
 * either container, so the calls and the browser's answers must arrive on the same thread.
 */
#include "platform/http/fetch_http_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <unordered_map>

namespace bv::platform {
namespace {

class FetchHttpClient final : public HttpClient {
 public:
  explicit FetchHttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

  ~FetchHttpClient() override {
    for (auto& [id, transfer] : running_) {
      if (transfer.fetch) emscripten_fetch_close(transfer.fetch);
    }
  }
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  RequestId send(HttpRequest request, std::function<void(HttpResult)> on_done) override {
    const RequestId id = ++last_id_;
    // References to elements of an unordered_map survive rehashing, so &r can serve as userData
    // while other requests come and go.
    Running& r = running_[id];
    r.request = std::move(request);
    r.on_done = std::move(on_done);
    r.client = this;
    r.id = id;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // attr_init zeroed the struct and the last byte is not written, so the method stays
    // terminated.
    std::strncpy(attr.requestMethod, r.request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(settings_.total_timeout_s * 1000);
    // The pointers go into the strings already stored in r, not into the argument. One header "A"
    // with value "1" gives "A", "1", null.
    for (const auto& [name, value] : r.request.headers) {
      r.header_texts.push_back(name.c_str());
      r.header_texts.push_back(value.c_str());
    }
    r.header_texts.push_back(nullptr);
    attr.requestHeaders = r.header_texts.data();
    if (r.request.method == "POST") {
      attr.requestData = r.request.body.data();
      attr.requestDataSize = r.request.body.size();
    }
    attr.userData = &r;
    attr.onsuccess = &FetchHttpClient::finished;
    attr.onerror = &FetchHttpClient::finished;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, r.request.url.c_str());
    // A fetch that fails at once has already been answered (and `r` is gone).
    if (const auto it = running_.find(id); it != running_.end()) it->second.fetch = fetch;
    return id;
  }

  void cancel(RequestId id) override {
    if (const auto it = running_.find(id); it != running_.end()) {
      if (it->second.fetch) emscripten_fetch_close(it->second.fetch);  // aborts it; no callback follows
      running_.erase(it);
    }
    // An answer that has arrived but was not polled yet is dropped here, and its callback with it.
    std::erase_if(done_, [id](const Done& d) { return d.id == id; });
  }

  std::size_t poll() override {
    std::deque<Done> ready;
    // Swapped out first, because a callback may call send(), and a fetch that fails at once adds
    // to done_ during the loop. Such an answer waits for the next poll().
    ready.swap(done_);
    for (auto& d : ready) d.on_done(std::move(d.result));
    return ready.size();
  }

  // An answer waiting for poll() still counts as in flight.
  std::size_t in_flight() const override { return running_.size() + done_.size(); }

 private:
  struct Running {
    HttpRequest request;
    std::vector<const char*> header_texts;  // name, value, ..., null: what the fetch reads
    std::function<void(HttpResult)> on_done;
    FetchHttpClient* client = nullptr;
    RequestId id = 0;
    emscripten_fetch_t* fetch = nullptr;
  };
  struct Done {
    RequestId id;
    std::function<void(HttpResult)> on_done;
    HttpResult result;
  };

  // The browser's answer, on the main thread: kept for the next poll.
  static void finished(emscripten_fetch_t* fetch) {
    auto* r = static_cast<Running*>(fetch->userData);
    FetchHttpClient& self = *r->client;
    HttpResult result;
    // Both success and error callbacks lead here, so status decides. 0 means no answer came; a 404
    // has a status and gives ok = true with its body, leaving the caller to judge it.
    if (fetch->status == 0) {
      result.error = "the browser's transfer failed (offline, refused or timed out): " + r->request.url;
    } else if (fetch->numBytes > self.settings_.max_body_bytes) {
      result.error = "answer body over " + std::to_string(self.settings_.max_body_bytes) + " bytes";
    } else {
      result.ok = true;
      result.status = fetch->status;
      // Copied, since the fetch and its data are released below.
      result.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    // Kept apart because the erase destroys *r; the callback is moved out before that.
    const RequestId id = r->id;
    self.done_.push_back({id, std::move(r->on_done), std::move(result)});
    self.running_.erase(id);
    emscripten_fetch_close(fetch);
    // Runs last, so a poll() made from this hook already finds the answer in done_.
    if (self.settings_.on_result) self.settings_.on_result();
  }

  HttpSettings settings_;
  RequestId last_id_ = 0;
  std::unordered_map<RequestId, Running> running_;
  std::deque<Done> done_;
};

}  // namespace

std::unique_ptr<HttpClient> make_fetch_http_client(HttpSettings settings) {
  return std::make_unique<FetchHttpClient>(std::move(settings));
}

}  // namespace bv::platform
