// The installation's identifier: made once, kept, replaced when damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/device_id.h"

namespace bv::platform {
namespace {

// Gives each test a folder of its own, named after the test. It is removed before the test as well
// as after, because an identifier left by an interrupted run would be read back and not count as
// fresh. The folder is not created here, so opening has to cope with its absence.
class DeviceIdTest : public testing::Test {
 protected:
  std::filesystem::path dir_ = std::filesystem::path(testing::TempDir()) /
                               ("device_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { std::filesystem::remove_all(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& bytes) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / DeviceId::kFileName, std::ios::binary) << bytes;
  }
  std::string read() {
    std::ifstream in(dir_ / DeviceId::kFileName, std::ios::binary);
    // Reads every byte, a trailing newline included, and gives an empty string when the file
    // cannot be opened.
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(DeviceIdTest, StableAcrossOpens) {
  const DeviceId first = DeviceId::open(dir_ / "nested");  // the folder is made when missing
  ASSERT_TRUE(first.problem().empty()) << first.problem();
  EXPECT_TRUE(first.fresh());
  EXPECT_TRUE(DeviceId::well_formed(first.text())) << first.text();

  // The file written by the first opening is read back this time: the text is the same and fresh
  // is false.
  const DeviceId second = DeviceId::open(dir_ / "nested");
  EXPECT_EQ(second.text(), first.text());
  EXPECT_FALSE(second.fresh());
  EXPECT_NE(DeviceId::open(dir_ / "elsewhere").text(), first.text()) << "another installation";
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "nested")) {
    EXPECT_EQ(entry.path().filename(), DeviceId::kFileName) << "no temporary file left behind";
  }
}

TEST_F(DeviceIdTest, DamagedFileIsReplaced) {
  // The entry with a NUL is 16 characters, the NUL, 14 characters and the literal's own
  // terminator, 32 bytes in all, so its length is right and its content must be what gets it
  // refused. The literal is split because the digits after \\0 would otherwise be read as part of
  // the escape.
  const std::string damaged[] = {
      "",
      "0123456789abcdef",                          // too short
      "0123456789abcdef0123456789abcdef\n",        // trailing byte
      "0123456789ABCDEF0123456789ABCDEF",          // not the form we write
      std::string("0123456789abcdef\0" "123456789abcde", 32),
      "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
  };
  // Each round overwrites the sound identifier that the round before left in the same file.
  for (const auto& bytes : damaged) {
    write(bytes);
    const DeviceId id = DeviceId::open(dir_);
    EXPECT_TRUE(id.fresh()) << testing::PrintToString(bytes);
    EXPECT_TRUE(DeviceId::well_formed(id.text()));
    // The file holds the identifier and nothing else, not even a newline.
    EXPECT_EQ(read(), id.text()) << "the replacement is kept";
    EXPECT_EQ(DeviceId::open(dir_).text(), id.text());
  }
}

TEST_F(DeviceIdTest, UnwritableFolderStillGivesAnIdForThisRun) {
  std::filesystem::create_directories(dir_);
  // A regular file in the folder's place stops even a privileged user, whom read-only permissions
  // would not.
  std::ofstream(dir_ / "file") << "x";  // a file where the folder should be
  const DeviceId id = DeviceId::open(dir_ / "file");
  EXPECT_TRUE(DeviceId::well_formed(id.text()));
  // The failure to store is reported beside a usable identifier, so a caller has to ask for the
  // problem to learn of it.
  EXPECT_FALSE(id.problem().empty());
}

TEST(DeviceIdRandom, IdsDiffer) {
  EXPECT_NE(DeviceId::make_random(), DeviceId::make_random());
}

}  // namespace
}  // namespace bv::platform
