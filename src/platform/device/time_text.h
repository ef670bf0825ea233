#pragma once
// The device's local date and time as text, written the way the user's regional settings
// write a short date followed by a long time. The text is free form: it is only sent along,
// always as UTF-8, whatever the locale's own encoding.
#include <ctime>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace bv::platform {

class TimeText {
 public:
  virtual ~TimeText() = default;
  // The current local date and time.
  [[nodiscard]] virtual std::string now() const = 0;
};

// The user's locale from the environment; the classic locale when that one is not installed.
std::locale user_locale();

// `moment` as `locale` writes a short date and a long time ("%x %X"), in UTF-8. When the
// locale's text cannot be had as UTF-8, the classic locale's text.
std::string format_time_text(const std::tm& moment, const std::locale& locale);

// Wide text (UTF-32 code points) as UTF-8; absent when it holds a value that is no character.
std::optional<std::string> utf8_from_wide(std::wstring_view text);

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
