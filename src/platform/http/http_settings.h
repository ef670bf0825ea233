#pragma once

#include <cstddef>
#include <functional>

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
  // inside send() once the transfers are known to be impossible (libcurl cannot be loaded).
  // Must be thread-safe.
  std::function<void()> on_result;
};

}  // namespace bv::platform
