#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bv::server {

// The command line of brainvale-service. Flags given override the settings file.
struct ServiceCommand {
  bool help = false;
  std::optional<std::string> check_content;  // --check-content DIR: check a pack and exit
  std::optional<std::string> settings_file;
  std::optional<int> port;
  std::optional<std::string> bind;
  std::optional<std::string> data_dir;
  std::optional<std::string> content_dir;
  std::optional<std::string> play_dir;  // --play DIR: the web game's folder, served at /play/
};

// Throws std::invalid_argument with a message for an unknown flag or a bad value.
ServiceCommand parse_service_command(const std::vector<std::string>& args);

std::string service_usage();

}  // namespace bv::server
