#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/http/completion_queue.h"
#include "platform/http/curl_handles.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/curl_library.h"
#include "platform/http/transfer.h"

namespace bv::platform::curl {

// The background thread: drives every transfer with one multi handle and
// pushes each result, once, to the completion queue. The thread starts at
// the first request and loads libcurl itself, so neither making the worker
// nor a request costs the caller the library's start-up.
class Worker {
 public:
  using Load = std::function<Loaded()>;

  Worker(HttpSettings settings, CompletionQueue& done, Load load);
  ~Worker();  // stops the thread; every handle is freed on it
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void submit(HttpClient::RequestId id, HttpRequest request);
  void cancel(HttpClient::RequestId id);

 private:
  // What the poll() thread asked for since the worker last looked.
  struct Inbox {
    std::vector<std::pair<HttpClient::RequestId, HttpRequest>> added;
    std::vector<HttpClient::RequestId> cancelled;
    bool stop = false;
  };

  // The loaded library and the handles made through it; lives on the thread.
  struct Engine {
    explicit Engine(LibraryRef loaded);
    const Api& api() const { return library->api(); }

    LibraryRef library;  // first in, last out
    Multi multi;
    Share cookies;
    // After the handles they attach to, so they leave first.
    std::unordered_map<HttpClient::RequestId, std::unique_ptr<Transfer>>
        transfers;
  };

  void run();
  void serve(Engine& engine);
  void fail_all(const std::string& reason);
  Inbox take_inbox();
  void start_transfers(Engine& engine, Inbox& inbox);
  void collect_finished(Engine& engine);
  void wake_locked();

  HttpSettings settings_;
  CompletionQueue& done_;
  Load load_;
  std::mutex inbox_mutex_;
  // Guarded by inbox_mutex_:
  Inbox inbox_;
  std::optional<std::string> broken_;  // why no transfer can run at all
  Engine* engine_ = nullptr;           // set while the thread serves
  std::thread thread_;                 // only the poll() thread starts and joins it
};

}  // namespace bv::platform::curl
