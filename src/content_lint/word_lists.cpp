/*
 * Builds the word sets from SCOWL's files and a JSON array. WordLists::read goes through the sizes
 * and variants, and read_list sorts lines by case into common words or names. A word can land in
 * both sets; WordLists::name settles that at lookup. Entries are stored in lower case.
 */
#include "content_lint/word_lists.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bv::content_lint {
namespace {

namespace fs = std::filesystem;

// Must stay ascending: read() breaks at the first size above the limit, so a limit of 50 reads 10,
// 20, 35, 40 and 50.
constexpr std::array kSizes{10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
constexpr std::array kVariants{"english", "american", "british"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool plain_letters(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) { return std::isalpha(c) && c < 0x80; });
}

// Reads one list into `lower_words` (entries all lower case) or `upper_words` (any capital).
bool read_list(const fs::path& file, std::unordered_set<std::string>* lower_words,
               std::unordered_set<std::string>& upper_words) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode keeps the carriage return of a CRLF file, and plain_letters would then refuse
    // the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!plain_letters(line)) continue;
    const std::string low = lower(line);
    // Without lower_words, a lower-case line is dropped rather than taken for a name.
    if (low == line && lower_words) lower_words->insert(low);
    else if (low != line) upper_words.insert(low);
  }
  return true;
}

}  // namespace

WordLists WordLists::read(const fs::path& scowl_dir, int largest_size, const fs::path& offensive_json) {
  std::unordered_set<std::string> common, names, offensive;
  int lists = 0;
  for (const int size : kSizes) {
    if (size > largest_size) break;
    for (const char* variant : kVariants) {
      const std::string suffix = std::string(".").append(std::to_string(size));
      // Only the -words files count towards `lists`; a missing proper-names or upper file is
      // passed over.
      lists += read_list(scowl_dir / (std::string(variant) + "-words" + suffix), &common, names);
      read_list(scowl_dir / (std::string(variant) + "-proper-names" + suffix), nullptr, names);
      read_list(scowl_dir / (std::string(variant) + "-upper" + suffix), nullptr, names);
    }
  }
  if (lists == 0) throw std::runtime_error("no SCOWL word list in " + scowl_dir.string() + " (Debian package scowl)");
  std::ifstream in(offensive_json, std::ios::binary);
  const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  // An unreadable file fails here too, because its parse result is discarded and so no array.
  if (!list.is_array()) throw std::runtime_error("no list of offensive words in " + offensive_json.string());
  for (const auto& entry : list)
    if (entry.is_string()) offensive.insert(lower(entry.get<std::string>()));
  return WordLists(std::move(common), std::move(names), std::move(offensive));
}

}  // namespace bv::content_lint
