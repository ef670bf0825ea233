#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/http/http_client.h"

namespace bv::test {

using namespace std::chrono_literals;

// Calls poll() every millisecond until `done` holds or `limit` passes.
bool poll_until(platform::HttpClient& client, const std::function<bool()>& done,
                std::chrono::milliseconds limit = 5000ms);

// Keeps polling for `span`; for checking that nothing more arrives.
void poll_for(platform::HttpClient& client, std::chrono::milliseconds span);

// Sends one request and polls until its answer; nullopt on time-out.
std::optional<platform::HttpResult> fetch(platform::HttpClient& client,
                                          platform::HttpRequest request);

// A loopback port with nothing listening on it.
int unused_port();

}  // namespace bv::test
