/*
 * Makes a report key from the question id and 64 random bits.
 */
#include "service/report_id.h"

#include <string>

namespace bv {

protocol::OperationKey new_report_id(std::int32_t que_id, std::mt19937_64& random) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t bits = random();
  std::string hex(16, '0');
  // Fills from the last digit, keeping leading zeros: bits 0x2f give fourteen zeros, then "2f".
  for (auto it = hex.rbegin(); it != hex.rend(); ++it, bits >>= 4) *it = kHex[bits & 0xF];
  return {.text = "rq-" + std::to_string(que_id) + "-" + hex};
}

}  // namespace bv
