#pragma once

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
#include "platform/http/transfer.h"

namespace bv::platform::curl {

// The background thread: drives every transfer with one multi handle and
// pushes each result, once, to the completion queue.
class Worker {
 public:
  Worker(HttpSettings settings, CompletionQueue& done);
  ~Worker();  // stops the thread, then frees every handle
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

  void run();
  Inbox take_inbox();
  void start_transfers(Inbox& inbox);
  void drop_transfers(const Inbox& inbox);
  void collect_finished();
  void wake();

  HttpSettings settings_;
  CompletionQueue& done_;
  std::optional<std::string> broken_;  // why no transfer can run at all
  Multi multi_;
  Share cookies_;
  // Declared after the handles they attach to, so they leave first.
  std::unordered_map<HttpClient::RequestId, std::unique_ptr<Transfer>>
      transfers_;
  std::mutex inbox_mutex_;
  Inbox inbox_;
  std::thread thread_;
};

}  // namespace bv::platform::curl
