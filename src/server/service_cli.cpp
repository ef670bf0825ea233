#include "server/service_cli.hpp"

#include <charconv>
#include <stdexcept>

namespace bv::server {

ServiceCommand parse_service_command(const std::vector<std::string>& args) {
  ServiceCommand out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      out.help = true;
      continue;
    }
    if (i + 1 >= args.size()) throw std::invalid_argument(flag == "" ? "empty argument" : "unknown flag or missing value: " + flag);
    const std::string& value = args[++i];
    if (flag == "--port") {
      int port = -1;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
        throw std::invalid_argument("--port takes a number from 0 to 65535, not \"" + value + "\"");
      }
      out.port = port;
    } else if (flag == "--bind") {
      out.bind = value;
    } else if (flag == "--data-dir") {
      out.data_dir = value;
    } else if (flag == "--content") {
      out.content_dir = value;
    } else if (flag == "--settings") {
      out.settings_file = value;
    } else if (flag == "--check-content") {
      out.check_content = value;
    } else {
      throw std::invalid_argument("unknown flag: " + flag);
    }
  }
  return out;
}

std::string service_usage() {
  return "usage: brainvale-service [options]\n"
         "  --port N             port to listen on; 0 picks a free one (setting service.port)\n"
         "  --bind ADDR          address to listen on, 127.0.0.1 unless told (service.bind)\n"
         "  --data-dir DIR       where accounts are kept (service.data_dir;\n"
         "                       default $XDG_DATA_HOME/brainvale/service)\n"
         "  --content DIR        content pack folder (service.content_dir; default content)\n"
         "  --settings FILE      settings file (default config/settings.json)\n"
         "  --check-content DIR  report every problem of a content pack; exit 0 when sound, 1 if not\n"
         "  --help               this text\n";
}

}  // namespace bv::server
