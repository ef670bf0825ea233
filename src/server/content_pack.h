#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bv::server {

// A question's texts in another language; the options keep the English order, so the right
// answer is the one at the English right answer's position.
struct ContentTranslation {
  std::string language;  // "de"
  std::string text;      // empty for a picture question
  std::array<std::string, 4> options;
};

struct ContentQuestion {
  std::int32_t que_id = 0;
  std::string text;     // a text question, or
  std::string picture;  // a picture question: path below the pictures folder
  std::array<std::string, 4> options;
  std::string correct_ans;
  std::int32_t que_time = 0;
  // Where the item comes from and under what licence; kept for the content linter, never served.
  std::string source;
  std::string licence;
  // Names this version of the question (text, picture, options, answer): reports and answer
  // counts of an earlier version do not carry over to an edited question.
  std::int64_t digest = 0;
  std::vector<ContentTranslation> translations;

  std::size_t right_index() const;
  // This question with the translation's texts, its right answer the option at the same place.
  ContentQuestion translated(const ContentTranslation& t) const;
};

std::int64_t content_digest(const ContentQuestion& question);

struct ContentSubLevel {
  std::int32_t sub_level_id = 0;
  std::string level_name;
  std::string image;
  std::int32_t level_price = 0;
  std::string color_code;
  std::string country;
  std::vector<ContentQuestion> questions;  // in play order
};

struct ContentMainLevel {
  std::int32_t level_id = 0;
  std::string level_name;
  std::string image;
  std::int32_t level_price = 0;
  std::string color_code;
  std::string country;
  std::vector<ContentSubLevel> sub_levels;  // in play order; the first is open to everyone
  std::string file;                          // the level file below the pack folder
};

// The language a request asks for: the primary subtag of the first tag, in lower case
// ("de-DE, en;q=0.5" gives "de"); "en" when there is none.
std::string request_language(std::string_view header);

// Where a sub level sits: its main level and its position there.
struct SubLevelPlace {
  const ContentMainLevel* main = nullptr;
  std::size_t index = 0;
  const ContentSubLevel& sub() const { return main->sub_levels[index]; }
};

// A question and the sub level that holds it.
struct QuestionPlace {
  SubLevelPlace level;
  const ContentQuestion* question = nullptr;
};

// The levels and questions the service hands out, loaded once at start.
class ContentPack {
 public:
  ContentPack() = default;
  ContentPack(std::filesystem::path pictures_dir, std::vector<ContentMainLevel> main_levels);

  const std::filesystem::path& pictures_dir() const { return pictures_dir_; }
  const std::vector<ContentMainLevel>& main_levels() const { return main_levels_; }
  const ContentMainLevel* main_level(std::int32_t level_id) const;
  std::optional<SubLevelPlace> sub_level(std::int32_t sub_level_id) const;
  // The sub level when it belongs to that main level.
  std::optional<SubLevelPlace> sub_level_in(std::int32_t main_level_id, std::int32_t sub_level_id) const;

  // 0 for English, and for a language no question has; else a number from 1 unique to it.
  std::size_t language_index(std::string_view language) const;

  std::optional<QuestionPlace> question(std::int32_t que_id) const;

  std::size_t sub_level_count() const;
  std::size_t question_count() const;

 private:
  std::filesystem::path pictures_dir_;
  std::vector<ContentMainLevel> main_levels_;
  std::vector<std::string> languages_;  // those with translated questions, first seen first
  std::unordered_map<std::int32_t, std::size_t> main_index_;
  std::unordered_map<std::int32_t, std::pair<std::size_t, std::size_t>> sub_index_;
  std::unordered_map<std::int32_t, std::pair<std::pair<std::size_t, std::size_t>, std::size_t>> question_index_;
};

}  // namespace bv::server
