#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "service/protocol/form_fields.h"

namespace bv::load {

struct Reply {
  int status = 0;
  std::string body;
  std::string set_cookie;
};

// One kept-alive connection to a server, as a game client holds it: form POSTs carrying
// the session cookie once it has one. The library reconnects when the server closes.
class LoadClient {
 public:
  explicit LoadClient(const std::string& base_url);

  // Empty on a transport failure (refused, reset, timed out).
  std::optional<Reply> post(const std::string& path, const std::string& form_body);
  void set_cookie(const std::string& cookie);

 private:
  httplib::Client client_;
  httplib::Headers headers_;
};

// application/x-www-form-urlencoded text of the fields, in their order.
std::string form_body(const protocol::FormFields& fields);

// "bv_session=..." out of a Set-Cookie value, without its attributes.
std::string cookie_pair(const std::string& set_cookie);

}  // namespace bv::load
