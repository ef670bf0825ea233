// service_load_ceiling: the service's HTTP stack with nothing behind it. It answers every
// POST with one fixed JSON body, tuned as the service tunes its server (TCP_NODELAY,
// 10000 requests per kept-alive connection, a worker per connection, the system's listen
// queue), so the load on it is the ceiling the service is measured against.
//   service_load_ceiling [--threads N] [--body-bytes N] [--port N]
#include <httplib.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

class CeilingHttp final : public httplib::Server {
 public:
  void widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }
};

struct Options {
  int threads = 32;
  std::size_t body_bytes = 64;
  int port = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (flag == "--threads") o.threads = static_cast<int>(std::max(1L, value));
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

  CeilingHttp server;
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(10000);
  server.set_keep_alive_timeout(2);
  server.set_read_timeout(30);
  server.set_write_timeout(30);
  server.set_payload_max_length(65536);
  const auto threads = static_cast<std::size_t>(o.threads);
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  const std::string body = fixed_body(o.body_bytes);
  server.Post(R"(/.*)", [&body](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  const int port = o.port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", o.port) ? o.port : -1);
  if (port <= 0) {
    std::cerr << "service_load_ceiling: cannot listen\n";
    return 1;
  }
  server.widen_backlog();
  std::thread loop([&server] { server.listen_after_bind(); });
  std::cout << "Listening : http://127.0.0.1:" << port << "/" << std::endl;
  int signal = 0;
  sigwait(&stop_signals, &signal);
  server.stop();
  loop.join();
  return 0;
}
