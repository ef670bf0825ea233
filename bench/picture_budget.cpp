// Twenty 4096 x 4096 tile pictures (65 KB PNGs each) on the main level list of the headless game
// (release build), against a loopback service of this program's own. For each kind of run it
// prints the game's peak memory (VmHWM) at the title screen and after the list has fetched and
// shown every picture, and the wall time of a second start, from the list's opening to its
// twenty tiles with their stored pictures, beside the same with ordinary 256 x 256 pictures
// (runs alternate; medians). The "unlimited" kind sets "pictures.max_side" to 0 and a budget
// that never binds: how the game behaved before pictures were fitted.
//
//   picture_budget [RUNS]
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "http/loopback_server.h"
#include "platform/image/image_codec.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTiles = 20;

std::string png_of(int side, std::uint8_t red) {
  bv::engine::Bitmap b{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4), true};
  for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = red;
    b.rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % 7);  // a little texture, still a small file
    b.rgba[i + 3] = 255;
  }
  const auto png = bv::platform::make_image_codec()->encode_png(b);
  return {png.value->begin(), png.value->end()};
}

// Answers the login and the main level list; its tiles' pictures are of the kind asked for.
class TileService {
 public:
  TileService() : pictures_{{"bomb", png_of(4096, 200)}, {"plain", png_of(256, 90)}} {
    server_.routes().Post(R"(/api/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string endpoint = request.matches[1];
      if (endpoint == "login")
        return response.set_content(R"({"sucess":2,"message":"ok","user":{"user_id":7,"device_id":")" +
                                        request.get_param_value("device_id") + R"(","user_coin":250,"user_moblieno":""}})",
                                    "application/json");
      if (endpoint == "main_levels") return response.set_content(list(), "application/json");
      response.set_content("{}", "application/json");
    });
    server_.routes().Get(R"(/pictures/(\w+)/(\d+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
      response.set_content(pictures_.at(request.matches[1]), "image/png");
    });
    server_.start();
  }
  void serve(const std::string& kind) { kind_ = kind == "plain" ? 1 : 0; }
  [[nodiscard]] std::string api_link() const { return server_.url("/api/"); }
  [[nodiscard]] std::size_t bomb_bytes() const { return pictures_.at("bomb").size(); }

 private:
  std::string list() const {
    const std::string kind = kind_ == 1 ? "plain" : "bomb";
    std::string levels;
    for (int i = 0; i < kTiles; ++i) {
      if (i > 0) levels += ",";
      levels += R"({"level_id":)" + std::to_string(i + 1) + R"(,"level_name":"Level )" + std::to_string(i) + R"(","image":")" +
                server_.url("/pictures/" + kind + "/" + std::to_string(i) + ".png") + "\"}";
    }
    return R"({"success":1,"level":[)" + levels + "]}";
  }

  std::map<std::string, std::string> pictures_;
  std::atomic<int> kind_{0};
  bv::test::LoopbackServer server_;
};

long peak_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

struct Run {
  long startup_kb = 0;  // at the title screen
  long peak_kb = 0;     // at the end
  double list_s = 0;    // from the "opened" line to the "listed" line
  bool ok = false;
};

// Runs the game on `script` and watches its output lines "started", "opened" and "listed".
Run run_game(const fs::path& data, const fs::path& settings, const std::string& script, const std::string& link) {
  const fs::path script_file = data / "run.script";
  std::ofstream(script_file) << script;
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string data_text = data.string(), script_text = script_file.string(), settings_text = settings.string();
  std::vector<const char*> args{BV_GAME_EXE, "--headless", "--data-dir", data_text.c_str(), "--script", script_text.c_str(),
                                "--service", link.c_str(), "--settings", settings_text.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, BV_GAME_EXE, &actions, nullptr, const_cast<char**>(args.data()), environ) != 0) return {};
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  Run run;
  std::string printed;
  Clock::time_point opened{};
  for (;;) {
    pollfd readable{out[0], POLLIN, 0};
    if (::poll(&readable, 1, 2) > 0) {
      char buffer[256];
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      printed.append(buffer, static_cast<std::size_t>(got));
    }
    run.peak_kb = std::max(run.peak_kb, peak_kb(pid));
    if (run.startup_kb == 0 && printed.find("started\n") != std::string::npos) run.startup_kb = run.peak_kb;
    if (opened == Clock::time_point{} && printed.find("opened\n") != std::string::npos) opened = Clock::now();
    if (run.list_s == 0 && printed.find("listed\n") != std::string::npos)
      run.list_s = std::chrono::duration<double>(Clock::now() - opened).count();
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.list_s > 0;
  return run;
}

