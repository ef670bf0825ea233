/*
 * Answers GET and HEAD requests below the play prefix from a folder on disk, or returns nothing so
 * that the caller can try elsewhere. The path is checked as text before it is joined to the
 * folder. The file is then read whole into memory, for HEAD as well as GET.
 */
#include "server/play_files.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

#include "server/picture_path.h"

namespace bv::server {
namespace {

std::string_view content_type(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
  }};
  // The match is case-sensitive: "a.PNG" falls through to the default type.
  for (const auto& [extension, type] : types) {
    if (path.size() > extension.size() && path.substr(path.size() - extension.size()) == extension) return type;
  }
  return "application/octet-stream";
}

HttpHeaders isolation_headers(std::string_view path) {
  HttpHeaders headers{{"Cross-Origin-Opener-Policy", "same-origin"},
                      {"Cross-Origin-Embedder-Policy", "require-corp"},
                      {"Cross-Origin-Resource-Policy", "same-origin"}};
  // The page and its service worker are asked again each time; a new build then takes over.
  const bool page = path.empty() || path.ends_with(".html") || path == "sw.js";
  // The path comes without the prefix, so only a top-level "sw.js" counts; "x/sw.js" may be cached
  // for an hour.
  headers.emplace_back("Cache-Control", page ? "no-cache" : "public, max-age=3600");
  return headers;
}

}  // namespace

std::optional<HttpResponse> play_file(const std::filesystem::path& folder, const HttpRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
  // Relative addresses in the page resolve below /play/ only when its own address ends with the
  // slash.
  if (request.path == "/play") return HttpResponse{308, "text/plain", "", {{"Location", std::string(kPlayPrefix)}}};
  if (!request.path.starts_with(kPlayPrefix)) return std::nullopt;
  std::string path = request.path.substr(kPlayPrefix.size());
  // Answered before the folder is looked at, so a file of this name there is never sent.
  if (path == "web-settings.json") {
    return HttpResponse{200, "application/json", R"({"APILink": "../api/"})", isolation_headers(path)};
  }
  if (path.empty()) path = "index.html";
  if (!is_safe_relative_path(path)) return HttpResponse{404, "text/plain", "not found", {}};
  std::ifstream in(folder / path, std::ios::binary);
  // On POSIX systems a directory can open as a stream, so being open does not prove that this is a
  // file.
  if (!in.is_open() || std::filesystem::is_directory(folder / path)) return HttpResponse{404, "text/plain", "not found", {}};
  std::ostringstream bytes;
  // An empty file sets the fail bit on `bytes`, yet str() still gives "", so the answer is 200
  // with an empty body.
  bytes << in.rdbuf();
  return HttpResponse{200, std::string(content_type(path)), bytes.str(), isolation_headers(path)};
}

}  // namespace bv::server
