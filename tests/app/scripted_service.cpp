/*
 * Answers logins from the given list and records each one's arrival time and body under the mutex,
 * so a test can read them while the server runs. The login route is registered before the
 * catch-all because httplib runs the first handler that matches.
 */
#include "scripted_service.h"

namespace bv::test {

ScriptedService::ScriptedService(std::vector<std::string> login_answers) : answers_(std::move(login_answers)) {
  server_.routes().Post("/api/login", [this](const httplib::Request& req, httplib::Response& res) {
    std::size_t n = 0;
    {
      const std::lock_guard lock(mutex_);
      logins_.push_back(Clock::now());
      forms_.push_back(req.body);
      n = logins_.size();
    }
    // With two answers, the third login reads index min(3, 2) - 1 = 1, the last one. The list must
    // hold at least one answer.
    res.set_content(answers_[std::min(n, answers_.size()) - 1], "application/json");
  });
  server_.routes().Post(R"(/api/.*)", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"success":0,"error":false,"message":"not here"})", "application/json");
  });
  server_.start();
}

std::vector<ScriptedService::Clock::time_point> ScriptedService::logins() const {
  const std::lock_guard lock(mutex_);
  return logins_;
}

std::vector<std::string> ScriptedService::login_forms() const {
  const std::lock_guard lock(mutex_);
  return forms_;
}

}  // namespace bv::test
