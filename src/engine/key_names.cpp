/*
 * Accepts a name from the fixed list, ctrl+ with one lowercase letter, or a lone lowercase letter
 * or digit.
 */
#include "engine/key_names.h"

#include <array>

namespace bv::engine {

namespace {

bool one_of(std::string_view s, char from, char to) { return s.size() == 1 && s[0] >= from && s[0] <= to; }

}  // namespace

bool is_key_name(std::string_view name) {
  static constexpr std::array<std::string_view, 9> named{"tab",   "shift+tab", "up",    "down",     "left",
                                                         "right", "enter",     "space", "backspace"};
  for (const auto n : named)
    if (n == name) return true;
  // "ctrl+a" leaves "a" and passes; "ctrl+" leaves nothing and "ctrl+1" a digit, so both fail.
  if (name.starts_with("ctrl+")) return one_of(name.substr(5), 'a', 'z');
  return one_of(name, 'a', 'z') || one_of(name, '0', '9');
}

}  // namespace bv::engine
