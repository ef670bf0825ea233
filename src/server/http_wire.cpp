/*
 * Builds the status line and headers of one answer as text in the caller's string. The body itself
 * isn't written here, only its size.
 */
#include "server/http_wire.h"

#include <ostream>  // boost/beast/http/status.hpp needs it first

#include <boost/beast/http/status.hpp>

namespace bv::server {

void write_response_head(std::string& out, const HttpResponse& response, unsigned http_version, bool keep,
                         std::size_t body_size) {
  namespace http = boost::beast::http;
  // A status number Beast doesn't know still gets a placeholder phrase, so the status line keeps
  // its three parts.
  const auto reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(response.status)));
  out.clear();
  out += http_version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  out += std::to_string(response.status);
  out += ' ';
  out.append(reason.data(), reason.size());
  out += "\r\n";
  if (!response.content_type.empty()) {
    out += "Content-Type: ";
    out += response.content_type;
    out += "\r\n";
  }
  for (const auto& [name, value] : response.headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  // Written for an empty body too: on a kept connection the client finds the answer's end by it.
  out += "Content-Length: ";
  out += std::to_string(body_size);
  out += "\r\n";
  if (http_version == 10 && keep) out += "Connection: keep-alive\r\n";
  if (http_version != 10 && !keep) out += "Connection: close\r\n";
  out += "\r\n";
}

}  // namespace bv::server
