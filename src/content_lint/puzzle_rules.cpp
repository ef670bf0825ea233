/*
 * Parses a puzzle list and adds a report entry for each check a puzzle fails. Fields that are
 * missing or of the wrong type are read as empty strings, so a malformed entry runs through the
 * same checks as a complete one. The checks do not stop at the first failure, so one puzzle can
 * give several entries. Two maps, kept for one call, remember the words and pictures already met.
 */
#include "content_lint/puzzle_rules.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "content_lint/pack_rules.h"

namespace bv::content_lint {
namespace {

using nlohmann::json;

std::string text_of(const json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns the first reason to refuse the word, or an empty string when there is none. The length
// is counted in bytes: "AB" gives "2 letters (3 to 12)".
std::string word_problem(const std::string& answer, const WordLists& words) {
  const auto n = static_cast<int>(answer.size());
  if (n < kMinLetters || n > kMaxLetters)
    return std::to_string(n) + " letters (" + std::to_string(kMinLetters) + " to " + std::to_string(kMaxLetters) + ")";
  if (!std::all_of(answer.begin(), answer.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return "characters outside A to Z";
  // The lists are looked up in lower case, though the answer itself must be upper case.
  std::string lower = answer;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (words.offensive(lower)) return "an offensive word";
  if (words.name(lower)) return "a name";
  if (!words.common(lower)) return "not in the common-word list";
  return {};
}

}  // namespace

std::size_t check_puzzles(std::string_view list_text, const std::string& name, const std::filesystem::path& pictures_dir,
                          const WordLists& words, PictureCheck& pictures, Report& report) {
  const json doc = json::parse(list_text, nullptr, false);
  // The order matters: indexing a const json with a missing key is undefined, so contains() comes
  // first.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("puzzles") || !doc["puzzles"].is_array()) {
    report.add(name, "puzzle-list", "not {\"format\": 1, \"puzzles\": [...]}");
    return 0;
  }
  std::map<std::string, std::string> answers, pictures_of;
  const json& entries = doc["puzzles"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& entry = entries[i];
    const std::string answer = entry.is_object() ? text_of(entry, "Answer") : std::string();
    const std::string picture = entry.is_object() ? text_of(entry, "IMGName") : std::string();
    const std::string item = name + " No " + (entry.is_object() && entry.contains("No") ? entry["No"].dump() : std::to_string(i + 1)) +
                             " " + answer;
    if (auto problem = word_problem(answer, words); !problem.empty()) report.add(item, "puzzle-word", problem);
    // emplace keeps the earlier item, so a third copy also names the first puzzle with the word.
    if (const auto [it, fresh] = answers.emplace(answer, item); !fresh) report.add(item, "duplicate", "the same word as " + it->second);
    if (const auto [it, fresh] = pictures_of.emplace(picture, item); !fresh)
      report.add(item, "duplicate", "the same picture as " + it->second);
    // The name is joined to pictures_dir below, so "../x" and "a/b" are refused first; the test
    // for empty guards front().
    if (picture.empty() || picture.find('/') != std::string::npos || picture.front() == '.') {
      report.add(item, "picture", "\"" + picture + "\" is no plain picture name");
    } else if (const std::string& fault = pictures.problem(pictures_dir / (picture + ".png")); !fault.empty()) {
      report.add(item, "picture", fault);
    }
    const std::string source = text_of(entry, "source"), licence = text_of(entry, "licence");
    if (source.empty() || licence.empty()) report.add(item, "source", "no source or licence");
    for (const auto& t : {answer, picture, source, licence})
      if (auto problem = markup_problem(t); !problem.empty()) report.add(item, "markup", problem);
  }
  return entries.size();
}

}  // namespace bv::content_lint
