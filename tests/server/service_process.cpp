#include "server/service_process.h"

#include <fstream>

#include "server/service_harness.h"

namespace bv::test {
namespace {

std::string settings_file(const std::filesystem::path& dir, const std::string& json) {
  const std::filesystem::path file = dir / "settings.json";
  std::ofstream(file) << json;
  return file.string();
}

}  // namespace

ServiceProcess::ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json)
    : process_(BV_SERVICE_PROGRAM,
               {"--port", "0", "--data-dir", (dir / "data").string(), "--content", fixture("pack").string(),
                "--settings", settings_file(dir, settings_json)},
               "APILink") {}

}  // namespace bv::test
