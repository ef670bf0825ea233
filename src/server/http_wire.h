#pragma once
// How an answer goes out on the wire: its status line and headers as one piece of text.
#include <cstddef>
#include <string>

#include "server/http_exchange.h"

namespace bv::server {

// Writes into `out` (cleared first) the status line and headers of `response` with a body of
// `body_size` bytes, for a request of `http_version` (10 or 11). `keep` says whether the
// connection stays open afterwards; the Connection header says so when the version's default
// differs.
void write_response_head(std::string& out, const HttpResponse& response, unsigned http_version, bool keep,
                         std::size_t body_size);

}  // namespace bv::server
