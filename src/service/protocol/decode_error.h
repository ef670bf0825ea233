#pragma once

#include <stdexcept>
#include <string>

namespace bv::protocol {

// Raised when a non-empty answer text is not a JSON object of the expected record.
class DecodeError : public std::runtime_error {
 public:
  explicit DecodeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace bv::protocol
