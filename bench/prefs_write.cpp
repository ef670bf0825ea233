// How long a preference write holds the frame thread while another program keeps trying to
// write the same store: WRITES writes of the game's kinds (an integer, a list answer of 20 KB)
// into a store on disk, with a second connection asking for the write lock in a loop beside
// them. Prints the median, the 99th percentile and the longest write against a frame (16.7 ms),
// and how many times the other program got the lock (the game keeps it, so none).
//
//   prefs_write [WRITES] [FOLDER]
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/log.h"
#include "engine/prefs.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const int writes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  const std::filesystem::path folder =
      (argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path()) / ("bv-prefs-write-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "prefs.sqlite").string();
  bv::engine::Log log;
  bv::engine::Prefs prefs(file, log);

  std::atomic<bool> done{false};
  std::atomic<int> taken{0}, tries{0};
  std::thread other([&] {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_busy_timeout(db, 0);
    while (!done) {
      ++tries;
      if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        ++taken;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sqlite3_close(db);
  });

  const std::string answer(20 * 1024, 'x');
  std::vector<double> ms;
  for (int i = 0; i < writes; ++i) {
    const auto start = Clock::now();
    if (i % 2 == 0) prefs.set_int("COIN", i);
    else prefs.set_string("MainLevelData", answer);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  done = true;
  other.join();
  std::sort(ms.begin(), ms.end());
  const double longest = ms.back();
  std::printf("%d writes: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms (a frame: 16.7 ms: %s); "
              "the other program asked for the lock %d times and got it %d times\n",
              writes, ms[ms.size() / 2], ms[ms.size() * 99 / 100], longest, longest < 16.7 ? "within" : "NOT within", tries.load(),
              taken.load());
  std::filesystem::remove_all(folder);
  return 0;
}
