#include "platform/http/curl_options.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bv::platform::curl {
namespace {

// Stops at the first option curl refuses.
class Options {
 public:
  Options(const Api& api, CURL* easy) : api_(api), easy_(easy) {}

  // `value` goes through curl's variadic call as it is: long, curl_off_t, a
  // pointer or a function pointer, as each option expects.
  template <typename T>
  Options& set(CURLoption option, T value) {
    if (code_ == CURLE_OK) code_ = api_.easy_setopt(easy_, option, value);
    return *this;
  }

  CURLcode code() const { return code_; }

 private:
  const Api& api_;
  CURL* easy_;
  CURLcode code_ = CURLE_OK;
};

constexpr long max_redirects = 5;

long milliseconds_at_least_one(double seconds) {
  return std::max(1L, static_cast<long>(std::llround(seconds * 1000)));
}

curl_off_t as_curl_size(std::size_t bytes) {
  constexpr auto most = std::numeric_limits<curl_off_t>::max();
  return bytes > static_cast<std::size_t>(most) ? most
                                                : static_cast<curl_off_t>(bytes);
}

}  // namespace

CURLcode apply_limits(const Api& api, CURL* easy, const HttpSettings& settings,
                      CURLSH* cookies) {
  return Options(api, easy)
      .set(CURLOPT_NOSIGNAL, 1L)
      .set(CURLOPT_CONNECTTIMEOUT_MS,
           milliseconds_at_least_one(settings.connect_timeout_s))
      .set(CURLOPT_TIMEOUT_MS, milliseconds_at_least_one(settings.total_timeout_s))
      // Refuses an announced Content-Length over the cap before any body.
      .set(CURLOPT_MAXFILESIZE_LARGE, as_curl_size(settings.max_body_bytes))
      .set(CURLOPT_SSL_VERIFYPEER, 1L)
      .set(CURLOPT_SSL_VERIFYHOST, 2L)
      .set(CURLOPT_FOLLOWLOCATION, 1L)
      .set(CURLOPT_MAXREDIRS, max_redirects)
      .set(CURLOPT_PROTOCOLS_STR, "http,https")
      .set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")
      .set(CURLOPT_SHARE, cookies)
      .set(CURLOPT_COOKIEFILE, "")  // cookie engine on, nothing read from disk
      .code();
}

List header_lines(const Api& api, const HttpRequest& request) {
  List list(nullptr, ListCleanup{&api});
  const auto add = [&api, &list](const std::string& line) {
    curl_slist* grown = api.slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    list.release();  // now owned through `grown`
    list.reset(grown);
    return true;
  };
  for (const auto& [name, value] : request.headers) {
    // "Name;" is how curl sends a header with an empty value.
    if (!add(value.empty() ? name + ";" : name + ": " + value)) return {};
  }
  // No 100-continue round trip before a body.
  if (!add("Expect:")) return {};
  return list;
}

bool method_supported(const HttpRequest& request) {
  return request.method == "POST" || request.method == "GET";
}

CURLcode apply_request(const Api& api, CURL* easy, const HttpRequest& request,
                       curl_slist* headers) {
  Options options(api, easy);
  options.set(CURLOPT_URL, request.url.c_str())
      .set(CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    // An explicit size makes an empty form a POST with Content-Length: 0.
    options.set(CURLOPT_POST, 1L)
        .set(CURLOPT_POSTFIELDSIZE_LARGE,
             static_cast<curl_off_t>(request.body.size()))
        .set(CURLOPT_POSTFIELDS, request.body.data());
  } else {
    options.set(CURLOPT_HTTPGET, 1L);
  }
  return options.code();
}

}  // namespace bv::platform::curl
