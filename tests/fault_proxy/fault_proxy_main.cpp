// bv-fault-proxy: the fault proxy as a program of its own, for tests that run the game and the
// service as processes.
//   bv-fault-proxy --target http://127.0.0.1:8080/ [--port N] [--rule "drop /api/coin_update 1"]... [--rules FILE]
// Prints "Listening : http://127.0.0.1:PORT/" and "APILink : .../api/" on standard output, a
// "Fault : ..." line on standard error for each fault, and stops on SIGINT or SIGTERM.
#include <signal.h>

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "fault_proxy.h"

namespace {

struct Target {
  std::string host;
  int port = 0;
};

// "http://HOST:PORT/..." or "HOST:PORT".
Target target_of(std::string_view text) {
  if (text.starts_with("http://")) text.remove_prefix(7);
  text = text.substr(0, text.find('/'));
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) throw std::invalid_argument("--target needs HOST:PORT");
  return Target{std::string(text.substr(0, colon)), std::stoi(std::string(text.substr(colon + 1)))};
}

void read_rules(const std::string& file, std::vector<bv::test::FaultRule>& rules) {
  std::ifstream in(file);
  if (!in) throw std::invalid_argument("cannot read " + file);
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
    rules.push_back(bv::test::parse_fault_rule(line));
  }
}

int run(int argc, char** argv) {
  Target target;
  int port = 0;
  std::vector<bv::test::FaultRule> rules;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument("missing value after " + std::string(flag));
    const std::string value = argv[++i];
    if (flag == "--target") target = target_of(value);
    else if (flag == "--port") port = std::stoi(value);
    else if (flag == "--rule") rules.push_back(bv::test::parse_fault_rule(value));
    else if (flag == "--rules") read_rules(value, rules);
    else throw std::invalid_argument("unknown flag " + std::string(flag));
  }
  if (target.port == 0) throw std::invalid_argument("--target HOST:PORT is needed");
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);  // before the proxy's threads start
  bv::test::FaultProxy proxy(target.host, target.port, std::move(rules), port,
                             [](std::string_view line) { std::cerr << line << std::endl; });
  std::cout << "Listening : " << proxy.base_url() << "\nAPILink : " << proxy.base_url() << "api/" << std::endl;
  int signal = 0;
  sigwait(&stop_signals, &signal);
  proxy.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "bv-fault-proxy: " << e.what() << "\n";
    return 2;
  }
}
