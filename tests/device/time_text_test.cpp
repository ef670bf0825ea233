// The local time text: a short date and a long time in the user's locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/device/time_text.h"

namespace bv::platform {
namespace {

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
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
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
  const ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
  const std::locale chosen = user_locale();
  EXPECT_EQ(format_time_text(moment(), chosen), "12/18/24 09:22:05");
  EXPECT_FALSE(LocalTimeText().now().empty());
}

TEST(TimeText, NowIsTheCurrentLocalTime) {
  const ScopedEnv all("LC_ALL", "C");
  const std::time_t before = std::time(nullptr);
  const std::string text = LocalTimeText().now();
  std::tm local{};
  localtime_r(&before, &local);
  char date[32];
  std::strftime(date, sizeof date, "%x ", &local);
  EXPECT_TRUE(text.starts_with(date)) << text;  // the date, unless midnight passed meanwhile
  EXPECT_EQ(text.size(), std::string("12/18/24 09:22:05").size());
}

}  // namespace
}  // namespace bv::platform
