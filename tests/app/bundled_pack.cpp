/*
 * Looks a level up by parsing the pack's files in turn until an id matches, and finds a wrong
 * answer by comparing a question's options with the right one.
 */
#include "bundled_pack.h"

#include <filesystem>
#include <fstream>

namespace bv::test {

nlohmann::json pack_level(int id) {
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(BV_SOURCE_ROOT) / "content" / "levels")) {
    std::ifstream in(file.path());
    nlohmann::json level = nlohmann::json::parse(in);
    if (level["level_id"] == id) return level;
  }
  return {};
}

// Options are numbered from 1 and the first that differs wins; if all four equal the answer, the
// result is empty.
std::string wrong_option(const nlohmann::json& question) {
  for (int k = 1; k <= 4; ++k) {
    const std::string option = question["option_" + std::to_string(k)];
    if (option != question["correct_ans"]) return option;
  }
  return {};
}

}  // namespace bv::test
