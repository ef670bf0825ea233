#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bv::server {

// The service's calendar: a fixed offset from UTC ("UTC", "+05:30", "-08:00").
class TimeZone {
 public:
  // Throws std::invalid_argument for any other text.
  static TimeZone parse(std::string_view text);

  // Days since 1970-01-01 in this zone, for "once per calendar day".
  std::int64_t day_of(std::int64_t unix_seconds) const;
  // ISO 8601 local time with the offset, e.g. "2024-12-18T09:22:05+05:30".
  std::string format(std::int64_t unix_seconds) const;
  int offset_seconds() const { return offset_s_; }

 private:
  explicit TimeZone(int offset_s) : offset_s_(offset_s) {}
  int offset_s_ = 0;
};

}  // namespace bv::server
