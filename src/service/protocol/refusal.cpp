/*
 * Builds a refused answer in the endpoint's own status style: ErrorFlag puts true under its status
 * key, any other style puts 0.
 */
#include "service/protocol/refusal.h"

#include <string>

namespace bv::protocol {

nlohmann::json refusal(Endpoint endpoint, std::string_view message) {
  const EndpointInfo& info = endpoint_info(endpoint);
  nlohmann::json out = nlohmann::json::object();
  if (info.status_style == StatusStyle::ErrorFlag) {
    out[std::string(info.status_key)] = true;
  } else {
    out[std::string(info.status_key)] = 0;
  }
  out["message"] = std::string(message);
  return out;
}

}  // namespace bv::protocol
