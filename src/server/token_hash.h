#pragma once

#include <string>
#include <string_view>

namespace bv::server {

// SHA-256 of the text as lower-case hex: how a session token is kept where others may read.
std::string sha256_hex(std::string_view text);

}  // namespace bv::server
