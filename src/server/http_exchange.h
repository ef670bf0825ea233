#pragma once
// One HTTP request and its answer as the routes see them, free of the server that carries
// them over the wire.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bv::server {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // the target without its query, %-escapes decoded ("/api/login")
  std::string peer;    // the client's IP address as text ("127.0.0.1"); empty when unknown
  HttpHeaders headers;
  std::string body;

  // The first header of that name (names compare without case); empty when there is none.
  [[nodiscard]] std::string_view header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  HttpHeaders headers;  // besides Content-Type and Content-Length: Set-Cookie, Cache-Control, ...
};

// "%41b%2F" -> "Ab/"; a broken escape stays as it is. "+" is not a space in a path.
std::string decode_path(std::string_view target);

// True when the two texts are equal ignoring ASCII case.
bool same_ascii_text(std::string_view a, std::string_view b);

// Whether a request's Transfer-Encoding fields (every one, in order) frame its body soundly:
// none at all, or on HTTP/1.1 one list that is exactly "chunked" (any case). Anything else
// ("identity", "gzip, chunked", "chunked, identity", a second field, any on HTTP/1.0) leaves
// the body's end unknown; read another way, its bytes would run as the next request.
bool transfer_encoding_is_sound(unsigned http_version, const std::vector<std::string_view>& transfer_encodings);

}  // namespace bv::server
