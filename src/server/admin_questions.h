#pragma once
// brainvale-admin's commands on questions: reports, question, restore, retire, flagged,
// hardest, easiest. Each prints a plain table (or JSON with --json) and gives its exit status.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bv::server {

using AdminCommand = std::function<int(const std::vector<std::string>& args)>;

// The commands by name; args are what follows the command's name. A wrong command line throws
// std::invalid_argument (exit status 2 with the usage), a question the pack lacks exits 1.
std::map<std::string, AdminCommand> question_commands();

extern const char* question_commands_usage;

}  // namespace bv::server
