#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/http/curl_handles.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/http_client.h"

namespace bv::platform::curl {

// A transfer that ended without a usable answer.
inline HttpResult transport_failure(std::string error) {
  return {.ok = false, .status = 0, .body = {}, .error = std::move(error)};
}

// One request on its own easy handle: owns what curl points into, collects
// the answer body under the cap, and leaves the multi handle when destroyed.
class Transfer {
 public:
  // `api` must outlive the transfer.
  Transfer(const Api& api, HttpClient::RequestId id, HttpRequest request);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Prepares the handle and adds it to `multi`; why not, when it cannot run.
  std::optional<std::string> start(CURLM* multi, CURLSH* cookies,
                                   const HttpSettings& settings);

  // The result once curl reported the transfer done with `code`.
  HttpResult finish(CURLcode code);

  HttpClient::RequestId id() const { return id_; }

  // The transfer that owns an easy handle handed out by curl.
  static Transfer* of(const Api& api, CURL* easy);

 private:
  static std::size_t on_body(char* data, std::size_t size, std::size_t count,
                             void* self);
  // Aborts the transfer when no byte moved either way for the stall time-out.
  // (curl's own low-speed limit averages over seconds, so a POST whose upload
  // finished early could wait several times the setting.)
  static int on_progress(void* self, curl_off_t down_total, curl_off_t down_now,
                         curl_off_t up_total, curl_off_t up_now);
  std::optional<std::string> prepare(CURLSH* cookies,
                                     const HttpSettings& settings);
  std::string failure_text(CURLcode code) const;

  const Api& api_;
  HttpClient::RequestId id_;
  HttpRequest request_;
  List headers_;
  Easy easy_;
  CURLM* multi_ = nullptr;  // set while attached; not owned
  std::string body_;
  std::size_t max_body_ = 0;
  bool over_cap_ = false;
  double stall_s_ = 0;
  std::chrono::steady_clock::time_point last_progress_{};
  curl_off_t last_bytes_ = -1;
  bool stalled_ = false;
  std::array<char, CURL_ERROR_SIZE> error_{};
};

}  // namespace bv::platform::curl
