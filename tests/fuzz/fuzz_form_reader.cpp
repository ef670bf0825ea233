// The service's form reader on any body: no crash, no hang, no undefined behaviour, and a
// form it reads comes back the same when written out and read again. The same bytes as a
// Transfer-Encoding value go through the framing check: sound only when all but spaces, tabs
// and commas is the one word "chunked", and never on HTTP/1.0.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/form_reader.h"
#include "server/http_exchange.h"
#include "service/protocol/requests.h"

namespace {

using namespace bv;

std::string escaped(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

std::string written(const protocol::FormFields& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    out += escaped(name) + "=" + escaped(value);
  }
  return out;
}

void check_framing(std::string_view value) {
  std::string word;
  for (const char c : value) {
    if (c != ' ' && c != '\t' && c != ',') word += c;
  }
  if (server::transfer_encoding_is_sound(11, {value}) && !server::same_ascii_text(word, "chunked")) std::abort();
  if (server::transfer_encoding_is_sound(10, {value})) std::abort();
  if (server::transfer_encoding_is_sound(11, {value, value})) std::abort();
}

template <class Request>
void read_as(const protocol::FormFields& form) {
  Request request;
  if (!server::read_request(form, request)) (void)server::check_limits(request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  check_framing(body);
  protocol::FormFields form;
  if (server::parse_form(body, form)) return 0;  // a broken escape: refused as a whole
  protocol::FormFields again;
  if (server::parse_form(written(form), again) || again != form) std::abort();
  (void)server::check_utf8(form);
  read_as<protocol::LoginRequest>(form);
  read_as<protocol::QuestionRequest>(form);
  read_as<protocol::LevelCompleteRequest>(form);
  read_as<protocol::CoinUpdateRequest>(form);
  read_as<protocol::SubLevelRequest>(form);
  read_as<protocol::DailyTimerRequest>(form);
  return 0;
}
