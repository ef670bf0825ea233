/*
 * Forks and execs a program with its standard output on a pipe, gathers what it prints, and later
 * ends and reaps it. port() searches just the text the constructor gathered, so the ready text
 * must not come before the address.
 */
#include "process/child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace bv::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args, std::string_view ready) {
  // The entries borrow the strings' own buffers, and execv needs a null pointer after the last
  // one.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char chunk[256];
  // A read can end in the middle of `ready`, so the search covers everything gathered so far.
  while (printed_.find(ready) == std::string::npos) {
    const ssize_t n = ::read(out[0], chunk, sizeof chunk);
    if (n <= 0) break;
    printed_.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
}

ChildProcess::~ChildProcess() { stop(); }

int ChildProcess::port() const {
  constexpr std::string_view host = "127.0.0.1:";
  const auto at = printed_.find(host);
  if (at == std::string::npos) throw std::runtime_error("no address in what it printed: " + printed_);
  return std::stoi(printed_.substr(at + host.size()));
}

std::optional<int> ChildProcess::stop(std::chrono::milliseconds limit, int signal) {
  if (pid_ <= 0) return std::nullopt;
  const pid_t pid = pid_;
  // Cleared before the wait, so a second call, such as the destructor's, returns at once and
  // cannot signal a reused pid.
  pid_ = -1;
  ::kill(pid, signal);
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return std::nullopt;
}

}  // namespace bv::test
