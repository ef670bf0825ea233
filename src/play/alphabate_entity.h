#pragma once
// One letter puzzle: a picture and the word that names it.
#include <cstdint>
#include <string>

namespace bv {

struct AlphabateEntity {
  std::int32_t No = 0;  // the puzzle's number in its list; the mode does not read it
  std::string Answer;   // the word to spell, 1 to 26 capital letters A to Z
  std::string IMGName;  // the picture's file name, without folder and without ".png"
};

}  // namespace bv
