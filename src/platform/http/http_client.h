#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bv::platform {

struct HttpRequest {
  std::string method;  // "POST" or "GET"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent with POST only
};

struct HttpResult {
  bool ok = false;    // the transfer completed, whatever the status
  int status = 0;     // 0 when no response arrived
  std::string body;   // empty unless ok
  std::string error;  // why the transfer failed, when !ok
};

// Runs transfers in the background and hands their results to the thread
// that calls poll(). Every call below belongs to that one thread.
class HttpClient {
 public:
  using RequestId = std::uint64_t;

  virtual ~HttpClient() = default;

  // Never blocks, never runs on_done inside send.
  virtual RequestId send(HttpRequest request,
                         std::function<void(HttpResult)> on_done) = 0;

  // on_done of this request is never called afterwards.
  virtual void cancel(RequestId id) = 0;

  // Runs on_done of every transfer finished so far, in completion order;
  // returns how many ran. Never blocks. Requests sent from inside an on_done
  // are answered at a later poll.
  virtual std::size_t poll() = 0;

  // Requests sent and neither delivered nor cancelled.
  virtual std::size_t in_flight() const = 0;
};

}  // namespace bv::platform
