#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {
struct TempDir {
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
    EXPECT_EQ(p.get_int("COIN", 5), 5);
    p.set_int("COIN", 0);
    p.set_string("MainLevelData", "");
    p.set_string("SubLevelData7", "{\"success\":1}");
  }
  bv::engine::Prefs p(file, log);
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
  std::ifstream kept(p.moved_aside());
  std::string content((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(content, "this is not a database, but somebody's data");
  EXPECT_NE(logged.find("moved aside"), std::string::npos);
  p.set_int("LIFE", 3);
  EXPECT_EQ(p.get_int("LIFE"), 3);
}
