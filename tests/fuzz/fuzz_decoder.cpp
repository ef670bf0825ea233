// libFuzzer target for one answer decoder (the record is chosen at build time, BV_FUZZ_RECORD).
// Any input either decodes or is refused with DecodeError; what decodes encodes, and decoding
// that encoding gives the same record again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "service/protocol/codec.h"
#include "service/protocol/records.h"

namespace bv::protocol {
namespace {

using Fuzzed = BV_FUZZ_RECORD;

// Small enough that lists past the cap are reached by the fuzzer.
constexpr DecodeLimits kLimits{.max_list_entries = 64};

int decode_one(std::string_view text) {
  std::optional<Fuzzed> record;
  try {
    record = decode<Fuzzed>(text, kLimits);
  } catch (const DecodeError&) {
    return 0;
  }
  if (!record) return 0;
  const std::string wire = encode(*record).dump();
  const auto again = decode<Fuzzed>(wire, kLimits);
  if (!again || encode(*again).dump() != wire) std::abort();  // the round trip changed the record
  return 0;
}

}  // namespace
}  // namespace bv::protocol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return bv::protocol::decode_one(std::string_view(reinterpret_cast<const char*>(data), size));
}
