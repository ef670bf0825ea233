#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/http_client.h"

namespace bv::platform {

// Limits that keep a transfer from hanging or filling memory. TLS peers are
// always verified.
struct HttpSettings {
  double connect_timeout_s = 20;
  double stall_timeout_s = 60;  // fails when under 1 byte/s for this long
  // The whole transfer, connection to last byte: a peer that drips stays above the stall
  // limit for ever, so this ends it.
  double total_timeout_s = 120;
  std::size_t max_body_bytes = 8 << 20;
  // Runs whenever a result is ready for poll(): on the background thread, or
  // inside send() once libcurl is known to be unavailable. Must be thread-safe.
  std::function<void()> on_result;
};

// A client on one background thread; cookies are kept in memory for its
// lifetime. Destroying it drops pending callbacks without calling them.
// The thread starts at the first request and loads the system's libcurl
// there (once per process), so making the client and polling it stay cheap.
// When libcurl cannot be loaded, every request fails as a transfer that got
// no answer, its error naming the loader's reason.
std::unique_ptr<HttpClient> make_curl_http_client(HttpSettings settings);

// The same with libcurl loaded from `library` for this client alone, e.g. a
// name that does not exist to see how the client fails without libcurl.
std::unique_ptr<HttpClient> make_curl_http_client(HttpSettings settings,
                                                  std::string library);

}  // namespace bv::platform
