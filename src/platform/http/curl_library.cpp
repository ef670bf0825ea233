#include "platform/http/curl_library.h"

#include <dlfcn.h>

#include <utility>

namespace bv::platform::curl {
namespace {

constexpr const char* system_library = "libcurl.so.4";

std::string loader_error(const std::string& fallback) {
  const char* text = dlerror();
  return text != nullptr ? text : fallback;
}

// Binds every member of Api to the symbol of the same name; the first symbol
// missing ends it with the loader's text.
class Binder {
 public:
  explicit Binder(void* handle) : handle_(handle) {}

  template <typename Function>
  Binder& bind(Function& out, const char* symbol) {
    if (!error_.empty()) return *this;
    dlerror();  // clears an older message
    void* found = dlsym(handle_, symbol);
    if (found == nullptr) {
      error_ = loader_error(std::string("no symbol ") + symbol);
      return *this;
    }
    out = reinterpret_cast<Function>(found);
    return *this;
  }

  const std::string& error() const { return error_; }

 private:
  void* handle_;
  std::string error_;
};

std::string bind_all(void* handle, Api& api) {
  Binder binder(handle);
  // The symbol is spelled from the member so the two cannot drift apart.
#define BV_CURL_BIND(member) binder.bind(api.member, "curl_" #member)
  BV_CURL_BIND(global_init);
  BV_CURL_BIND(global_cleanup);
  BV_CURL_BIND(easy_init);
  BV_CURL_BIND(easy_cleanup);
  BV_CURL_BIND(easy_setopt);
  BV_CURL_BIND(easy_getinfo);
  BV_CURL_BIND(easy_strerror);
  BV_CURL_BIND(multi_init);
  BV_CURL_BIND(multi_cleanup);
  BV_CURL_BIND(multi_add_handle);
  BV_CURL_BIND(multi_remove_handle);
  BV_CURL_BIND(multi_perform);
  BV_CURL_BIND(multi_poll);
  BV_CURL_BIND(multi_wakeup);
  BV_CURL_BIND(multi_info_read);
  BV_CURL_BIND(multi_strerror);
  BV_CURL_BIND(share_init);
  BV_CURL_BIND(share_cleanup);
  BV_CURL_BIND(share_setopt);
  BV_CURL_BIND(slist_append);
  BV_CURL_BIND(slist_free_all);
#undef BV_CURL_BIND
  return binder.error();
}

Loaded failed(const std::string& reason) {
  return {.library = nullptr, .error = "libcurl could not be loaded: " + reason};
}

}  // namespace

void Library::Close::operator()(void* handle) const { dlclose(handle); }

Library::Library(Handle handle, const Api& api) : handle_(std::move(handle)), api_(api) {}

Library::~Library() { api_.global_cleanup(); }

Loaded Library::load(const std::string& name) {
  // Bound now, so a broken install shows here rather than at the first call.
  Handle handle(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!handle) return failed(loader_error("cannot open " + name));
  Api api;
  if (auto error = bind_all(handle.get(), api); !error.empty()) return failed(error);
  if (const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    return failed("curl_global_init: " + std::string(api.easy_strerror(code)));
  }
  // The constructor is private, hence no make_shared.
  return {.library = LibraryRef(new Library(std::move(handle), api)), .error = {}};
}

const Loaded& process_library() {
  static const Loaded loaded = Library::load(system_library);  // thread-safe once
  return loaded;
}

}  // namespace bv::platform::curl
