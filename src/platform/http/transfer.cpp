/*
 * Runs one HTTP request on a libcurl easy handle attached to a shared multi handle. start()
 * configures the handle and attaches it; from then on curl calls on_body and on_progress with
 * `this`, which gather the body and set over_cap_ or stalled_ when they abort. of() leads from a
 * handle curl reports back to its Transfer, and finish() turns the final code into an HttpResult.
 * Since curl keeps raw pointers into the object, it must stay at one address while attached.
 */
#include "platform/http/transfer.h"

#include <utility>

#include "platform/http/curl_options.h"

namespace bv::platform::curl {

Transfer::Transfer(const Api& api, HttpClient::RequestId id, HttpRequest request)
    : api_(api), id_(id), request_(std::move(request)) {}

// A handle has to leave the multi before it is cleaned up; this body runs before easy_ is
// destroyed, which gives that order.
Transfer::~Transfer() {
  if (multi_ != nullptr) api_.multi_remove_handle(multi_, easy_.get());
}

std::optional<std::string> Transfer::start(CURLM* multi, CURLSH* cookies,
                                           const HttpSettings& settings) {
  if (auto error = prepare(cookies, settings)) return error;
  const CURLMcode code = api_.multi_add_handle(multi, easy_.get());
  if (code != CURLM_OK) return api_.multi_strerror(code);
  // Set only after a successful add, so the destructor never removes a handle that was not
  // attached.
  multi_ = multi;
  return std::nullopt;
}

std::optional<std::string> Transfer::prepare(CURLSH* cookies,
                                             const HttpSettings& settings) {
  if (!method_supported(request_)) {
    return "unsupported method \"" + request_.method + "\"";
  }
  easy_ = Easy(api_.easy_init(), EasyCleanup{&api_});
  headers_ = header_lines(api_, request_);
  if (!easy_ || !headers_) return "out of memory";
  max_body_ = settings.max_body_bytes;
  CURLcode code = apply_limits(api_, easy_.get(), settings, cookies);
  if (code == CURLE_OK) code = apply_request(api_, easy_.get(), request_, headers_.get());
  if (code == CURLE_OK) {
    api_.easy_setopt(easy_.get(), CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    api_.easy_setopt(easy_.get(), CURLOPT_WRITEDATA, this);
    api_.easy_setopt(easy_.get(), CURLOPT_ERRORBUFFER, error_.data());
    api_.easy_setopt(easy_.get(), CURLOPT_PRIVATE, this);
    stall_s_ = settings.stall_timeout_s;
    last_progress_ = std::chrono::steady_clock::now();
    api_.easy_setopt(easy_.get(), CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
    api_.easy_setopt(easy_.get(), CURLOPT_XFERINFODATA, this);
    api_.easy_setopt(easy_.get(), CURLOPT_NOPROGRESS, 0L);
  }
  if (code != CURLE_OK) return api_.easy_strerror(code);
  return std::nullopt;
}

Transfer* Transfer::of(const Api& api, CURL* easy) {
  char* self = nullptr;
  api.easy_getinfo(easy, CURLINFO_PRIVATE, &self);
  return static_cast<Transfer*>(static_cast<void*>(self));
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count,
                              void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  // body_ never exceeds max_body_, so the subtraction cannot wrap, as a sum of the two sizes
  // could. With a cap of 100 and 90 bytes held, 10 more pass and 11 abort.
  if (bytes > transfer.max_body_ - transfer.body_.size()) {
    transfer.over_cap_ = true;
    return 0;  // anything but `bytes` makes curl abort the transfer
  }
  transfer.body_.append(data, bytes);
  return bytes;
}

int Transfer::on_progress(void* self, curl_off_t, curl_off_t down_now, curl_off_t,
                          curl_off_t up_now) {
  auto& transfer = *static_cast<Transfer*>(self);
  const auto now = std::chrono::steady_clock::now();
  // last_bytes_ starts at -1, so the first call counts as progress even at 0 bytes and restarts
  // the stall clock.
  if (down_now + up_now != transfer.last_bytes_) {
    transfer.last_bytes_ = down_now + up_now;
    transfer.last_progress_ = now;
    return 0;
  }
  if (std::chrono::duration<double>(now - transfer.last_progress_).count() < transfer.stall_s_) return 0;
  transfer.stalled_ = true;
  return 1;  // non-zero aborts the transfer
}

HttpResult Transfer::finish(CURLcode code) {
  if (code != CURLE_OK) return transport_failure(failure_text(code));
  long status = 0;
  api_.easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  return {.ok = true, .status = static_cast<int>(status),
          .body = std::move(body_), .error = {}};
}

std::string Transfer::failure_text(CURLcode code) const {
  // The flags come before curl's own text, because curl reports an abort from a callback only as a
  // generic write or callback error.
  if (over_cap_ || code == CURLE_FILESIZE_EXCEEDED) {
    return "answer body larger than " + std::to_string(max_body_) + " bytes";
  }
  if (stalled_) {
    return "Operation too slow: no data for " + std::to_string(stall_s_) + " s";
  }
  if (error_[0] != '\0') return error_.data();
  return api_.easy_strerror(code);
}

}  // namespace bv::platform::curl
