#pragma once
// The standalone service program on the fixture pack and a port of its own, stopped with
// SIGTERM (SIGKILL after 5 s) when the object goes.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace bv::test {

class ServiceProcess {
 public:
  // `settings_json` goes to a settings file in `dir`; the data folder is `dir`/data.
  ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace bv::test
