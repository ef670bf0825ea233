// service_load: a bounded closed-loop load on the local game service over loopback, one
// player per connection, beside the same requests to a fixed-body server (the ceiling).
//   service_load --service URL --probe
//       prints the size of the question-set answer (for a ceiling body of the same size)
//   service_load --service URL --ceiling URL [--connections N] [--seconds S] [--warm-up S]
//       measures ceiling, login, question set and level complete, and prints a table
//   --service-pid P, --ceiling-pid P add the servers' CPU use (from /proc) to the table
//   --only NAME[,NAME...] runs these scenarios ("ceiling", "nginx", "login", "question set",
//       "trickling", "level complete", "main levels")
//   --nginx URL adds the same fixed-body load on nginx serving the ceiling's body
//   --tricklers N adds the question-set load again while N connections trickle request heads
//   --creators N measures the main level list idle, then beside N connections creating accounts;
//       the list's connections (--list-connections, 4) wait --list-pause-ms (1) after each answer,
//       as players open it now and then, so the cores are the creators' to take
//   --service URL,URL,... spreads the connections over several service processes on one store
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "background_load.h"
#include "service_scenarios.h"
#include "trickle_load.h"

namespace {

using namespace bv::load;

struct Options {
  std::string service;  // the first of `targets`
  Targets targets;
  std::string ceiling;
  std::string nginx;
  int tricklers = 0;
  int creators = 0;
  int list_connections = 4;
  double list_pause_ms = 1;
  int nginx_pid = 0;
  bool probe = false;
  int connections = 32;
  double seconds = 5;
  double warm_up = 1;
  int service_pid = 0;  // when given, the server's CPU per operation is measured too
  int ceiling_pid = 0;
  std::string only;  // one scenario by name, for profiling; the ceiling then runs without a load
};

std::string without_slash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--probe") {
      o.probe = true;
      continue;
    }
    if (i + 1 >= argc) throw std::invalid_argument("missing value after " + std::string(flag));
    const std::string value = argv[++i];
    if (flag == "--service") {
      for (std::size_t start = 0; start <= value.size();) {
        const std::size_t end = std::min(value.find(',', start), value.size());
        if (end > start) o.targets.push_back(without_slash(value.substr(start, end - start)));
        start = end + 1;
      }
      if (!o.targets.empty()) o.service = o.targets.front();
    }
    else if (flag == "--ceiling") o.ceiling = without_slash(value);
    else if (flag == "--nginx") o.nginx = without_slash(value);
    else if (flag == "--tricklers") o.tricklers = std::max(0, std::atoi(value.c_str()));
    else if (flag == "--creators") o.creators = std::max(0, std::atoi(value.c_str()));
    else if (flag == "--list-connections") o.list_connections = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--list-pause-ms") o.list_pause_ms = std::max(0.0, std::atof(value.c_str()));
    else if (flag == "--nginx-pid") o.nginx_pid = std::atoi(value.c_str());
    else if (flag == "--connections") o.connections = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--seconds") o.seconds = std::max(0.1, std::atof(value.c_str()));
    else if (flag == "--warm-up") o.warm_up = std::max(0.0, std::atof(value.c_str()));
    else if (flag == "--only") o.only = value;
    else if (flag == "--service-pid") o.service_pid = std::atoi(value.c_str());
    else if (flag == "--ceiling-pid") o.ceiling_pid = std::atoi(value.c_str());
    else throw std::invalid_argument("unknown flag " + std::string(flag));
  }
  if (o.service.empty() || (!o.probe && o.only.empty() && o.ceiling.empty())) throw std::invalid_argument("--service and --ceiling are needed");
  return o;
}

struct Row {
  std::string name;
  std::string unit;
  LatencySummary result;
  double requests_per_op;
};

void print_row(const Row& row, double ceiling_rps, double window_s) {
  const LatencySummary& r = row.result;
  const double ratio = ceiling_rps > 0 ? r.per_second * row.requests_per_op / ceiling_rps : 0;
  std::printf("%-16s %-9s %11.0f %8.2f %8.2f %8.2f %7zu %8zu %9.2f %9.0f %6.2f\n", row.name.c_str(), row.unit.c_str(),
              r.per_second, r.p50_ms, r.p99_ms, r.max_ms, r.errors, r.starved_connections, ratio, r.cpu_us_per_op(),
              r.server_cpu_s / window_s);
}

