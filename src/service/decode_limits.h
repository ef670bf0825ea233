#pragma once
// The decoder's limits from the settings: "protocol.max_list_entries" (10,000 by default) caps
// the entries of every list in an answer.
#include "platform/settings/settings.h"
#include "service/protocol/answer_document.h"

namespace bv {

inline protocol::DecodeLimits decode_limits(const platform::Settings* settings) {
  protocol::DecodeLimits limits;
  if (settings == nullptr) return limits;
  const auto entries = settings->get_int(protocol::DecodeLimits::kSetting,
                                         static_cast<std::int64_t>(protocol::DecodeLimits::kDefaultMaxListEntries));
  if (entries > 0) limits.max_list_entries = static_cast<std::size_t>(entries);
  return limits;
}

}  // namespace bv
