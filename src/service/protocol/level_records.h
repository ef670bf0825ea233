#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bv::protocol {

// List answer; "success" 1 means the list is valid.
template <class T>
struct Wrapper {
  std::int32_t success = 0;
  std::string message;
  std::vector<T> level;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("success", self.success);
    visit("message", self.message);
    visit("level", self.level);
  }
};

struct MainLevelEntity {
  std::int32_t level_id = 0;
  std::string level_name;
  std::int32_t level_price = 0;
  std::string color_code;
  std::string country;
  std::string image;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("level_id", self.level_id);
    visit("level_name", self.level_name);
    visit("level_price", self.level_price);
    visit("color_code", self.color_code);
    visit("country", self.country);
    visit("image", self.image);
  }
};

// "_lock" 0 is open; any other value is locked. "completed" 1: the player has finished it (a
// service that does not send it leaves 0, so the list shows no marks).
struct SubLevelEntity {
  std::int32_t sub_level_id = 0;
  std::int32_t cat_id = 0;
  std::string level_name;
  std::int32_t que_count = 0;
  std::int32_t level_price = 0;
  std::string country;
  std::string color_code;
  std::string image;
  std::int32_t _lock = 0;
  std::int32_t completed = 0;

  template <class Self, class Visit>
  static void each_field(Self& self, Visit&& visit) {
    visit("sub_level_id", self.sub_level_id);
    visit("cat_id", self.cat_id);
    visit("level_name", self.level_name);
    visit("que_count", self.que_count);
    visit("level_price", self.level_price);
    visit("country", self.country);
    visit("color_code", self.color_code);
    visit("image", self.image);
    visit("_lock", self._lock);
    visit("completed", self.completed);
  }
};

}  // namespace bv::protocol
