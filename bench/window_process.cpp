// Measures one window program as a whole process: time from start to its first frame, CPU use
// while its screen is still, and peak memory.
//   window_process [--still SECONDS] [--ready TEXT] -- PROGRAM [ARGS...]
// The program is ready when a line of its output (stdout or stderr) contains TEXT
// (default "Window first frame"). It is then left alone for SECONDS (default 3), its CPU time
// read from /proc, and it is closed with SIGTERM. Prints "Label : value" lines.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// User plus system CPU seconds of a process, from /proc/<pid>/stat.
double cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = all.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream fields(all.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3..13
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A "Vm..." line of /proc/<pid>/status in MB.
double status_mb(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key) + 1)) / 1024.0;
  }
  return -1;
}

// Reads the child's output until `ready` shows up or the time is over; true when it did.
bool wait_ready(int fd, const std::string& ready, Clock::time_point deadline, std::string& seen) {
  char buf[4096];
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (poll(&p, 1, std::max(1, left)) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
    if (seen.find(ready) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  double still = 3;
  std::string ready = "Window first frame";
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (!std::strcmp(argv[i], "--still") && i + 1 < argc) still = std::stod(argv[++i]);
    else if (!std::strcmp(argv[i], "--ready") && i + 1 < argc) ready = argv[++i];
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "usage: window_process [--still SECONDS] [--ready TEXT] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  char** program = argv + i + 1;

  int out[2];
  if (pipe(out) != 0) return 1;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execvp(program[0], program);
    _exit(127);
  }
  close(out[1]);
  std::string seen;
  if (!wait_ready(out[0], ready, start + std::chrono::seconds(20), seen)) {
    std::fprintf(stderr, "window_process : %s never printed \"%s\"; its output:\n%s\n", program[0], ready.c_str(), seen.c_str());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  const double first_frame = seconds(Clock::now() - start);
  // Keep the pipe drained so that the program never blocks on its log.
  std::thread drain([fd = out[0]] {
    char buf[4096];
    while (read(fd, buf, sizeof buf) > 0) {
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // settle after the first frame
  const double cpu0 = cpu_seconds(pid);
  const auto wall0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(still));
  const double cpu = (cpu_seconds(pid) - cpu0) / seconds(Clock::now() - wall0);
  const double peak = status_mb(pid, "VmHWM:");

  kill(pid, SIGTERM);
  int status = 0;
  const auto give_up = Clock::now() + std::chrono::seconds(5);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  drain.join();
  close(out[0]);

  std::printf("program : %s\n", program[0]);
  std::printf("first frame ms : %.1f\n", first_frame * 1000);
  std::printf("still cpu percent : %.2f\n", cpu * 100);
  std::printf("peak memory mb : %.1f\n", peak);
  std::printf("exit : %s\n", WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)).c_str() : "killed");
  return 0;
}
