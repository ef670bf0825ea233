#pragma once
// The rules every question of a content pack keeps beyond what the service checks at load, in
// English and in each language it has (items then end in " (de)"):
//   four-options        four different options, the right answer among them
//   duplicate           no question twice, nor one with the same options and answer and
//                       mostly the same words as another
//   answer-in-question  the question text does not contain its own answer
//   markup              no HTML entity, tag or control character in any text
//   source              every question names its source and licence
//   ids                 sub_level_id = level_id * 100 + position, que_id = sub_level_id * 100 +
//                       position; at least 3 sub levels a main level, 5 questions a sub level
//   names               main level names unique, sub level names unique in the whole pack
//   picture-answer      a right answer of picture questions always comes with the same picture
#include "content_lint/lint_report.h"
#include "server/content_pack.h"

namespace bv::content_lint {

void check_pack(const server::ContentPack& pack, Report& report);

// Whether a text has an HTML entity or tag, a control character or broken UTF-8, and which.
[[nodiscard]] std::string markup_problem(const std::string& text);

// The share of the words of the smaller word set that the other has too, 0 to 1.
[[nodiscard]] double word_overlap(const std::string& a, const std::string& b);

// Whether `phrase` stands in `text` as whole words, ignoring case (a plural "s" counts).
[[nodiscard]] bool contains_words(const std::string& text, const std::string& phrase);

}  // namespace bv::content_lint
