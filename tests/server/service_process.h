#pragma once
// The standalone service program on the fixture pack and a port of its own, with a settings
// file; stopped when the object goes.
#include <filesystem>
#include <string>

#include "process/child_process.h"

namespace bv::test {

class ServiceProcess {
 public:
  // `settings_json` goes to a settings file in `dir`; the data folder is `dir`/data.
  ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json);
  int port() const { return process_.port(); }

 private:
  ChildProcess process_;
};

}  // namespace bv::test
