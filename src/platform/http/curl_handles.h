#pragma once

#include <curl/curl.h>

#include <memory>

namespace bv::platform::curl {

struct EasyCleanup {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiCleanup {
  void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct ShareCleanup {
  void operator()(CURLSH* h) const { curl_share_cleanup(h); }
};
struct ListCleanup {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

using Easy = std::unique_ptr<CURL, EasyCleanup>;
using Multi = std::unique_ptr<CURLM, MultiCleanup>;
using Share = std::unique_ptr<CURLSH, ShareCleanup>;
using List = std::unique_ptr<curl_slist, ListCleanup>;

// Initialises libcurl once per process; false when that failed.
bool global_ready();

}  // namespace bv::platform::curl
