#pragma once
// The device's local date and time as text, written the way the user's regional settings
// write a short date followed by a long time. The text is free form: it is only sent along.
#include <ctime>
#include <locale>
#include <string>

namespace bv::platform {

class TimeText {
 public:
  virtual ~TimeText() = default;
  // The current local date and time.
  [[nodiscard]] virtual std::string now() const = 0;
};

// The user's locale from the environment; the classic locale when that one is not installed.
std::locale user_locale();

// `moment` as `locale` writes a short date and a long time ("%x %X").
std::string format_time_text(const std::tm& moment, const std::locale& locale);

// The desktop's clock and the user's locale.
class LocalTimeText final : public TimeText {
 public:
  LocalTimeText() : locale_(user_locale()) {}
  [[nodiscard]] std::string now() const override;

 private:
  std::locale locale_;
};

// Always the same text (tests and scripted runs).
class FixedTimeText final : public TimeText {
 public:
  explicit FixedTimeText(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] std::string now() const override { return text_; }

 private:
  std::string text_;
};

}  // namespace bv::platform
