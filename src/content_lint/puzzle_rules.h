#pragma once
// The word puzzles (a puzzles.json with its pictures/ folder):
//   puzzle-word  the answer is A to Z, kMinLetters to kMaxLetters letters, a common word, and
//                neither a name nor an offensive word
//   duplicate    no answer and no picture twice
//   picture      the puzzle's picture is a sound picture (picture_rules.h)
//   source       every puzzle names its source and licence
//   markup       no HTML entity, tag or control character
// A file that is no puzzle list is one violation of "puzzle-list".
#include <filesystem>
#include <string_view>

#include "content_lint/lint_report.h"
#include "content_lint/picture_rules.h"
#include "content_lint/word_lists.h"

namespace bv::content_lint {

inline constexpr int kMinLetters = 3;
inline constexpr int kMaxLetters = 12;

// Returns the number of puzzles read.
std::size_t check_puzzles(std::string_view list_text, const std::string& name, const std::filesystem::path& pictures_dir,
                          const WordLists& words, PictureCheck& pictures, Report& report);

}  // namespace bv::content_lint
