#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bv::server {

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

  std::optional<QuestionPlace> question(std::int32_t que_id) const;

  std::size_t sub_level_count() const;
  std::size_t question_count() const;

 private:
  std::filesystem::path pictures_dir_;
  std::vector<ContentMainLevel> main_levels_;
  std::unordered_map<std::int32_t, std::size_t> main_index_;
  std::unordered_map<std::int32_t, std::pair<std::size_t, std::size_t>> sub_index_;
  std::unordered_map<std::int32_t, std::pair<std::pair<std::size_t, std::size_t>, std::size_t>> question_index_;
};

}  // namespace bv::server
