#pragma once
// Opens a web address with the desktop's opener. Only http and https addresses are opened; the
// address goes to the opener as one argument of a program started directly, never through a
// shell, so nothing in it can run a command or become an option.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/log.h"

namespace bv::platform {

// Starts a program with these arguments (the first names the program, looked up on PATH);
// gives why it could not, empty on success. Replaced in tests.
using Launcher = std::function<std::string(const std::vector<std::string>& argv)>;

// Whether `address` is an http or https address with a host, free of blanks, control
// characters and bidirectional controls.
[[nodiscard]] bool openable_address(std::string_view address);
// Whether `text` holds a bidirectional control character (a right-to-left override and its
// kin), which would show an address as another one.
[[nodiscard]] bool has_bidi_control(std::string_view text);

class UrlOpener {
 public:
  static constexpr const char* kOpener = "xdg-open";

  explicit UrlOpener(engine::Log& log, Launcher launcher = {});
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // True when the opener was started; refused addresses and failed starts are logged.
  bool open(const std::string& address);

 private:
  std::string spawn(const std::vector<std::string>& argv);
  void reap();

  engine::Log& log_;
  Launcher launcher_;
  std::vector<pid_t> children_;  // openers started and not yet reaped
};

}  // namespace bv::platform