int run(const Options& o) {
  const LevelChoice level = first_open_level(o.service);
  if (o.probe) {
    std::cout << "Question set bytes : " << question_set_bytes(o.service, level) << "\n";
    return 0;
  }
  const LoadWindow window{std::chrono::milliseconds(static_cast<long>(o.warm_up * 1000)),
                          std::chrono::milliseconds(static_cast<long>(o.seconds * 1000))};
  // --only takes one name or several, separated by commas.
  const auto wanted = [&](std::string_view name) {
    if (o.only.empty()) return true;
    for (std::size_t start = 0; start <= o.only.size();) {
      const std::size_t end = std::min(o.only.find(',', start), o.only.size());
      if (std::string_view(o.only).substr(start, end - start) == name) return true;
      start = end + 1;
    }
    return false;
  };
  const CpuProbe service_cpu = o.service_pid > 0 ? process_cpu(o.service_pid) : CpuProbe{};
  const auto measure = [&](const std::vector<Operation>& load) { return run_load(load, window, service_cpu); };
  std::vector<Row> rows;
  if (!o.ceiling.empty() && wanted("ceiling")) {
    const CpuProbe ceiling_cpu = o.ceiling_pid > 0 ? process_cpu(o.ceiling_pid) : CpuProbe{};
    rows.push_back({"ceiling", "requests", run_load(fixed_body_load(o.ceiling, o.connections, level), window, ceiling_cpu), 1});
  }
  if (!o.nginx.empty() && wanted("nginx")) {
    const CpuProbe nginx_cpu = o.nginx_pid > 0 ? process_group_cpu(o.nginx_pid) : CpuProbe{};
    rows.push_back({"nginx", "requests", run_load(fixed_body_load(o.nginx, o.connections, level), window, nginx_cpu), 1});
  }
  if (wanted("login")) rows.push_back({"login", "requests", measure(login_load(o.targets, o.connections)), 1});
  if (wanted("question set")) {
    rows.push_back({"question set", "requests", measure(question_set_load(o.targets, o.connections, level)), 1});
  }
  std::size_t reopened = 0;
  const std::string trickling = "question set, " + std::to_string(o.tricklers) + " trickling";
  if (o.tricklers > 0 && wanted("trickling")) {
    TrickleLoad slow(o.service, static_cast<std::size_t>(o.tricklers));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // all of them open and dripping
    rows.push_back({trickling, "requests", measure(question_set_load(o.targets, o.connections, level)), 1});
    reopened = slow.reopened();
  }
  if (wanted("level complete")) {
    rows.push_back({"level complete", "pairs", measure(level_complete_load(o.targets, o.connections, level)), 2});
  }
  const std::string beside = "main levels, " + std::to_string(o.creators) + " creating";
  std::uint64_t created = 0;
  if (o.creators > 0 && wanted("main levels")) {
    LoadWindow paced = window;
    paced.pause = std::chrono::microseconds(static_cast<long>(o.list_pause_ms * 1000));
    const auto lists = [&] { return run_load(main_levels_load(o.targets, o.list_connections), paced, service_cpu); };
    rows.push_back({"main levels", "requests", lists(), 1});
    BackgroundLoad creating(account_creation_load(o.targets, o.creators));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // all of them at it
    const std::uint64_t before = creating.done();
    rows.push_back({beside, "requests", lists(), 1});
    created = creating.done() - before;
  }

  std::printf("Connections : %d, %.1f s measured after %.1f s warm-up, sub level %d of main level %d\n", o.connections,
              o.seconds, o.warm_up, level.sub_level_id, level.main_level_id);
  std::printf("%-16s %-9s %11s %8s %8s %8s %7s %8s %9s %9s %6s\n", "scenario", "unit", "per second", "p50 ms", "p99 ms",
              "max ms", "errors", "starved", "/ceiling", "cpu us/op", "cores");
  const double ceiling_rps = rows.front().name == "ceiling" ? rows.front().result.per_second : 0;
  for (const Row& row : rows) print_row(row, ceiling_rps, o.seconds);
  if (o.only.empty()) {
    std::printf("(a pair is a question set and its level complete: 2 requests, so /ceiling counts it twice;\n"
                " starved: connections that finished nothing in the window (fewer server workers than connections,\n"
                " or a request held up longer than the window); cpu us/op and cores: the server process's CPU in the window)\n");
  }
  const auto row = [&](const std::string& name) -> const LatencySummary* {
    for (const Row& r : rows) {
      if (r.name == name) return &r.result;
    }
    return nullptr;
  };
  const auto sound = [](const LatencySummary& r) { return r.errors == 0 && r.starved_connections == 0; };
  if (const LatencySummary* q = row("question set"); q && ceiling_rps > 0) {
    const double ratio = q->per_second / ceiling_rps;
    std::printf("Bar (question set >= 0.8 of the ceiling) : %.2f %s\n", ratio, ratio >= 0.8 && sound(*q) ? "met" : "not met");
  }
  if (const LatencySummary* idle = row("main levels"); idle && row(beside)) {
    const LatencySummary& busy = *row(beside);
    const double ratio = idle->p99_ms > 0 ? busy.p99_ms / idle->p99_ms : 0;
    std::printf("Accounts created beside the list : %.0f per second\n",
                static_cast<double>(created) / (o.seconds + o.warm_up));
    std::printf("Bar (main level list p99 beside %d creating accounts <= 3x idle) : %.2f ms / %.2f ms = %.2fx %s\n",
                o.creators, busy.p99_ms, idle->p99_ms, ratio, ratio <= 3 && sound(busy) ? "met" : "not met");
  }
  if (const LatencySummary* t = row(trickling)) {
    std::printf("Bar (question set p99 < 50 ms with %d trickling connections) : %.2f ms %s (%zu reopened after the service closed them)\n",
                o.tricklers, t->p99_ms, t->p99_ms < 50 && sound(*t) ? "met" : "not met", reopened);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(parse(argc, argv));
  } catch (const std::invalid_argument& e) {
    std::cerr << "service_load: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "service_load: " << e.what() << "\n";
    return 1;
  }
}
