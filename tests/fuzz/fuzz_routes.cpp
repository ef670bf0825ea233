// The service's routes on any request, in process, over the small test pack: every answer
// has a known status, and every JSON answer is valid JSON in valid UTF-8.
//
// Input: "METHOD PATH\n", then header lines "Name: value\n" up to an empty line, then the
// body. A header line "Cookie: @" is replaced by the session of a user made beforehand, so
// the fuzzer reaches past the session check.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/api_routes.h"
#include "server/content_loader.h"
#include "server/resource_manifest.h"
#include "server/sqlite_store.h"
#include "server/utf8_text.h"
#include "service/protocol/codec.h"

namespace {

using namespace bv;

// Replaces chance with the lower bound, so that a failing input does not depend on a lucky draw.
class LowDraws final : public server::RandomSource {
 public:
  std::int32_t draw(std::int32_t lo, std::int32_t) override { return lo; }
};

// Makes a new folder for the store, in memory where /dev/shm exists, which keeps the runs fast.
// mkdtemp writes the final name over the six X's, so it needs the string's own writable buffer.
std::filesystem::path scratch_folder() {
  const std::filesystem::path parent = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (parent / "bv-fuzz-routes-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// Everything a request needs. Members are built in the order they are declared and later ones take
// earlier ones: the store opens in folder, rules takes the pack, links, store, clock, random and
// accounts, and context takes rules and sessions. Reordering them would hand over objects that are
// not built yet.
struct Service {
  std::filesystem::path folder = scratch_folder();
  server::ContentPack pack = server::load_sound_content(BV_FUZZ_PACK);
  std::unique_ptr<server::SqliteStore> store = server::SqliteStore::open(folder);
  server::ManualClock clock{1773144000};
  LowDraws random;
  server::PublicLinks links{"http://127.0.0.1:1/"};
  server::AccountLimiter accounts{60, 3600};
  server::GameRules rules{pack, links, *store, clock, random, accounts, {}};
  server::SessionTable sessions;
  server::ApiContext context{rules, sessions, clock, pack, {}, "resources", {}, {}, {}, {}, {}, {}, {}};
  std::string cookie;

  // Completes the context with the path table and the manifest, then logs one user in and opens a
  // session for it, which is what "@" stands for in an input.
  Service() {
    for (const auto& info : protocol::endpoints()) context.endpoint_by_path.emplace(info.default_path, info.endpoint);
    context.manifest_json = protocol::encode(server::resource_manifest(pack, links)).dump();
    const auto user = rules.login({"fuzz-device", "now"}, "").wire.user;
    if (!user) std::abort();
    cookie = server::session_set_cookie(sessions.open(user->user_id, clock.now()));
    // A Set-Cookie value carries attributes that a request does not send back: "a=b; Path=/" is
    // cut to "a=b".
    cookie = cookie.substr(0, cookie.find(';'));
  }
  ~Service() {
    // The store is closed before its folder is deleted. The error_code form keeps a failed removal
    // from throwing out of the destructor.
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// Built at the first input and shared by the later ones, so whatever one input changes is still
// there for the next.
Service& service() {
  static Service s;
  return s;
}

// Cuts the first line off rest: "a\nb" returns "a" and leaves "b". Without a newline the whole
// text is the line and rest becomes empty, so the next call returns an empty line.
std::string_view next_line(std::string_view& rest) {
  const auto end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

// Accepts any bytes. "GET /x\nCookie: @\n\nhi" becomes method GET, path /x, a Cookie header with
// the session and body "hi". A first line with no space is all method, and the path is then "/".
server::HttpRequest request_of(std::string_view input, const std::string& cookie) {
  server::HttpRequest r;
  const std::string_view first = next_line(input);
  const auto space = first.find(' ');
  r.method = std::string(first.substr(0, space));
  r.path = space == std::string_view::npos ? "/" : server::decode_path(first.substr(space + 1));
  // Ends at the empty line before the body or when the input runs out, since next_line then
  // returns an empty line.
  for (std::string_view line = next_line(input); !line.empty(); line = next_line(input)) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string value(line.substr(colon + 1));
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    // The replacement looks at the value alone, so "@" under any other header name turns into the
    // session as well.
    r.headers.emplace_back(std::string(line.substr(0, colon)), value == "@" ? cookie : value);
  }
  r.body = std::string(input);
  return r;
}

// A status outside this list, 500 for instance, counts as a failure of the target.
bool known_status(int status) {
  for (const int s : {200, 400, 403, 404, 405, 429}) {
    if (status == s) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Service& s = service();
  const server::HttpRequest request = request_of({reinterpret_cast<const char*>(data), size}, s.cookie);
  const server::HttpResponse answer = server::answer_request(s.context, request);
  if (!known_status(answer.status)) std::abort();
  // The match is exact. Answers of other types are checked for their status only.
  if (answer.content_type == "application/json") {
    if (!server::is_utf8(answer.body) || !nlohmann::json::accept(answer.body)) std::abort();
  }
  return 0;
}
