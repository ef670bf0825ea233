// The game's memory through a whole hostile-service session: the headless game (release build)
// against the scripted loopback service of tests/app, which fails in each of its ways in turn
// (SECONDS_PER_MODE each). Prints the process's peak memory (VmHWM) at the end of its start-up
// (the splash screen shown, its login about to go out) and at the end of the session, and whether the session stayed under
// the start-up peak + 50 MB.
//
//   hostile_memory [SECONDS_PER_MODE]
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hostile_service.h"

extern char** environ;

namespace {

// The peak resident memory of `pid` so far, in kB (0 once it is gone).
long peak_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  const double per_mode = argc > 1 ? std::stod(argv[1]) : 2.0;
  const auto& modes = bv::test::every_hostility();
  // Every login fails: the login flow asks again and again through the whole session.
  bv::test::HostileService service(modes.front(), std::size_t(-1));

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bv-hostile-memory-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"http.stall_timeout_s": 0.5, "http.total_timeout_s": 1, "retry.backoff_cap_s": 0.1})";
  std::ofstream(dir / "session.script") << "until UI/splashScreen shown 20\nlog started\nwait "
                                         << per_mode * static_cast<double>(modes.size()) + 0.5 << "\n";

  int out[2];
  if (::pipe(out) != 0) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string data = dir.string(), script = (dir / "session.script").string(), settings = (dir / "settings.json").string();
  const std::string link = service.api_link();
  std::vector<const char*> args{BV_GAME_EXE, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
                                "--service", link.c_str(), "--settings", settings.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, BV_GAME_EXE, &actions, nullptr, const_cast<char**>(args.data()), environ) != 0) return 1;
  ::close(out[1]);

  long startup_kb = 0, session_kb = 0;
  std::string printed;
  std::size_t mode = 0;
  auto mode_started = std::chrono::steady_clock::now();
  for (;;) {
    pollfd readable{out[0], POLLIN, 0};
    if (::poll(&readable, 1, 10) > 0) {
      char buffer[256];
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;  // the game has exited
      printed.append(buffer, static_cast<std::size_t>(got));
    }
    if (const long now = peak_kb(pid); now > session_kb) session_kb = now;
    if (startup_kb == 0 && printed.find("started") != std::string::npos) {
      startup_kb = session_kb;
      mode_started = std::chrono::steady_clock::now();
    }
    if (startup_kb > 0 && std::chrono::steady_clock::now() - mode_started > std::chrono::duration<double>(per_mode) &&
        mode + 1 < modes.size()) {
      service.set_mode(modes[++mode]);
      mode_started = std::chrono::steady_clock::now();
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::size_t requests = 0;
  for (const auto& [path, times] : service.requests()) requests += times.size();
  std::printf("modes: %zu, %.1f s each; requests answered badly: %zu; game exit status %d\n", modes.size(), per_mode, requests,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  std::printf("start-up peak: %.1f MB\nsession peak:  %.1f MB (+%.1f MB)\nbar (< start-up peak + 50 MB): %s\n",
              static_cast<double>(startup_kb) / 1024, static_cast<double>(session_kb) / 1024,
              static_cast<double>(session_kb - startup_kb) / 1024, session_kb < startup_kb + 50 * 1024 ? "met" : "NOT met");
  std::filesystem::remove_all(dir);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
