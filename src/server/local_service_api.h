#pragma once
// The built-in game service as a loadable module, for a game that starts its own service.
// The game loads the module only when it needs the service, so that the HTTP server and TLS
// libraries behind it cost nothing when the game starts. A C interface: the two sides are
// separate links.
#include <stddef.h>

extern "C" {

struct BvLocalService;

// Receives one plain log line from any of the service's threads.
typedef void (*BvLocalServiceLog)(void* context, const char* line, size_t size);

// Starts the service on `listen_fd`, a socket bound and listening on the loopback address,
// which the service takes over (and closes when the start fails). `settings_json` is the
// game's flat settings object; `data_dir` where the service keeps its database. Returns null
// when the start fails, with the reason in `error` (always terminated, cut to `error_size`).
typedef BvLocalService* (*BvLocalServiceStart)(const char* settings_json, const char* data_dir, int listen_fd,
                                                BvLocalServiceLog log, void* log_context, char* error,
                                                size_t error_size);

// Finishes the requests under way, stops the service and frees it. Null does nothing.
typedef void (*BvLocalServiceStop)(BvLocalService* service);

}

// The names the module exports.
#define BV_LOCAL_SERVICE_START "bv_local_service_start"
#define BV_LOCAL_SERVICE_STOP "bv_local_service_stop"
