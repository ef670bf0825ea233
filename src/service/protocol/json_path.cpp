/*
 * Builds the text of a path by recursing to the root first, then adding each step on the way back:
 * indexes in brackets, keys after a dot unless first.
 */
#include "service/protocol/json_path.h"

namespace bv::protocol {

std::string JsonPath::text() const {
  std::string out;
  append(out);
  return out;
}

std::string JsonPath::where() const {
  if (parent_ == nullptr) return "the answer";
  return "key \"" + text() + "\"";
}

void JsonPath::append(std::string& out) const {
  if (parent_ == nullptr) return;
  parent_->append(out);
  if (is_index_) {
    out += '[';
    out += std::to_string(index_);
    out += ']';
    return;
  }
  if (!out.empty()) out += '.';
  out += key_;
}

}  // namespace bv::protocol
