#pragma once
// A stand-in game service on loopback whose login answers follow a list, recording when each
// login arrived. Other endpoints answer a plain refusal.
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "http/loopback_server.h"

namespace bv::test {

class ScriptedService {
 public:
  using Clock = std::chrono::steady_clock;

  // Login answers in order; the last one repeats.
  explicit ScriptedService(std::vector<std::string> login_answers);

  std::string api_link() const { return server_.url("/api/"); }
  std::vector<Clock::time_point> logins() const;
  std::vector<std::string> login_forms() const;

 private:
  LoopbackServer server_;
  std::vector<std::string> answers_;
  mutable std::mutex mutex_;
  std::vector<Clock::time_point> logins_;
  std::vector<std::string> forms_;
};

inline std::string login_answer(int sucess) {
  return R"({"sucess":)" + std::to_string(sucess) +
         R"(,"message":"ok","user":{"user_id":7,"device_id":"d","user_coin":250,"user_moblieno":""}})";
}

}  // namespace bv::test
