/*
 * Initialises libcurl once, at the first call of global_ready(), and reports whether that worked;
 * the cleanup at exit runs only after a successful start.
 */
#include "platform/http/curl_handles.h"

namespace bv::platform::curl {
namespace {

class Global {
 public:
  Global() : code_(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
  ~Global() {
    if (code_ == CURLE_OK) curl_global_cleanup();
  }
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;
  bool ready() const { return code_ == CURLE_OK; }

 private:
  CURLcode code_;
};

}  // namespace

bool global_ready() {
  static const Global global;  // thread-safe once, released at exit
  return global.ready();
}

}  // namespace bv::platform::curl
