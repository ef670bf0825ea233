/*
 * Serves two routes over loopback HTTP: a POST to /api/<word> gets that endpoint's scripted JSON,
 * and a GET under /pictures/ gets a generated PNG. The setters, the counters and both handlers
 * share one mutex, so a script can be changed while the server runs. Each handler copies what it
 * needs under the lock and waits out a delay only after releasing it. The two free functions build
 * the bodies that a script is made of.
 */
#include "list_service.h"

#include <thread>

#include <nlohmann/json.hpp>

#include "catalogue/picture_scene.h"

namespace bv::test {

ListService::ListService() {
  server_.routes().Post(R"(/api/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string endpoint = request.matches[1];
    std::string body = "{}";
    std::chrono::milliseconds hold{0};
    {
      const std::lock_guard lock(mutex_);
      // Logged before any hold, so count() already sees a request whose answer is still being held
      // back.
      received_.push_back({endpoint, request.body});
      if (const auto it = answers_.find(endpoint); it != answers_.end() && !it->second.empty()) {
        std::size_t& next = next_[endpoint];
        // The index stops at the last answer while next goes on counting: with three answers,
        // calls 1 to 5 get answers 1, 2, 3, 3, 3.
        body = it->second[std::min(next, it->second.size() - 1)];
        // Only an endpoint with scripted answers gets here, so a hold on an unscripted one has no
        // effect.
        if (next == 0 && held_first_.contains(endpoint)) hold = held_first_[endpoint];
        ++next;
      }
    }
    if (hold.count() > 0) server_.hold(hold);
    response.set_content(body, "application/json");
  });
  server_.routes().Get(R"(/pictures/(.+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
    Picture picture{64, std::chrono::milliseconds(0)};
    {
      const std::lock_guard lock(mutex_);
      if (const auto it = pictures_.find(request.matches[1]); it != pictures_.end()) picture = it->second;
    }
    if (picture.delay.count() > 0) server_.hold(picture.delay);
    response.set_content(png_of(picture.size, picture.size, 200), "image/png");
  });
  server_.start();
}

void ListService::answer(const std::string& endpoint, std::vector<std::string> answers) {
  const std::lock_guard lock(mutex_);
  answers_[endpoint] = std::move(answers);
  // Starting over also makes a delay set by hold_first apply again, to the new script's first
  // answer.
  next_[endpoint] = 0;
}

void ListService::hold_first(const std::string& endpoint, std::chrono::milliseconds delay) {
  const std::lock_guard lock(mutex_);
  held_first_[endpoint] = delay;
}

void ListService::picture_of(const std::string& name, int size, std::chrono::milliseconds delay) {
  const std::lock_guard lock(mutex_);
  pictures_[name] = {size, delay};
}

std::vector<Received> ListService::received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

int ListService::count(const std::string& endpoint) const {
  const std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& r : received_) n += r.path == endpoint ? 1 : 0;
  return n;
}

std::string main_levels(const ListService& service, const std::vector<std::string>& names, int success) {
  nlohmann::json levels = nlohmann::json::array();
  // Ids follow the order of names from 1, so the second name gets level_id 2.
  int id = 1;
  for (const auto& name : names) levels.push_back({{"level_id", id++}, {"level_name", name}, {"image", service.picture(name)}});
  return nlohmann::json{{"success", success}, {"message", "ok"}, {"level", levels}}.dump();
}

std::string sub_levels(const ListService& service, const std::vector<std::pair<std::string, int>>& levels, int first_id) {
  nlohmann::json list = nlohmann::json::array();
  int id = first_id;
  for (const auto& [name, lock] : levels)
    list.push_back({{"sub_level_id", id++}, {"level_name", name}, {"image", service.picture(name)}, {"_lock", lock}});
  return nlohmann::json{{"success", 1}, {"message", "ok"}, {"level", list}}.dump();
}

}  // namespace bv::test
