// Login and question-set throughput of the local service, against a bare HTTP server on the
// same loopback transport answering a fixed body of the same size.
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "server/game_service.h"
#include "server/http_server.h"

namespace {

namespace fs = std::filesystem;

// The first call creates the folder and later calls return the same path. mkdtemp replaces the X's
// in pattern in place, so pattern holds the real name afterwards.
const fs::path& data_dir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "bv-server-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

// Started on first use and shared by the benchmark threads: initialization of a local static runs
// once, and other threads wait for it.
bv::server::GameService& service() {
  static const std::unique_ptr<bv::server::GameService> s = [] {
    bv::server::ServiceSettings settings;
    settings.content_dir = fs::path(BV_SOURCE_ROOT) / "tests" / "server" / "fixtures" / "pack";
    settings.data_dir = data_dir();
    return bv::server::GameService::start(settings);
  }();
  return *s;
}

// Keeps the name=value part and drops the attributes: "sid=abc; Path=/" gives "sid=abc". Without a
// semicolon the whole value is kept. res must hold a response.
std::string cookie_of(const httplib::Result& res) {
  const std::string set = res->get_header_value("Set-Cookie");
  return set.substr(0, set.find(';'));
}

// One round as the game plays it: log in, then fetch a question set.
void LoginAndQuestionSet(benchmark::State& state) {
  // Each benchmark thread has its own client, and keep-alive lets its rounds share a connection.
  // Calling service() here keeps its start-up out of the timed loop.
  httplib::Client client("127.0.0.1", service().port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  // One device per thread, bench-0 to bench-7 with eight threads, so threads don't log in as each
  // other.
  const std::string device = "bench-" + std::to_string(state.thread_index());
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto login = client.Post("/api/login", "device_id=" + device + "&signup_time=now", "application/x-www-form-urlencoded");
    if (!login || login->status != 200) state.SkipWithError("login failed");
    const std::string body = login->body;
    // 10 is the length of "user_id": with its quotes and colon. From "user_id":42, the next comma
    // or closing brace ends the number, leaving 42.
    const auto id_at = body.find("\"user_id\":") + 10;
    const std::string user_id = body.substr(id_at, body.find_first_of(",}", id_at) - id_at);
    httplib::Headers headers{{"Cookie", cookie_of(login)}};
    auto set = client.Post("/api/questions", headers,
                           "device_id=" + device + "&user_type=2&user_id=" + user_id +
                               "&current_time=now&main_level_id=9&sub_level_id=901",
                           "application/x-www-form-urlencoded");
    if (!set || set->status != 200) state.SkipWithError("question set failed");
    bytes += login->body.size() + set->body.size();
  }
  state.SetItemsProcessed(state.iterations());
  // Each thread reports its own mean bytes per round; kAvgThreads averages these, where a plain
  // counter would add them up across eight threads.
  state.counters["answer_bytes"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()), benchmark::Counter::kAvgThreads);
}

// The same two round trips to a server that only answers fixed text: the transport's share.
void BareHttpBaseline(benchmark::State& state) {
  // The service's own HTTP server, with a handler that only answers fixed text.
  static const std::unique_ptr<bv::server::HttpServer> server = [] {
    auto s = bv::server::HttpServer::bind({});
    const std::string body(700, 'x');
    // Both posts of a round get this same body, whatever their path or form fields.
    s->serve([body](const bv::server::HttpRequest&) { return bv::server::HttpResponse{200, "application/json", body, {}}; },
             {});
    return s;
  }();
  const int port = server->port();
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (auto _ : state) {
    auto a = client.Post("/api/login", "device_id=d&signup_time=now", "application/x-www-form-urlencoded");
    auto b = client.Post("/api/questions", "device_id=d&user_id=1", "application/x-www-form-urlencoded");
    if (!a || !b) state.SkipWithError("baseline failed");
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Wall-clock time is used because a client thread mostly waits for the server, which its CPU time
// would not show.
BENCHMARK(BareHttpBaseline)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LoginAndQuestionSet)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Written out in place of BENCHMARK_MAIN so that the data folder can be removed after the last
// benchmark.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // If only the baseline ran, data_dir() creates the folder here and it is removed at once; ec
  // keeps a failed removal from throwing.
  fs::remove_all(data_dir(), ec);
  return 0;
}
