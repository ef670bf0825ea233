#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bv::protocol {

// Where a value sits inside an answer. Built on the stack while decoding and
// turned into text only when an error is reported, so the happy path costs nothing.
class JsonPath {
 public:
  JsonPath() = default;
  JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
  JsonPath(const JsonPath& parent, std::size_t index) : parent_(&parent), index_(index), is_index_(true) {}

  // "questionDetail[3].que_id"; empty for the root.
  std::string text() const;
  // For messages: key "questionDetail[3].que_id", or "the answer" at the root.
  std::string where() const;

 private:
  void append(std::string& out) const;

  const JsonPath* parent_ = nullptr;
  std::string_view key_;
  std::size_t index_ = 0;
  bool is_index_ = false;
};

}  // namespace bv::protocol
