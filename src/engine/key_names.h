#pragma once
// The names keys travel under from a front end to the scene (and in scripts, `key NAME`):
// "tab", "shift+tab", "up", "down", "left", "right", "enter", "space", "backspace", a letter
// "a" to "z", a digit "0" to "9", and "ctrl+" before a letter. The back key (Escape) travels on
// its own (Input::queue_back_key_release).
#include <string_view>

namespace bv::engine {

[[nodiscard]] bool is_key_name(std::string_view name);

}  // namespace bv::engine
