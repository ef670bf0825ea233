#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace bv::platform::curl {

// The libcurl functions the client calls, bound at run time. The types come
// from curl.h, so every call is still checked against the real signature;
// calls through these members also bypass curl.h's setopt/getinfo macros.
struct Api {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_global_cleanup) global_cleanup = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_strerror) multi_strerror = nullptr;
  decltype(&curl_share_init) share_init = nullptr;
  decltype(&curl_share_cleanup) share_cleanup = nullptr;
  decltype(&curl_share_setopt) share_setopt = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// An opened and initialised libcurl; the last holder to let go cleans it up
// and closes it, so it outlives every handle made through it.
class Library;
using LibraryRef = std::shared_ptr<const Library>;

// A loaded library, or why none could be loaded.
struct Loaded {
  LibraryRef library;  // null when loading failed
  std::string error;   // set when library is null
};

class Library {
 public:
  // Opens `name` with dlopen, binds every function of Api and initialises
  // libcurl. Failing steps give the loader's own text in `error`.
  static Loaded load(const std::string& name);

  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const Api& api() const { return api_; }

 private:
  struct Close {
    void operator()(void* handle) const;
  };
  using Handle = std::unique_ptr<void, Close>;

  Library(Handle handle, const Api& api);

  Handle handle_;  // closed after the destructor's global cleanup
  Api api_;
};

// The system's libcurl ("libcurl.so.4"), loaded at the first call from
// whichever thread makes it and kept until the process ends.
const Loaded& process_library();

}  // namespace bv::platform::curl
