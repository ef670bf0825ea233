#pragma once
// The web game's folder (the web build's static files) served by the service itself at
// /play/, beside its API: one origin for the page, its pictures and its service, so one
// command runs a server for many phones. Every answer carries the cross-origin isolation
// headers the page's threads need. /play/web-settings.json tells the page to use this
// service (at ../api/) instead of the one it holds.
#include <filesystem>
#include <optional>
#include <string_view>

#include "server/http_exchange.h"

namespace bv::server {

inline constexpr std::string_view kPlayPrefix = "/play/";

// The answer to a GET below /play/ from `folder`, or none for a request that is not one
// (another path or method). A path that leaves the folder, or a file not in it, is a 404.
[[nodiscard]] std::optional<HttpResponse> play_file(const std::filesystem::path& folder, const HttpRequest& request);

}  // namespace bv::server