const char* kOpen =
    "until UI/mainScreen shown 20\n"
    "advance 3\n"
    "log started\n"
    "tap UI/mainScreen/playbtn\n"
    "until UI/mainLevel shown 10\n"
    "log opened\n";

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Kind {
  const char* name;
  const char* pictures;  // "bomb" or "plain"
  const char* settings;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  TileService service;
  const fs::path root = fs::temp_directory_path() / ("bv-picture-budget-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const Kind kinds[] = {{"4096 x 4096, fitted", "bomb", "{}"},
                        {"256 x 256, fitted", "plain", "{}"},
                        {"4096 x 4096, unlimited", "bomb", R"({"pictures.max_side": 0, "pictures.budget_mb": 100000})"}};
  std::printf("twenty tiles, each picture a %zu-byte PNG of 4096 x 4096 or a 256 x 256 one; %d runs\n", service.bomb_bytes(), runs);
  std::map<std::string, std::vector<double>> second_starts;
  std::map<std::string, std::vector<double>> growth_mb;
  for (int r = 0; r < runs; ++r) {
    for (const Kind& kind : kinds) {
      const fs::path data = root / (std::string(kind.pictures) + std::to_string(r) + (kind.settings[1] == '}' ? "" : "u"));
      fs::create_directories(data);
      std::ofstream(data / "settings.json") << kind.settings;
      service.serve(kind.pictures);
      // The first start fetches and stores every picture; the second shows them from the files.
      const Run first = run_game(data, data / "settings.json", std::string(kOpen) + "wait 6\nlog listed\n", service.api_link());
      std::uintmax_t stored = 0;
      for (const auto& entry : fs::directory_iterator(data / "Orvane"))
        if (entry.path().extension().empty()) stored += entry.file_size();
      const Run second = run_game(data, data / "settings.json", std::string(kOpen) + "frames 25\nlog listed\n", service.api_link());
      if (!first.ok || !second.ok) {
        std::printf("%s: a run failed\n", kind.name);
        return 1;
      }
      growth_mb[kind.name].push_back(static_cast<double>(first.peak_kb - first.startup_kb) / 1024);
      second_starts[kind.name].push_back(second.list_s);
      std::printf("%-24s run %d: start-up peak %.1f MB, peak with the pictures %.1f MB (+%.1f MB); stored %.0f KB; second start to the list %.3f s\n",
                  kind.name, r + 1, static_cast<double>(first.startup_kb) / 1024, static_cast<double>(first.peak_kb) / 1024,
                  growth_mb[kind.name].back(), static_cast<double>(stored) / 1024, second.list_s);
    }
  }
  fs::remove_all(root);
  const double fitted = median(second_starts[kinds[0].name]);
  const double plain = median(second_starts[kinds[1].name]);
  const double grown = median(growth_mb[kinds[0].name]);
  std::printf("medians: growth %.1f MB (bar < 50 MB: %s); second start %.3f s against %.3f s with ordinary pictures, ratio %.2f; "
              "unlimited: growth %.1f MB, second start %.3f s\n",
              grown, grown < 50 ? "met" : "NOT met", fitted, plain, fitted / plain, median(growth_mb[kinds[2].name]),
              median(second_starts[kinds[2].name]));
  return 0;
}
