#pragma once
// Runs the brainvale-admin program as an operator would, for its output and exit status.
#include <string>

namespace bv::test {

struct AdminRun {
  int status = -1;
  std::string output;  // standard output, then standard error
  std::string out;     // standard output alone
};

// `args` as a shell would split them.
AdminRun admin(const std::string& args);

std::string quoted(const std::string& text);

}  // namespace bv::test
