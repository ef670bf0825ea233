#pragma once
// A loopback HTTP proxy for end-to-end tests of what a client does when the network fails it:
// it forwards every request to the service and, by scripted rules, drops the answer of the Nth
// request to a path, holds it back for a while, or cuts the connection as soon as the request
// has gone on. See README.md beside this file.
//
//   bv::test::FaultProxy proxy("127.0.0.1", service_port, {bv::test::parse_fault_rule("drop /api/coin_update 1")});
//   settings["APILink"] = proxy.base_url() + "api/";   // the game talks to the proxy
//   ...
//   EXPECT_EQ(proxy.seen("/api/coin_update"), 2);     // the first answer was dropped, the retry went through
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bv::test {

enum class FaultKind {
  Drop,   // the service answers; the client's connection is closed instead of getting the answer
  Delay,  // the service's answer reaches the client `delay` later
  Cut,    // the client's connection is closed once the request is sent on, before any answer
};

struct FaultRule {
  FaultKind kind = FaultKind::Drop;
  std::string path;  // the request's path without its query, as sent ("/api/coin_update")
  int nth = 1;       // the Nth request to the path since the proxy started, from 1; 0: every one
  std::chrono::milliseconds delay{0};
};

// "drop PATH N", "delay PATH N MS" or "cut PATH N", N a number from 1 or "*" for every request
// to the path. Throws std::invalid_argument saying what is wrong.
FaultRule parse_fault_rule(std::string_view line);

using ProxyLog = std::function<void(std::string_view line)>;

class FaultProxy {
 public:
  // Listens on 127.0.0.1:listen_port (0: a free port) and serves at once; each client
  // connection is served on a thread of its own, with a new connection to the target per
  // request. Throws std::runtime_error when it cannot listen.
  FaultProxy(std::string target_host, int target_port, std::vector<FaultRule> rules = {}, int listen_port = 0,
             ProxyLog log = {});
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  int port() const;
  std::string base_url() const;  // "http://127.0.0.1:PORT/"
  // Rules may be added while it runs; a request is matched when it arrives.
  void add_rule(FaultRule rule);
  // Requests to the path that arrived so far (faulted or not), and faults applied in all.
  int seen(std::string_view path) const;
  int faults() const;
  // Closes every connection and joins the threads. Idempotent; the destructor does it too.
  void stop();

  struct Inner;

 private:
  std::unique_ptr<Inner> inner_;
};

}  // namespace bv::test
