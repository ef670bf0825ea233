#include "server/service_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "server/service_harness.h"

namespace bv::test {

ServiceProcess::ServiceProcess(const std::vector<std::string>& args) {
  static int started = 0;
  log_file_ = std::filesystem::temp_directory_path() /
              ("bv-service-" + std::to_string(::getpid()) + "-" + std::to_string(++started) + ".log");
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv_text = args;
  argv_text.insert(argv_text.begin(), BV_SERVICE_PROGRAM);
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies leaves no service behind
    ::dup2(out[1], STDOUT_FILENO);
    const int err = ::open(log_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::close(out[0]);
    ::execv(BV_SERVICE_PROGRAM, argv.data());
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
  if (at == std::string::npos) {
    stop(SIGKILL);
    throw std::runtime_error("the service printed no address: " + printed + log());
  }
  port_ = std::stoi(printed.substr(at + 10));
}

ServiceProcess::ServiceProcess(const std::filesystem::path& dir, const std::string& settings_json)
    : ServiceProcess(service_args(dir / "data", nlohmann::json::parse(settings_json))) {}

ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) stop(SIGKILL);
  std::error_code ec;
  std::filesystem::remove(log_file_, ec);
}

int ServiceProcess::stop(int signal, int wait_ms) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, signal);
  int status = -1;
  for (int waited = 0; waited <= wait_ms; waited += 10) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return -1;
}

std::string ServiceProcess::log() const {
  std::ifstream in(log_file_);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> service_args(const std::filesystem::path& data_dir, const nlohmann::json& settings) {
  std::filesystem::create_directories(data_dir.parent_path());
  const std::filesystem::path file = data_dir.parent_path() / (data_dir.filename().string() + "-settings.json");
  std::ofstream(file) << settings.dump();
  return {"--port", "0", "--data-dir", data_dir.string(), "--content", fixture("pack").string(), "--settings", file.string()};
}

nlohmann::json unbounded_completions() {
  return {{"service.min_seconds_per_question", 0}, {"service.completion_burst", 0}};
}

}  // namespace bv::test
