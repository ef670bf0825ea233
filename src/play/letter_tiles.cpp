/*
 * Plain arithmetic without state; the code ranges meet in the same capitals, so 3, 67 and 99 all
 * give C.
 */
#include "play/letter_tiles.h"

namespace bv::letter_tiles {

std::int32_t tile_count(std::int32_t letters) {
  if (letters <= 7) return 2 * letters;
  if (letters <= 14) return 14;
  return letters;
}

char shown_letter(std::int32_t code) {
  if (code >= 97) return static_cast<char>(code - 32);
  if (code >= 65) return static_cast<char>(code);
  return static_cast<char>(code + 64);
}

}  // namespace bv::letter_tiles
