/*
 * Wraps one HTTP client for the load's form posts, with helpers that encode fields and trim
 * cookies.
 */
#include "load_client.h"

namespace bv::load {

LoadClient::LoadClient(const std::string& base_url) : client_(base_url) {
  client_.set_keep_alive(true);
  client_.set_tcp_nodelay(true);
  client_.set_connection_timeout(5);
  client_.set_read_timeout(30);
  client_.set_write_timeout(30);
}

std::optional<Reply> LoadClient::post(const std::string& path, const std::string& body) {
  auto res = client_.Post(path.c_str(), headers_, body, "application/x-www-form-urlencoded");
  // Only a missing response is empty; an HTTP error status still comes back as a Reply for the
  // caller to check.
  if (!res) return std::nullopt;
  return Reply{res->status, std::move(res->body), res->get_header_value("Set-Cookie")};
}

void LoadClient::set_cookie(const std::string& cookie) {
  // Headers is a multimap, so emplace alone would add a second Cookie.
  headers_.erase("Cookie");
  headers_.emplace("Cookie", cookie);
}

std::string form_body(const protocol::FormFields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    out += httplib::detail::encode_query_param(key);
    out += '=';
    out += httplib::detail::encode_query_param(value);
  }
  return out;
}

// Without a semicolon, find gives npos and the whole text is kept.
std::string cookie_pair(const std::string& set_cookie) { return set_cookie.substr(0, set_cookie.find(';')); }

}  // namespace bv::load
