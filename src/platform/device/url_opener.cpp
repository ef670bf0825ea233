/*
 * Checks a web address and hands it to a separate opener program. open() first collects openers
 * that have ended, then tests the address and calls the launcher, whose empty answer means
 * success. The default launcher is spawn(), which records each started process in children_;
 * reap() removes it from there once it has ended.
 */
#include "platform/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace bv::platform {

namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char want, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == want;
         });
}

// The UTF-8 of U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069: they reorder
// what is shown, so an address could read as another one.
constexpr std::string_view kBidiControls[] = {"\xD8\x9C", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA",
                                              "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
                                              "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"};

}  // namespace

bool has_bidi_control(std::string_view text) {
  return std::any_of(std::begin(kBidiControls), std::end(kBidiControls),
                     [text](std::string_view control) { return text.find(control) != std::string_view::npos; });
}

bool openable_address(std::string_view address) {
  std::string_view rest;
  if (starts_with_nocase(address, "https://")) rest = address.substr(8);
  else if (starts_with_nocase(address, "http://")) rest = address.substr(7);
  else return false;
  const auto host_end = rest.find_first_of("/?#");
  if (rest.substr(0, host_end).empty()) return false;
  return !has_bidi_control(address) && std::none_of(address.begin(), address.end(), [](char c) {
    // As a signed char, a byte of 0x80 or more would be negative and count as a blank; converted,
    // non-ASCII text passes this test.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

UrlOpener::UrlOpener(engine::Log& log, Launcher launcher) : log_(log), launcher_(std::move(launcher)) {
  // Capturing `this` relies on the object never being copied or moved, which the deleted copy
  // operations ensure.
  if (!launcher_) launcher_ = [this](const std::vector<std::string>& argv) { return spawn(argv); };
}

// Openers still running are left to finish on their own.
UrlOpener::~UrlOpener() { reap(); }

bool UrlOpener::open(const std::string& address) {
  reap();
  if (!openable_address(address)) {
    log_.warning("OpenURL : refused \"" + address + "\" (" +
                 (has_bidi_control(address) ? "it holds a character that reorders the text shown"
                                            : "only http and https addresses are opened") +
                 ")");
    return false;
  }
  const std::string problem = launcher_({kOpener, address});
  if (!problem.empty()) {
    log_.warning("OpenURL : " + problem);
    return false;
  }
  log_.info("OpenURL : " + address);
  return true;
}

std::string UrlOpener::spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // One slot more for the null pointer that must end the list. The pointers borrow from `argv`,
  // which outlives the call.
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
#if defined(__EMSCRIPTEN__)
  // A web page starts no programs; its opener is window.open (platform/web/window_open.h).
  const int error = ENOSYS;
#else
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
#endif
  // posix_spawnp returns its error number instead of setting errno. Success means that the process
  // was started, not that the page was opened.
  if (error != 0) return std::string("cannot start ") + argv[0] + ": " + std::strerror(error);
  children_.push_back(pid);
  return {};
}

// Collects openers that have ended, so none is left as a zombie.
void UrlOpener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // With WNOHANG, 0 means still running, so the process stays listed. Its own id (ended) and -1
    // (nothing to wait for) both drop it.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace bv::platform
