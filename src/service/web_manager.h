#pragma once
// The request layer under the service client: the service's base address, the path of each
// endpoint, and the sending of a form POST (or a GET) whose answer text comes back through a
// Call on the frame thread.
//
// Transfers run in the background on the platform::HttpClient found in the scene's services;
// the app polls that client from the scene's before_frame hook, which hands each answer to
// its Call. The request belongs to whoever holds the Call (see service/call.h), not to this
// node.
#include <array>
#include <string>

#include "engine/controller.h"
#include "platform/http/form.h"
#include "platform/http/http_client.h"
#include "service/call.h"
#include "service/protocol/endpoints.h"

namespace bv {

class WebManager : public engine::Controller {
 public:
  // Base address; a request goes to APILink + the endpoint's path, joined as they stand (no
  // slash is added).
  std::string APILink;

  // Fills the addresses from the platform::Settings in the scene's services: "APILink", and each
  // endpoint's path under its key ("LoginLink", "MainLevelLink", ...: protocol/endpoints.h); a
  // key that is missing keeps its default path ("login", "main_levels", ...), APILink the empty
  // text.
  void on_create() override;

  // POST of `www` as application/x-www-form-urlencoded text (an empty form sends an empty
  // body of that type), with "Content-Language" the player's language ("en", "de", "es").
  [[nodiscard]] virtual Call PostAPI(const std::string& link, const platform::FormFields& www);
  // GET of `link` with "Content-Language" the player's language.
  [[nodiscard]] virtual Call GetAPI(const std::string& link);

  // The answer text of a finished transfer (service/call.h, answer_text).
  static const std::string& Response(const platform::HttpResult& web);

  // The endpoint's path, and its full address.
  [[nodiscard]] const std::string& Link(protocol::Endpoint endpoint) const { return links_[static_cast<std::size_t>(endpoint)]; }
  [[nodiscard]] std::string Address(protocol::Endpoint endpoint) const { return APILink + Link(endpoint); }

 private:
  Call Start(platform::HttpRequest request);
  [[nodiscard]] std::string Language() const;

  std::array<std::string, protocol::endpoint_count> links_;  // in the order of the endpoint table
};

}  // namespace bv
