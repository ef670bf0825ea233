#pragma once
// The arithmetic of a letter puzzle's tiles: how many there are for a word, and the letter a
// tile shows for its character code.
#include <cstdint>

namespace bv::letter_tiles {

// The most letters a word may have: the tiles draw distinct codes 1 to 26, one per tile.
inline constexpr std::int32_t kMostLetters = 26;

// Words of 1 to 7 letters get twice as many tiles, 8 to 14 letters 14 tiles, longer words one
// tile per letter (no decoys).
[[nodiscard]] std::int32_t tile_count(std::int32_t letters);

// The letter shown for a tile's code: small letters as capitals, 65 to 96 unchanged, and the
// drawn codes 1 to 26 as A to Z.
[[nodiscard]] char shown_letter(std::int32_t code);

}  // namespace bv::letter_tiles
