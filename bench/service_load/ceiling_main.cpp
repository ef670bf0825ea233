// service_load_ceiling: the service's HTTP stack with nothing behind it. It answers every
// request with one fixed JSON body, on the service's own server with the service's settings
// (TCP_NODELAY, keep-alive, deadlines and limits), so the load on it is the ceiling the service
// is measured against.
//   service_load_ceiling [--threads N] [--body-bytes N] [--port N]
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "server/http_server.h"

namespace {

struct Options {
  int threads = 0;  // as the service: one per core it may run on
  std::size_t body_bytes = 64;
  int port = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (flag == "--threads") o.threads = static_cast<int>(std::max(0L, value));
    else if (flag == "--body-bytes") o.body_bytes = static_cast<std::size_t>(std::max(16L, value));
    else if (flag == "--port") o.port = static_cast<int>(value);
    else throw std::invalid_argument("unknown flag " + std::string(flag));
  }
  return o;
}

// A JSON object padded to the asked size, shaped like a service answer.
std::string fixed_body(std::size_t bytes) {
  const std::string head = R"({"success":1,"message":")";
  const std::string tail = R"("})";
  return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    o = parse(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "service_load_ceiling: " << e.what() << "\n";
    return 2;
  }
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  const std::string body = fixed_body(o.body_bytes);
  std::unique_ptr<bv::server::HttpServer> server;
  try {
    bv::server::HttpServerSettings settings;
    settings.port = o.port;
    settings.threads = o.threads;
    server = bv::server::HttpServer::bind(settings);
  } catch (const std::exception& e) {
    std::cerr << "service_load_ceiling: " << e.what() << "\n";
    return 1;
  }
  server->serve([&body](const bv::server::HttpRequest&) { return bv::server::HttpResponse{200, "application/json", body, {}}; },
                {});
  std::cout << "Listening : http://127.0.0.1:" << server->port() << "/" << std::endl;
  int signal = 0;
  sigwait(&stop_signals, &signal);
  server->stop();
  return 0;
}
