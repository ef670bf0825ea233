/*
 * Turns the argument list into a ServiceCommand in one left-to-right pass. Flags with a text value
 * are found in a table of member pointers, while the port is parsed and range-checked on its own.
 * Bad input throws std::invalid_argument, which the program's main answers with the usage text and
 * exit code 2.
 */
#include "server/service_cli.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace bv::server {

namespace {

// The whole text must be a number: "80x" stops the parse at "x" and is refused, and "70000" parses
// but fails the range check. 0 is allowed.
int parse_port(const std::string& value) {
  int port = -1;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
  if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
    throw std::invalid_argument("--port takes a number from 0 to 65535, not \"" + value + "\"");
  }
  return port;
}

}  // namespace

ServiceCommand parse_service_command(const std::vector<std::string>& args) {
  ServiceCommand out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after help, so an unknown flag later in the line still throws.
      out.help = true;
      continue;
    }
    using Text = std::optional<std::string> ServiceCommand::*;
    // A new flag that takes text needs just a row here and an optional string field in
    // ServiceCommand.
    static constexpr std::pair<std::string_view, Text> text_flags[] = {
        {"--bind", &ServiceCommand::bind},
        {"--data-dir", &ServiceCommand::data_dir},
        {"--content", &ServiceCommand::content_dir},
        {"--settings", &ServiceCommand::settings_file},
        {"--check-content", &ServiceCommand::check_content},
        {"--play", &ServiceCommand::play_dir},
    };
    std::optional<std::string>* text = nullptr;
    for (const auto& [name, member] : text_flags) {
      if (flag == name) text = &(out.*member);
    }
    if (text == nullptr && flag != "--port") throw std::invalid_argument("unknown flag: " + flag);
    if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
    // The next argument is taken as the value whatever it looks like, even another flag. The
    // increment makes the loop skip it, and a flag given twice keeps its last value.
    const std::string& value = args[++i];
    if (text != nullptr) {
      *text = value;
    } else {
      out.port = parse_port(value);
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
         "  --play DIR           serve the web game's folder (scripts/build-web.sh) at /play/ (service.play_dir)\n"
         "  --help               this text\n";
}

}  // namespace bv::server
