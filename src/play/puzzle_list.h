#pragma once
// The list of letter puzzles, a JSON file among the game's assets:
//   {"format": 1, "puzzles": [{"No": 1, "Answer": "KEY", "IMGName": "key"}, ...]}
// Entries that could never be set up or solved are skipped with a warning line naming them;
// a file that cannot be read or is not such a list gives no puzzles, after an error line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "play/alphabate_entity.h"

namespace bv {

// Why a puzzle can never be set up or solved, or none when it can: an answer of no letters,
// of more than 26, or with characters other than A to Z, or a picture name that is not a plain
// file name (it would name a file outside the puzzle pictures' folder).
[[nodiscard]] std::optional<std::string> puzzle_problem(const AlphabateEntity& puzzle);

// The playable puzzles of a list's text, in its order; `source` names it in the log lines.
[[nodiscard]] std::vector<AlphabateEntity> read_puzzle_list(std::string_view text, std::string_view source, engine::Log& log);

// The same, read from a file.
[[nodiscard]] std::vector<AlphabateEntity> load_puzzle_list(const std::filesystem::path& file, engine::Log& log);

}  // namespace bv
