/*
 * Takes a script line apart from the left: the view shrinks with each word or rest taken, so the
 * characters it points to must outlive the object. The number readers work on a word already taken
 * and give nothing unless all of it is a number in range.
 */
#include "frontend/headless/script_args.h"

#include <charconv>
#include <cmath>

namespace bv::frontend::headless {

namespace {
bool blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void ScriptArgs::skip_blanks() {
  while (!text_.empty() && blank(text_.front())) text_.remove_prefix(1);
}

bool ScriptArgs::empty() const {
  for (char c : text_) {
    if (!blank(c)) return false;
  }
  return true;
}

std::optional<std::string> ScriptArgs::word() {
  skip_blanks();
  if (text_.empty()) return std::nullopt;
  if (text_.front() == '"') {
    // The search starts past the opening quote. For "a b" c the closing quote is at 4, so the word
    // is the 3 characters from 1 and " c" remains. Without a closing quote the word runs to the
    // end.
    const auto close = text_.find('"', 1);
    const auto end = close == std::string_view::npos ? text_.size() : close;
    std::string w(text_.substr(1, end - 1));
    text_.remove_prefix(close == std::string_view::npos ? text_.size() : close + 1);
    return w;
  }
  std::size_t n = 0;
  while (n < text_.size() && !blank(text_[n])) ++n;
  std::string w(text_.substr(0, n));
  text_.remove_prefix(n);
  return w;
}

std::string ScriptArgs::rest() {
  skip_blanks();
  std::string r(text_);
  text_ = {};
  return r;
}

std::optional<double> parse_number(std::string_view word) {
  double v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars stops at the first character that does not fit, so the end check refuses "1.5x". It
  // does accept "inf" and "nan", which isfinite then refuses.
  if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> parse_seconds(std::string_view word) {
  const auto v = parse_number(word);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

std::optional<long long> parse_count(std::string_view word) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc{} || end != word.data() + word.size() || v < 0) return std::nullopt;
  return v;
}

}  // namespace bv::frontend::headless
