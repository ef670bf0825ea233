#include "server/service_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "server/service_harness.h"

namespace bv::test {

ServiceProcess::ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json) {
  const std::string settings = (dir / "settings.json").string();
  std::ofstream(settings) << settings_json;
  const std::string data = (dir / "data").string();
  const std::string content = fixture("pack").string();
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execl(BV_SERVICE_PROGRAM, BV_SERVICE_PROGRAM, "--port", "0", "--data-dir", data.c_str(), "--content",
            content.c_str(), "--settings", settings.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string printed;
  char chunk[256];
  while (printed.find("APILink") == std::string::npos) {
    const ssize_t n = ::read(out[0], chunk, sizeof chunk);
    if (n <= 0) break;
    printed.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  const auto at = printed.find("127.0.0.1:");
  if (at == std::string::npos) throw std::runtime_error("the service did not start: " + printed);
  port_ = std::stoi(printed.substr(at + 10));
}

ServiceProcess::~ServiceProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (::waitpid(pid_, &status, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
}

}  // namespace bv::test
