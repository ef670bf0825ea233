// Opening addresses: which are opened, and how the opener is started (directly, no shell).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/device/url_opener.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;

// Checks the address filter and the start of the opener separately. The first test hands in a
// launcher that records argument lists and starts nothing. The second passes no launcher, so a
// real child process runs the FakeOpener script found through PATH, and the third points PATH
// where no opener exists. PATH belongs to the whole process, so tests that change it put the old
// value back.
TEST(UrlOpener, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  // One literal is split before "brainvale" because a hex escape takes in every hex digit that
  // follows, and b is one. The last row is accepted, so bytes above ASCII are not refused as such.
  for (const Case& c : {Case{"https://brainvale.example/store", true}, Case{"http://brainvale.example", true},
                        Case{"HTTPS://Brainvale.example/p?q=1#x", true}, Case{"file:///etc/passwd", false},
                        Case{"javascript:alert(1)", false}, Case{"ftp://brainvale.example", false},
                        Case{"https://", false}, Case{"https:///path", false}, Case{"", false},
                        Case{"--help", false}, Case{"https://a.example/ b", false},
                        Case{"https://a.example/\nrm", false}, Case{"brainvale.example", false},
                        // a right-to-left override shows ".../<RLO>gpj.exe" as ".../exe.jpg"
                        Case{"https://brainvale.example/\xE2\x80\xAEgpj.exe", false},
                        Case{"https://\xE2\x81\xA7" "brainvale.example", false}, Case{"https://a.example/\xE2\x80\x8F", false},
                        Case{"https://a.example/\xD8\x9C", false},
                        Case{"https://a.example/caf\xC3\xA9", true}}) {
    engine::Log log;
    std::vector<std::vector<std::string>> launched;
    // The empty string counts as a successful start: open() has to return true after it.
    platform::UrlOpener opener(log, [&](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return std::string();
    });
    EXPECT_EQ(opener.open(c.address), c.opened) << c.address;
    const std::vector<std::vector<std::string>> want =
        c.opened ? std::vector<std::vector<std::string>>{{"xdg-open", c.address}} : std::vector<std::vector<std::string>>{};
    EXPECT_EQ(launched, want) << c.address;
  }
}

// A stand-in xdg-open on PATH that writes its arguments, one a line, to a file.
struct FakeOpener {
  fs::path dir = fs::temp_directory_path() / ("bv_opener_" + std::to_string(::getpid()));
  // Member initialisers run before the constructor body, so this still reads the unchanged PATH.
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  FakeOpener() {
    fs::create_directories(dir);
    // The script writes args.tmp and then renames it, so args appears with its full content and
    // args() cannot read half a list. The temporary stream closes at the end of this statement,
    // before the script is run.
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args").string()
                                    << ".tmp\"\nmv \"" << (dir / "args").string() << ".tmp\" \"" << (dir / "args").string() << "\"\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    ::setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
  }
  ~FakeOpener() {
    ::setenv("PATH", old_path.c_str(), 1);
    fs::remove_all(dir);
  }
  // The child runs on its own, so this polls up to 500 times 10 ms, about five seconds. If the
  // file does not appear, the result is an empty string and the comparison fails.
  std::string args() const {
    for (int i = 0; i < 500 && !fs::exists(dir / "args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST(UrlOpener, TheAddressIsOneArgumentAndNoShellReadsIt) {
  FakeOpener fake;
  engine::Log log;
  platform::UrlOpener opener(log);
  // Through a shell, the ";" would end the command and the "$(...)" run one.
  const std::string address = "https://a.example/x;touch${IFS}" + (fake.dir / "ran").string() + ";$(touch${IFS}" +
                              (fake.dir / "ran2").string() + ")";
  ASSERT_TRUE(opener.open(address));
  EXPECT_EQ(fake.args(), address + "\n");
  EXPECT_FALSE(fs::exists(fake.dir / "ran"));
  EXPECT_FALSE(fs::exists(fake.dir / "ran2"));
}

TEST(UrlOpener, AMissingOpenerIsLoggedNotThrown) {
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", "/nonexistent", 1);
  engine::Log log;
  std::vector<std::string> lines;
  log.set_stderr_level(engine::LogLevel::error);
  log.add_observer([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  platform::UrlOpener opener(log);
  EXPECT_FALSE(opener.open("https://brainvale.example"));
  ::setenv("PATH", old_path.c_str(), 1);
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 tests the prefix; the reason after it may vary.
  EXPECT_EQ(lines[0].rfind("OpenURL : cannot start xdg-open", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace bv::test
