// brainvale-admin: the game service operator's tools, one subcommand each.
//   brainvale-admin copy-store --from FILE (--to URL | --settings FILE)
//   brainvale-admin reports | question ID | restore ID | retire ID | flagged | hardest | easiest
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/admin_questions.h"
#include "server/store_copy.h"
#include "server/store_factory.h"

namespace {

using Args = std::vector<std::string>;

// Built at start-up from a pointer that another source file defines. That works because the
// pointer has a constant initializer, which is in place before strings like this one are made.
const std::string usage = std::string(
    "brainvale-admin COMMAND [FLAGS]\n"
    "  copy-store --from FILE (--to URL | --settings FILE)\n"
    "      Copies an SQLite store (the service's service.sqlite3) into an empty PostgreSQL\n"
    "      database (a postgresql:// address, or the settings' \"store.url\") and checks the\n"
    "      copy: rows of every table and every balance. Stop the service first. A password\n"
    "      is better kept in ~/.pgpass or PGPASSWORD than in the address.\n") +
    bv::server::question_commands_usage +
    "  help, --help            this text\n"
    "Exit status: 0 done, 1 failed (a question the pack lacks, a store that cannot be opened),\n"
    "2 a wrong command line.\n";

// The value after each --flag, by flag.
std::map<std::string, std::string> flags_of(const Args& args) {
  std::map<std::string, std::string> out;
  // Arguments go in pairs, so a flag at the end without a value is refused. A flag given twice
  // keeps its last value.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (!args[i].starts_with("--") || i + 1 >= args.size()) throw std::invalid_argument("expected --flag VALUE, got " + args[i]);
    out[args[i]] = args[i + 1];
  }
  return out;
}

std::string store_url_of(const std::string& settings_file) {
  std::ifstream in(settings_file);
  if (!in) throw std::invalid_argument("cannot read settings file " + settings_file);
  // With exceptions off, broken JSON comes back as a discarded value. The is_object test below
  // turns that down with the same message as a missing key.
  const auto settings = nlohmann::json::parse(in, nullptr, false);
  // The key is one flat name with a dot in it, not a "url" inside a "store" object.
  if (!settings.is_object() || !settings.contains("store.url") || !settings["store.url"].is_string()) {
    throw std::invalid_argument(settings_file + " has no \"store.url\"");
  }
  return settings["store.url"].get<std::string>();
}

int copy_store(const Args& args) {
  auto flags = flags_of(args);
  if (!flags.contains("--from")) throw std::invalid_argument("copy-store needs --from FILE");
  // --to wins over --settings, whose file is then not even read.
  const std::string to = flags.contains("--to") ? flags["--to"] : flags.contains("--settings") ? store_url_of(flags["--settings"]) : "";
  if (!bv::server::is_postgres_url(to)) throw std::invalid_argument("copy-store needs a postgresql:// address to copy to");
  // endl flushes each line, so the progress of a long copy shows at once.
  bv::server::copy_sqlite_to_postgres(flags["--from"], to, [](std::string_view line) { std::cout << line << std::endl; });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::function<int(const Args&)>> commands = bv::server::question_commands();
  commands.emplace("copy-store", copy_store);
  const Args all(argv + 1, argv + argc);
  // Help is looked for anywhere in the line, so `copy-store --help` prints the usage instead of
  // failing as a flag without a value.
  const bool help = std::ranges::find(all, "--help") != all.end() || std::ranges::find(all, "-h") != all.end();
  if (all.empty() || all[0] == "help" || help) {
    std::cout << usage;
    // An empty command line counts as a wrong one, while help that was asked for succeeds.
    return all.empty() ? 2 : 0;
  }
  const auto command = commands.find(all[0]);
  try {
    // Thrown inside the try, so that an unknown command ends like a wrong flag does.
    if (command == commands.end()) throw std::invalid_argument("unknown command " + all[0]);
    return command->second(Args(all.begin() + 1, all.end()));
  } catch (const std::invalid_argument& e) {
    // This handler has to stand before the one for std::exception, its base class, which would
    // otherwise take these errors and answer 1 without the usage.
    std::cerr << "brainvale-admin: " << e.what() << "\n" << usage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "brainvale-admin: " << e.what() << "\n";
    return 1;
  }
}
