#pragma once
// The HTTP client of a game that holds its own service: requests below the service's address
// are answered in-process by the embedded service, as the same request and answer records the
// HTTP server would carry (its session cookie kept here, as a browser or libcurl keeps it);
// every other request (the pictures, any other address) goes to the outside client.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/embedded_service.h"
#include "platform/http/http_client.h"

namespace bv::app {

class EmbeddedHttpClient final : public platform::HttpClient {
 public:
  // `api_link` is the service's address ("https://host/play/api/").
  EmbeddedHttpClient(std::string api_link, std::shared_ptr<EmbeddedService> service,
                     std::shared_ptr<platform::HttpClient> outside);

  RequestId send(platform::HttpRequest request, std::function<void(platform::HttpResult)> on_done) override;
  void cancel(RequestId id) override;
  // Answers the requests to the service sent before this call once it is ready, in order, and
  // hands out the outside client's results.
  std::size_t poll() override;
  [[nodiscard]] std::size_t in_flight() const override;

 private:
  struct Waiting {
    RequestId id;
    platform::HttpRequest request;
    std::function<void(platform::HttpResult)> on_done;
  };
  [[nodiscard]] platform::HttpResult answer(const server::ServiceCore& core, const platform::HttpRequest& request);

  std::string api_link_;
  std::shared_ptr<EmbeddedService> service_;
  std::shared_ptr<platform::HttpClient> outside_;
  RequestId last_id_ = 0;
  std::deque<Waiting> waiting_;
  // Ours -> the outside client's; shared with the outside client's callbacks, which may
  // outlive this client.
  using OutsideIds = std::unordered_map<RequestId, RequestId>;
  std::shared_ptr<OutsideIds> outside_ids_ = std::make_shared<OutsideIds>();
  std::unordered_map<std::string, std::string> cookies_;  // name -> value, from Set-Cookie
};

}  // namespace bv::app
