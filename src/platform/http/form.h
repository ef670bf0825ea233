#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/http/http_client.h"

namespace bv::platform {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded text of the fields in their order; the
// strings' bytes (UTF-8) are encoded as they are.
std::string form_urlencode(const FormFields& fields);

// A POST of the fields with the matching content type; add more headers after.
HttpRequest form_post(std::string url, const FormFields& fields);

}  // namespace bv::platform
