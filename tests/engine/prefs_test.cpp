/*
 * Checks that values put into Prefs survive in an SQLite file, and what opening does when that
 * file is foreign, damaged, locked or impossible to create. Unreadable content is moved aside and
 * a fresh store started, while a lock that outlasts the wait, or a missing folder, makes the
 * constructor throw. The constructor's optional third argument limits that wait. Each test
 * declares its temporary folder before the store, so the store is closed before the folder is
 * deleted.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {
struct TempDir {
  // The running test's name is part of the path, so the object has to be created inside a test
  // body: outside one, current_test_info() is null.
  fs::path path = fs::temp_directory_path() / ("bv_prefs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(Prefs, ValuesSurviveReopening) {
  TempDir dir;
  bv::engine::Log log;
  const auto file = (dir.path / "prefs.db").string();
  {
    bv::engine::Prefs p(file, log);
    EXPECT_FALSE(p.has_key("COIN"));
    // The fallback comes back because the key is missing.
    EXPECT_EQ(p.get_int("COIN", 5), 5);
    p.set_int("COIN", 0);
    p.set_string("MainLevelData", "");
    p.set_string("SubLevelData7", "{\"success\":1}");
  }
  bv::engine::Prefs p(file, log);
  // A stored zero is a value, so the fallback of 5 is not used. The empty string below follows the
  // same rule: it is found, while a key never set gives no value at all.
  EXPECT_EQ(p.get_int("COIN", 5), 0);
  ASSERT_TRUE(p.find_string("MainLevelData").has_value());
  EXPECT_EQ(*p.find_string("MainLevelData"), "");
  EXPECT_EQ(p.get_string("SubLevelData7"), "{\"success\":1}");
  EXPECT_FALSE(p.find_string("SubLevelData3").has_value());
  p.delete_all();
  EXPECT_FALSE(p.has_key("COIN"));
}

TEST(Prefs, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreUsed) {
  TempDir dir;
  bv::engine::Log log;
  std::string logged;
  log.add_observer([&](bv::engine::LogLevel, std::string_view line) { logged += line; });
  const auto file = dir.path / "prefs.db";
  { std::ofstream(file) << "this is not a database, but somebody's data"; }
  bv::engine::Prefs p(file.string(), log);
  ASSERT_FALSE(p.moved_aside().empty());
  // The old file is kept under the reported path, byte for byte, so its owner can still get at the
  // data.
  std::ifstream kept(p.moved_aside());
  std::string content((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(content, "this is not a database, but somebody's data");
  EXPECT_NE(logged.find("moved aside"), std::string::npos);
  p.set_int("LIFE", 3);
  EXPECT_EQ(p.get_int("LIFE"), 3);
}

namespace {

// Another program's hold on the store until released: an exclusive lock, or only a writer's
// lock in WAL mode, which readers pass.
constexpr const char* kExclusiveHold = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS other (x);";
// BEGIN IMMEDIATE takes the write lock at once, without waiting for the first write. Reads still
// succeed, so an opening that did no more than read would not notice this holder.
constexpr const char* kWriterHold = "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS other (x);";

class OtherHolder {
 public:
  explicit OtherHolder(const std::string& file, const char* hold = kExclusiveHold) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, hold, nullptr, nullptr, nullptr);
  }
  ~OtherHolder() { release(); }
  // May be called early and again by the destructor; the null pointer turns the second call into
  // nothing.
  void release() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the COMMIT, and closing the connection is what
    // lets go of the file.
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::vector<fs::path> files_in(const fs::path& dir) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // A directory iterator promises no order, so the names are sorted to give the same list every
  // time.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A writer's lock in WAL mode was not found at the opening: every later write waited 2 s on
// the frame thread and was then dropped.
TEST(Prefs, ABusyStoreStopsTheOpeningNamingTheFileAndLosesNothing) {
  for (const char* hold : {kExclusiveHold, kWriterHold}) {
    TempDir dir;
    bv::engine::Log log;
    const auto file = (dir.path / "prefs.db").string();
    { bv::engine::Prefs(file, log).set_int("COIN", 1234); }
    {
      // The Prefs that stored 1234 was a temporary and is already closed. An open one would keep
      // its own lock, and this hold would fail.
      OtherHolder other(file, hold);
      try {
        bv::engine::Prefs p(file, log, std::chrono::milliseconds(100));
        ADD_FAILURE() << "opened a store another program holds: " << hold;
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos) << e.what();
      }
      // A lock must not be mistaken for damage: the file stays in place under its own name.
      for (const auto& name : files_in(dir.path)) EXPECT_EQ(name.string().find("damaged"), std::string::npos) << "moved aside: " << name;
    }
    // The holder let go at the end of the block above, so the same file opens normally and still
    // has its value.
    EXPECT_EQ(bv::engine::Prefs(file, log).get_int("COIN"), 1234) << hold;
  }
}

// Once open, the store is the game's: another program cannot start writing, so no write of ours
// waits for it.
TEST(Prefs, AnOpenStoreKeepsItsLockAndItsWritesNeverWait) {
  TempDir dir;
  bv::engine::Log log;
  std::vector<std::string> errors;
  // Gathers errors alone, so that other messages from the store do not fail the last check.
  log.add_observer([&](bv::engine::LogLevel level, std::string_view line) {
    if (level == bv::engine::LogLevel::error) errors.emplace_back(line);
  });
  const auto file = (dir.path / "prefs.db").string();
  bv::engine::Prefs p(file, log, std::chrono::milliseconds(2000));
  p.set_int("COIN", 5);
  sqlite3* other = nullptr;
  // Opening succeeds even on a locked file, as SQLite takes no lock until a statement needs one.
  // The refusal comes from the BEGIN IMMEDIATE below.
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << "another program took the write lock";
  sqlite3_close(other);
  p.set_int("COIN", 6);
  EXPECT_EQ(p.get_int("COIN"), 6);
  // The message is built only when the check fails, so front() is never called on an empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(Prefs, AStoreHeldForAMomentIsWaitedFor) {
  TempDir dir;
  bv::engine::Log log;
  const auto file = (dir.path / "prefs.db").string();
  { bv::engine::Prefs(file, log).set_int("COIN", 77); }
  OtherHolder other(file);
  // Lets go after 150 ms, far inside the 5000 ms that the opening below may wait. The holder
  // belongs to this thread until the join.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other.release();
  });
  bv::engine::Prefs p(file, log, std::chrono::milliseconds(5000));
  release.join();
  EXPECT_TRUE(p.moved_aside().empty());
  EXPECT_EQ(p.get_int("COIN"), 77);
}

TEST(Prefs, AStoreWithADamagedPageIsMovedAside) {
  TempDir dir;
  bv::engine::Log log;
  const auto file = (dir.path / "prefs.db").string();
  {
    bv::engine::Prefs p(file, log);
    // Forty values of 100 bytes and their keys exceed one page of 4096 bytes, so the table spreads
    // over several pages.
    for (int i = 0; i < 40; ++i) p.set_string("key" + std::to_string(i), std::string(100, 'v'));
  }
  {
    // Scribbles over the second page (the table's first page), keeping the file's header.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes this is where the second one starts. The header on the first page
    // stays intact, so the file still looks like a database and the damage shows when the table is
    // read.
    f.seekp(4096);
    const std::string garbage(4096, '\x5A');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  bv::engine::Prefs p(file, log);
  EXPECT_FALSE(p.moved_aside().empty());
  // The replacement starts empty: none of the forty keys is carried over from the damaged file.
  EXPECT_FALSE(p.has_key("key1"));
}

TEST(Prefs, AFolderThatCannotHoldTheStoreStopsTheOpening) {
  TempDir dir;
  bv::engine::Log log;
  const auto file = (dir.path / "missing" / "prefs.db").string();
  // With its folder missing there is no file to move aside and nowhere to create one, so the
  // constructor throws. The check after it makes sure that the folder was not created on the way.
  EXPECT_THROW(bv::engine::Prefs(file, log), std::runtime_error);
  EXPECT_FALSE(fs::exists(dir.path / "missing"));
}
