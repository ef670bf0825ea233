#pragma once
// The arguments of one script line, read word by word. A word is a run of non-blank
// characters, or a "double-quoted" run that may hold blanks (node names with spaces).
#include <optional>
#include <string>
#include <string_view>

namespace bv::frontend::headless {

class ScriptArgs {
 public:
  explicit ScriptArgs(std::string_view text) : text_(text) {}

  // The next word, or none when the line is used up.
  std::optional<std::string> word();
  // Everything after the next blanks, as it stands (the text of `expect-text`).
  std::string rest();
  [[nodiscard]] bool empty() const;

 private:
  void skip_blanks();
  std::string_view text_;
};

// Strict number reading: the whole word must be the number.
std::optional<double> parse_seconds(std::string_view word);
std::optional<long long> parse_count(std::string_view word);
std::optional<double> parse_number(std::string_view word);  // any finite number

}  // namespace bv::frontend::headless
