#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/http/http_client.h"

namespace bv::platform {

// Limits that keep a transfer from hanging or filling memory. TLS peers are
// always verified.
struct HttpSettings {
  double connect_timeout_s = 20;
  double stall_timeout_s = 60;  // fails when under 1 byte/s for this long
  std::size_t max_body_bytes = 8 << 20;
  // Runs on the background thread whenever a result is ready for poll(); must be thread-safe.
  std::function<void()> on_result;
};

// A client on one background thread; cookies are kept in memory for its
// lifetime. Destroying it drops pending callbacks without calling them.
std::unique_ptr<HttpClient> make_curl_http_client(HttpSettings settings);

}  // namespace bv::platform
