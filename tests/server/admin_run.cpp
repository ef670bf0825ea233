/*
 * Runs the admin program through the shell and gathers its exit status and both output streams,
 * reading one from a pipe and the other from a temporary file.
 */
#include "server/admin_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace bv::test {

AdminRun admin(const std::string& args) {
  AdminRun out;
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("bv-admin-" + std::to_string(::getpid()) + ".err");
  // popen hands back standard output only, so standard error goes to a file, named by process id
  // to keep parallel test processes apart.
  const std::string command = std::string(BV_ADMIN_PROGRAM) + " " + args + " 2>" + test::quoted(errors.string());
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, pipe.get()) != nullptr) out.out += chunk;
  // Releasing first keeps the deleter from closing the pipe a second time.
  const int status = pclose(pipe.release());
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errors);
  out.output = out.out + std::string(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(errors);
  return out;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace bv::test
