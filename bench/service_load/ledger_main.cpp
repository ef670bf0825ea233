// service_ledger_load: honest level completions on the local game service, each of a play that
// has lasted its time, one pair of requests (the completion and the next question set) per
// operation. bench/run-ledger-bench.sh runs it against two builds of the service in one run.
//   service_ledger_load --service URL [--connections N] [--accounts N] [--seconds S] [--warm-up S]
//                       [--play-ids] [--seconds-per-question S] [--service-pid P] [--label NAME]
//                       [--start-at UNIX_MS] [--answers]
// --accounts is per connection; --play-ids completes by the question set's play id (a service
// that knows it), otherwise by sub level as the first form does; --start-at holds the load
// until that moment once its plays are under way, so that loads on several services measure
// the same seconds; --answers sends with each completion how each question of the play went
// (right, wrong, a bomb, a pass in turn). Prints one "Result" line.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "honest_plays.h"

namespace {

using namespace bv::load;

struct Options {
  std::string service;
  std::string label = "service";
  HonestPlays plays;
  double seconds = 5;
  double warm_up = 1;
  double seconds_per_question = 1;
  int service_pid = 0;
  std::int64_t start_at_ms = 0;
  bool answers = false;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--play-ids") {
      o.plays.play_ids = true;
      continue;
    }
    if (flag == "--answers") {
      o.answers = true;
      continue;
    }
    if (i + 1 >= argc) throw std::invalid_argument("missing value after " + std::string(flag));
    const std::string value = argv[++i];
    if (flag == "--service") o.service = value;
    else if (flag == "--label") o.label = value;
    else if (flag == "--connections") o.plays.connections = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--accounts") o.plays.accounts_per_connection = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--seconds") o.seconds = std::max(0.1, std::atof(value.c_str()));
    else if (flag == "--warm-up") o.warm_up = std::max(0.0, std::atof(value.c_str()));
    else if (flag == "--seconds-per-question") o.seconds_per_question = std::max(0.0, std::atof(value.c_str()));
    else if (flag == "--service-pid") o.service_pid = std::atoi(value.c_str());
    else if (flag == "--start-at") o.start_at_ms = std::atoll(value.c_str());
    else throw std::invalid_argument("unknown flag " + std::string(flag));
  }
  while (!o.service.empty() && o.service.back() == '/') o.service.pop_back();
  if (o.service.empty()) throw std::invalid_argument("--service is needed");
  return o;
}

int run(const Options& options) {
  Options o = options;
  const LevelChoice level = first_open_level(o.service);
  const std::vector<std::int32_t> ids = question_ids(o.service, level);
  const std::size_t questions = ids.size();
  if (o.answers) {
    bv::protocol::AnswerBatch batch;
    for (std::size_t i = 0; i < ids.size(); ++i) batch.items.push_back({ids[i], i % 4 == 0, i % 4 == 2, i % 4 == 3});
    o.plays.answers = batch;
  }
  // The service counts whole seconds: a second more than the questions take makes every play
  // long enough whatever part of a second it started in.
  o.plays.play_time = std::chrono::milliseconds(static_cast<long>((static_cast<double>(questions) * o.seconds_per_question + 1) * 1000));
  HonestPlayLoad load(o.service, level, o.plays);
  const auto start = std::chrono::system_clock::time_point(std::chrono::milliseconds(o.start_at_ms));
  const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - start);
  if (o.start_at_ms > 0 && late.count() > 0) {
    std::fprintf(stderr, "Load %s : its plays were ready %lld ms after the start\n", o.label.c_str(),
                 static_cast<long long>(late.count()));
  }
  std::this_thread::sleep_until(start);
  const LoadWindow window{std::chrono::milliseconds(static_cast<long>(o.warm_up * 1000)),
                          std::chrono::milliseconds(static_cast<long>(o.seconds * 1000))};
  const CpuProbe cpu = o.service_pid > 0 ? process_cpu(o.service_pid) : CpuProbe{};
  const LatencySummary r = run_load(load.operations(), window, cpu);
  std::printf("Result %s : %.0f pairs/s, p50 %.2f ms, p99 %.2f ms, errors %zu, waits %zu, cpu %.0f us/pair "
              "(%d connections x %d accounts, plays of %zu questions kept %.1f s)\n",
              o.label.c_str(), r.per_second, r.p50_ms, r.p99_ms, r.errors, load.waits(), r.cpu_us_per_op(),
              o.plays.connections, o.plays.accounts_per_connection, questions,
              std::chrono::duration<double>(o.plays.play_time).count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(parse(argc, argv));
  } catch (const std::invalid_argument& e) {
    std::cerr << "service_ledger_load: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "service_ledger_load: " << e.what() << "\n";
    return 1;
  }
}
