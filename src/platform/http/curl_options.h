#pragma once

#include "platform/http/curl_handles.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/http_client.h"

namespace bv::platform::curl {

// Time-outs, size cap, TLS checks, redirect rules and the shared cookie store.
CURLcode apply_limits(const Api& api, CURL* easy, const HttpSettings& settings,
                      CURLSH* cookies);

// Header lines of the request; null only when out of memory.
List header_lines(const Api& api, const HttpRequest& request);

// Method, address, headers and body. The request and the list must outlive
// the transfer: curl keeps pointers into them.
CURLcode apply_request(const Api& api, CURL* easy, const HttpRequest& request,
                       curl_slist* headers);

bool method_supported(const HttpRequest& request);

}  // namespace bv::platform::curl
