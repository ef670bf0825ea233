#include "platform/device/time_text.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace bv::platform {

namespace {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string classic_text(const std::tm& moment) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&moment, "%x %X");
  return out.str();
}

}  // namespace

std::locale user_locale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();  // LANG names a locale that is not installed
  }
}

std::optional<std::string> utf8_from_wide(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t w : text) {
    const auto c = static_cast<char32_t>(w);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    append_utf8(out, c);
  }
  return out;
}

// Written through the wide facet: the C library hands out the locale's characters as code
// points, so the narrow encoding of the locale (EUC-JP, ISO-8859-1, ...) never reaches the text.
std::string format_time_text(const std::tm& moment, const std::locale& locale) {
  try {
    std::wostringstream out;
    out.imbue(locale);
    out << std::put_time(&moment, L"%x %X");
    if (out) {
      if (auto text = utf8_from_wide(out.str()); text && !text->empty()) return *text;
    }
  } catch (const std::exception&) {
    // A locale without wide time facets: fall through to the classic text.
  }
  return classic_text(moment);
}

std::string LocalTimeText::now() const {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return format_time_text(local, locale_);
}

}  // namespace bv::platform
