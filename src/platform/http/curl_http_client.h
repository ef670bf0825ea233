#pragma once

#include <memory>
#include <string>

#include "platform/http/http_client.h"
#include "platform/http/http_settings.h"

namespace bv::platform {

// A client on one background thread; cookies are kept in memory for its
// lifetime. Destroying it drops pending callbacks without calling them.
// The thread starts at the first request and loads the system's libcurl
// there (once per process), so making the client and polling it stay cheap.
// When libcurl cannot be loaded, every request fails as a transfer that got
// no answer, its error naming the loader's reason.
std::unique_ptr<HttpClient> make_curl_http_client(HttpSettings settings);

// The same with libcurl loaded from `library` for this client alone, e.g. a
// name that does not exist to see how the client fails without libcurl.
std::unique_ptr<HttpClient> make_curl_http_client(HttpSettings settings,
                                                  std::string library);

}  // namespace bv::platform
