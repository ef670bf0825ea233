#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "service/protocol/endpoints.h"

namespace bv::protocol {

// The smallest answer an endpoint's reader takes as "refused": its status key at 0
// (or "error" true) and a message.
nlohmann::json refusal(Endpoint endpoint, std::string_view message);

}  // namespace bv::protocol
