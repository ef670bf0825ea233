#pragma once
// The word lists puzzle words are checked against: the common words of SCOWL (Debian package
// scowl, sizes up to a limit, lower-case entries of the English, American and British lists)
// and a blocklist of names (SCOWL's proper names and upper-case entries) and offensive words.
#include <filesystem>
#include <string>
#include <unordered_set>

namespace bv::content_lint {

class WordLists {
 public:
  // Reads SCOWL's lists in `scowl_dir` up to `largest_size`, and the offensive words of a JSON
  // array of strings (the npm package naughty-words, en.json). Throws std::runtime_error when
  // no list can be read.
  static WordLists read(const std::filesystem::path& scowl_dir, int largest_size,
                        const std::filesystem::path& offensive_json);
  WordLists(std::unordered_set<std::string> common, std::unordered_set<std::string> names,
            std::unordered_set<std::string> offensive)
      : common_(std::move(common)), names_(std::move(names)), offensive_(std::move(offensive)) {}

  [[nodiscard]] bool common(const std::string& lower) const { return common_.contains(lower); }
  // A name that is not also a common word: "rose" and "lily" are words, "paris" is a name.
  [[nodiscard]] bool name(const std::string& lower) const { return names_.contains(lower) && !common(lower); }
  [[nodiscard]] bool offensive(const std::string& lower) const { return offensive_.contains(lower); }

 private:
  std::unordered_set<std::string> common_;
  std::unordered_set<std::string> names_;
  std::unordered_set<std::string> offensive_;
};

}  // namespace bv::content_lint
