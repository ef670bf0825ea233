#pragma once
// What the content linter found: each violation names the item, the rule and what is wrong.
#include <string>
#include <vector>

namespace bv::content_lint {

struct Violation {
  std::string item;  // "levels/01_actors.json que_id 10102", "puzzles.json No 7 KEY"
  std::string rule;  // "four-options", "text-fit", ...
  std::string detail;
  [[nodiscard]] std::string text() const { return item + ": " + rule + ": " + detail; }
};

class Report {
 public:
  void add(std::string item, std::string rule, std::string detail) {
    found_.push_back({std::move(item), std::move(rule), std::move(detail)});
  }
  [[nodiscard]] const std::vector<Violation>& violations() const { return found_; }
  [[nodiscard]] bool has(const std::string& rule) const {
    for (const auto& v : found_)
      if (v.rule == rule) return true;
    return false;
  }

 private:
  std::vector<Violation> found_;
};

}  // namespace bv::content_lint
