// brainvale-service: the local game service as a program of its own.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "server/content_loader.h"
#include "server/game_service.h"
#include "server/service_cli.h"
#include "server/service_setup.h"

namespace {

namespace fs = std::filesystem;
using bv::server::ServiceCommand;

int check_content(const fs::path& dir) {
  const bv::server::ContentLoad load = bv::server::load_content(bv::server::resolve_content_dir(dir));
  for (const auto& problem : load.problems) std::cout << problem.text() << "\n";
  if (!load.problems.empty()) {
    std::cout << "Content problems : " << load.problems.size() << "\n";
    return 1;
  }
  std::cout << "Content sound : " << load.pack.main_levels().size() << " main levels, " << load.pack.sub_level_count()
            << " sub levels, " << load.pack.question_count() << " questions\n";
  return 0;
}

int serve(const ServiceCommand& command) {
  // Block the stop signals before any thread starts, so only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto service = bv::server::GameService::start(bv::server::settings_for(command), [](std::string_view line) {
    // One write per line, so lines of several threads never interleave.
    std::string text(line);
    text += '\n';
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  });
  std::cout << "Listening : " << service->base_url() << "\n" << "APILink : " << service->api_link() << std::endl;
  if (command.play_dir) std::cout << "Play : " << service->base_url() << "play/" << std::endl;
  int signal = 0;
  sigwait(&stop_signals, &signal);
  // SIGTERM (a service manager, a deployment) lets the requests under way finish; SIGINT stops.
  if (signal == SIGTERM) {
    service->drain();
  } else {
    service->stop();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const ServiceCommand command = bv::server::parse_service_command({argv + 1, argv + argc});
    if (command.help) {
      std::cout << bv::server::service_usage();
      return 0;
    }
    if (command.check_content) return check_content(*command.check_content);
    return serve(command);
  } catch (const std::invalid_argument& e) {
    std::cerr << "brainvale-service: " << e.what() << "\n" << bv::server::service_usage();
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "brainvale-service: " << e.what() << "\n";
    return 1;
  }
}
