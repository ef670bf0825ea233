// The built-in service as the game loads it: a module started on a socket bound beforehand,
// and stopped when the game exits, even while a client trickles.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/net/listening_socket.h"
#include "server/local_service_api.h"
#include "server/raw_connection.h"
#include "server/service_harness.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

// Runs load, start, one served request and stop in that order; each step needs the one before it,
// so the early checks are ASSERTs that end the test.
TEST(LocalServiceModule, ServesOnTheGamesSocketAndStopsWhileAClientTrickles) {
  // RTLD_NODELETE keeps the module's code mapped even after the dlclose at the end.
  void* module = ::dlopen(BV_LOCAL_SERVICE_MODULE, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(module, nullptr) << ::dlerror();
  const auto start = reinterpret_cast<BvLocalServiceStart>(::dlsym(module, BV_LOCAL_SERVICE_START));
  const auto stop = reinterpret_cast<BvLocalServiceStop>(::dlsym(module, BV_LOCAL_SERVICE_STOP));
  ASSERT_TRUE(start && stop);
  TempDir dir;
  auto socket = platform::ListeningSocket::loopback();
  // The port is read before release() gives the socket up, because both clients below still need
  // it.
  const int port = socket.port();
  const std::string settings = nlohmann::json{{"service.content_dir", fixture("pack").string()}}.dump();
  char error[512] = {};
  BvLocalService* service = start(settings.c_str(), dir.path().c_str(), socket.release(), nullptr, nullptr, error,
                                  sizeof error);
  ASSERT_NE(service, nullptr) << error;

  RawConnection answered(port);
  // "Connection: close" has the service close after its answer, which read_until_closed waits for.
  ASSERT_TRUE(answered.send(form_post("main_levels", "", "Connection: close\r\n")));
  EXPECT_NE(answered.read_until_closed(2s).find("\"success\":1"), std::string::npos);
  RawConnection trickler(port);
  // The request breaks off inside a header name, so the service holds an unfinished request when
  // stop is called.
  ASSERT_TRUE(trickler.send("POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le"));
  // stop runs on its own thread so that the test can give up waiting after 5 s.
  auto stopped = std::async(std::launch::async, [&] { stop(service); });
  ASSERT_EQ(stopped.wait_for(5s), std::future_status::ready) << "the game would not exit";
  EXPECT_TRUE(trickler.closed_within(1s));
  ::dlclose(module);
}

}  // namespace
}  // namespace bv::test
