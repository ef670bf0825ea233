#pragma once

#include <memory>

#include "platform/http/curl_library.h"

namespace bv::platform::curl {

// Each deleter frees through the library that made the handle; the library
// must outlive it.
struct EasyCleanup {
  const Api* api = nullptr;
  void operator()(CURL* h) const { api->easy_cleanup(h); }
};
struct MultiCleanup {
  const Api* api = nullptr;
  void operator()(CURLM* h) const { api->multi_cleanup(h); }
};
struct ShareCleanup {
  const Api* api = nullptr;
  void operator()(CURLSH* h) const { api->share_cleanup(h); }
};
struct ListCleanup {
  const Api* api = nullptr;
  void operator()(curl_slist* l) const { api->slist_free_all(l); }
};

using Easy = std::unique_ptr<CURL, EasyCleanup>;
using Multi = std::unique_ptr<CURLM, MultiCleanup>;
using Share = std::unique_ptr<CURLSH, ShareCleanup>;
using List = std::unique_ptr<curl_slist, ListCleanup>;

}  // namespace bv::platform::curl
