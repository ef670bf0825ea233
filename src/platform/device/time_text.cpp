#include "platform/device/time_text.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace bv::platform {

std::locale user_locale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();  // LANG names a locale that is not installed
  }
}

std::string format_time_text(const std::tm& moment, const std::locale& locale) {
  std::ostringstream out;
  out.imbue(locale);
  out << std::put_time(&moment, "%x %X");
  return out.str();
}

std::string LocalTimeText::now() const {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return format_time_text(local, locale_);
}

}  // namespace bv::platform
