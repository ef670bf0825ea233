/*
 * Parses a zone into a fixed offset in seconds and shifts Unix times by it to get local days and
 * timestamps. Both conversions round down to the day, so they agree on where a day begins, before
 * 1970 too.
 */
#include "server/time_zone.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace bv::server {
namespace {

// C++ division rounds toward zero, so -1 / 86400 is 0; the remainder and differing signs make this
// -1, the day before 1970-01-01.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The caller must ensure that both positions exist. Returns -1 unless both are digits.
int two_digits(std::string_view text, std::size_t at) {
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

TimeZone TimeZone::parse(std::string_view text) {
  if (text == "UTC" || text == "Z") return TimeZone(0);
  // Tested first so that two_digits cannot read past a short text.
  const bool shape = text.size() == 6 && (text[0] == '+' || text[0] == '-') && text[3] == ':';
  const int hours = shape ? two_digits(text, 1) : -1;
  const int minutes = shape ? two_digits(text, 4) : -1;
  if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59) {
    throw std::invalid_argument("time zone must be \"UTC\" or an offset like \"+05:30\", not \"" + std::string(text) + "\"");
  }
  // The sign covers the minutes too: "-05:30" gives -19800.
  const int offset = (hours * 3600 + minutes * 60) * (text[0] == '-' ? -1 : 1);
  return TimeZone(offset);
}

std::int64_t TimeZone::day_of(std::int64_t unix_seconds) const {
  return floor_div(unix_seconds + offset_s_, 86400);
}

std::string TimeZone::format(std::int64_t unix_seconds) const {
  using namespace std::chrono;
  const std::int64_t local = unix_seconds + offset_s_;
  const std::int64_t day = floor_div(local, 86400);
  // Stays within 0 to 86399: local -1 is day -1, second 86399.
  const std::int64_t second_of_day = local - day * 86400;
  const year_month_day date{sys_days{days{day}}};
  const int offset_minutes = (offset_s_ < 0 ? -offset_s_ : offset_s_) / 60;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(second_of_day / 3600), static_cast<int>(second_of_day / 60 % 60),
                static_cast<int>(second_of_day % 60), offset_s_ < 0 ? '-' : '+', offset_minutes / 60, offset_minutes % 60);
  return buffer;
}

}  // namespace bv::server
