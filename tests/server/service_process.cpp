/*
 * Runs the service as a child process for tests: the settings go into a file, the argument list
 * names that file, and the port is taken from the started process.
 */
#include "server/service_process.h"

#include <fstream>

#include "server/service_harness.h"

namespace bv::test {

// port_ is read from process_, which the class declares first and which is therefore built first.
ServiceProcess::ServiceProcess(const std::vector<std::string>& args)
    : process_(BV_SERVICE_PROGRAM, args, "APILink"), port_(process_.port()) {}

ServiceProcess::ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json)
    : ServiceProcess(service_args(dir / "data", nlohmann::json::parse(settings_json))) {}

int ServiceProcess::stop(int signal, int wait_ms) {
  const auto status = process_.stop(std::chrono::milliseconds(wait_ms), signal);
  return status ? *status : -1;
}

std::vector<std::string> service_args(const std::filesystem::path& data_dir, const nlohmann::json& settings) {
  std::filesystem::create_directories(data_dir.parent_path());
  // The data folder's name is part of it, so folders side by side get separate files: data gives
  // data-settings.json.
  const std::filesystem::path file = data_dir.parent_path() / (data_dir.filename().string() + "-settings.json");
  std::ofstream(file) << settings.dump();
  return {"--port", "0", "--data-dir", data_dir.string(), "--content", fixture("pack").string(), "--settings", file.string()};
}

nlohmann::json unbounded_completions() {
  return {{"service.min_seconds_per_question", 0}, {"service.completion_burst", 0}};
}

}  // namespace bv::test
