// The local time text: a short date and a long time in the user's locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/device/time_text.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The C library keeps (and never frees) a few bytes of LOCPATH when it loads a locale from it.
#define BV_C_LIBRARY_KEEPS_LOCPATH const __lsan::ScopedDisabler c_library_keeps_locpath
#else
#define BV_C_LIBRARY_KEEPS_LOCPATH
#endif

namespace bv::platform {
namespace {

// A fixed moment, 18 December 2024, 09:22:05. The year is counted from 1900 and the month from 0,
// so 11 is December. The hour, minute and second differ, so swapped fields would show.
std::tm moment() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 18;
  t.tm_hour = 9;
  t.tm_min = 22;
  t.tm_sec = 5;
  return t;
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv may invalidate what getenv returned.
  // The name is kept as a pointer, so it must outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  // A variable that was not set before is removed again, which is not the same as leaving it
  // empty.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(TimeText, ClassicLocaleWritesShortDateAndLongTime) {
  EXPECT_EQ(format_time_text(moment(), std::locale::classic()), "12/18/24 09:22:05");
}

TEST(TimeText, LocaleThatIsNotInstalledFallsBackToClassic) {
  // LC_ALL takes precedence over the other locale variables, so the settings of the machine do not
  // matter here.
  const ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
  const std::locale chosen = user_locale();
  EXPECT_EQ(format_time_text(moment(), chosen), "12/18/24 09:22:05");
  EXPECT_FALSE(LocalTimeText().now().empty());
}

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_utf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the length of the sequence. A continuation byte in
    // first place matches none of them and gives 0, which is refused.
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    // The mask keeps the payload of the first byte: for three bytes 0x7F >> 3 is 0x0F. E5 B9 B4
    // thus starts as 5, and two steps of six bits make it 0x5E74.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) return false;
      c = (c << 6) | (cont & 0x3F);
    }
    // The smallest value that needs each length, indexed by that length. C0 80 decodes to 0, below
    // the 0x80 for two bytes, so it is refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// A locale whose encoding is not UTF-8, made for this test in a folder of its own (LOCPATH).
class EucJapaneseLocale : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("bv-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const std::string make = "localedef -i ja_JP -f EUC-JP '" + (folder_ / "ja_JP.EUC-JP").string() + "' >/dev/null 2>&1";
    // Skipping here keeps the test body from running, but TearDown still runs, with path_ empty,
    // and removes the folder.
    if (std::system(make.c_str()) != 0) {
      GTEST_SKIP() << "localedef could not make ja_JP.EUC-JP here (the locales package is missing)";
    }
    // Set only once the locale exists, and held in an optional because the variable has to change
    // here and not when the fixture is constructed.
    path_.emplace("LOCPATH", folder_.c_str());
  }
  void TearDown() override {
    // The variable is restored before the folder goes, so LOCPATH does not name a folder that is
    // no longer there.
    path_.reset();
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
  std::optional<ScopedEnv> path_;
};

TEST_F(EucJapaneseLocale, TextIsUtf8WhateverTheLocaleEncoding) {
  BV_C_LIBRARY_KEEPS_LOCPATH;
  // Found through the LOCPATH set in SetUp. The constructor throws when the C library does not
  // know the name.
  const std::locale japanese("ja_JP.EUC-JP");
  EXPECT_EQ(format_time_text(moment(), japanese), "2024\u5e7412\u670818\u65e5 09\u664222\u520605\u79d2");
  // The first half passes the locale in; from here on it has to be picked up from the environment.
  const ScopedEnv all("LC_ALL", "ja_JP.EUC-JP");
  const std::string now = LocalTimeText().now();
  EXPECT_TRUE(is_utf8(now)) << now;
  EXPECT_NE(now.find("\u5e74"), std::string::npos) << "written as the locale writes it: " << now;
}

// An empty utf8 means that the conversion must refuse the input.
struct WideCase {
  const char* name;
  std::wstring wide;
  std::optional<std::string> utf8;
};

class WideToUtf8 : public testing::TestWithParam<WideCase> {};

TEST_P(WideToUtf8, EncodesCodePointsAndRefusesNonCharacters) { EXPECT_EQ(utf8_from_wide(GetParam().wide), GetParam().utf8); }

// The cases cover each encoded length from one to four bytes, a surrogate, and 0x110000, one past
// the last code point. Those above 0xFFFF need a wchar_t of 32 bits, as on Linux.
INSTANTIATE_TEST_SUITE_P(
    TimeText, WideToUtf8,
    testing::Values(WideCase{"Ascii", L"12/18/24", "12/18/24"},
                    WideCase{"TwoBytes", std::wstring(1, wchar_t(0xE9)), "\xC3\xA9"},
                    WideCase{"ThreeBytes", std::wstring(1, wchar_t(0x5E74)), "\xE5\xB9\xB4"},
                    WideCase{"FourBytes", std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
                    WideCase{"Surrogate", std::wstring(1, wchar_t(0xD800)), std::nullopt},
                    WideCase{"PastUnicode", std::wstring(1, wchar_t(0x110000)), std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(TimeText, NowIsTheCurrentLocalTime) {
  const ScopedEnv all("LC_ALL", "C");
  // Taken before the call, so the expected date can differ from the text only if the day changes
  // in between.
  const std::time_t before = std::time(nullptr);
  const std::string text = LocalTimeText().now();
  std::tm local{};
  localtime_r(&before, &local);
  char date[32];
  std::strftime(date, sizeof date, "%x ", &local);
  EXPECT_TRUE(text.starts_with(date)) << text;  // the date, unless midnight passed meanwhile
  // The time of day may have moved on by a second, so only its length is compared: 17 characters
  // for date, space and time.
  EXPECT_EQ(text.size(), std::string("12/18/24 09:22:05").size());
}

}  // namespace
}  // namespace bv::platform
