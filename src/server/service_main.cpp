// brainvale-service: the local game service as a program of its own.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "server/content_loader.h"
#include "server/game_service.h"
#include "server/service_cli.h"

namespace {

namespace fs = std::filesystem;
using bv::server::ServiceCommand;

fs::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "brainvale" / "service";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / "brainvale" / "service";
  }
  return fs::path("brainvale-service-data");
}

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

nlohmann::json read_settings(const ServiceCommand& command) {
  const bool given = command.settings_file.has_value();
  fs::path file = given ? fs::path(*command.settings_file) : fs::path("config/settings.json");
  if (!given && !fs::exists(file)) file = fs::path(BV_SOURCE_ROOT) / file;
  std::ifstream in(file);
  if (!in) {
    if (given) throw std::runtime_error("cannot read settings file " + file.string());
    return nlohmann::json::object();
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("settings file " + file.string() + ": " + e.what());
  }
}

bv::server::ServiceSettings settings_for(const ServiceCommand& command) {
  bv::server::ServiceSettings s = bv::server::service_settings_from_json(read_settings(command));
  if (command.port) s.port = *command.port;
  if (command.bind) s.bind = *command.bind;
  if (command.content_dir) s.content_dir = *command.content_dir;
  if (command.data_dir) s.data_dir = *command.data_dir;
  if (command.play_dir) s.play_dir = *command.play_dir;
  if (s.data_dir.empty()) s.data_dir = default_data_dir();
  return s;
}

int serve(const ServiceCommand& command) {
  // Block the stop signals before any thread starts, so only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto service = bv::server::GameService::start(settings_for(command), [](std::string_view line) {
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
