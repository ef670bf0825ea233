#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/random_source.h"
#include "server/service_clock.h"
#include "service/protocol/endpoints.h"

namespace bv::server {

// Everything the local service is started with. Defaults match config/settings.json.
struct ServiceSettings {
  std::string bind = "127.0.0.1";  // address to listen on
  int port = 0;                    // 0: any free port
  // A socket already bound and listening, served on instead of binding `bind`:`port`
  // (`bind` still names the host in addresses). start() takes it over, and closes it
  // when the start fails. -1: none.
  int listen_socket = -1;
  std::string public_address;      // front of picture addresses; empty: the service's own base_url()
  std::filesystem::path content_dir = "content";
  std::filesystem::path data_dir;  // where the service keeps its SQLite database; required unless store_url names one
  // The store: empty for the SQLite file in data_dir; the path of an SQLite file; or a
  // "postgresql://" address, which several service processes may share.
  std::string store_url;
  int store_pool_size = 16;  // PostgreSQL connections kept at most
  std::string sessions;      // "memory", "store", or empty: in the store on PostgreSQL, in memory on SQLite
  std::vector<std::string> trusted_proxies;  // addresses whose X-Forwarded-For names the client
  std::int32_t starting_coins = 100;
  std::int32_t level_award = 100;
  std::string time_zone = "UTC";  // "UTC" or a fixed offset such as "+05:30"
  std::int64_t vip_cooldown_s = 14400;
  // A level completion pays only for a play that lasted this long per question of its set;
  // an account's completions pay at most completion_burst at once, then one every
  // completion_interval_s seconds (burst 0: no limit).
  std::int32_t min_seconds_per_question = 1;
  std::int32_t completion_burst = 12;
  std::int64_t completion_interval_s = 5;
  // A question reported by this many accounts is no longer served (0: reports never withhold
  // one); a process looks again at which questions are withheld once they are this old.
  std::int32_t quarantine_reports = 3;
  std::int64_t quarantine_check_s = 2;
  // Sessions unused this long expire; beyond max_sessions the one unused longest goes.
  std::int64_t session_idle_s = 30 * 24 * 3600;
  std::size_t max_sessions = 100000;
  // At most account_limit new accounts per peer address in any account_window_s seconds
  // (0: no limit).
  std::int32_t account_limit = 60;
  std::int64_t account_window_s = 3600;
  std::size_t max_body_bytes = 65536;
  int threads = 0;  // event loops that run the connections; 0: one per core the process may use, at least 2
  int workers = 32;  // threads that answer the requests that use the storage
  bool access_log = true;  // a log line per request: method, endpoint, status, time
  std::chrono::milliseconds drain_time{10000};  // what drain() waits at most for requests under way
  // Path of each endpoint below api/, in the order of protocol::Endpoint.
  std::array<std::string, protocol::endpoint_count> endpoint_paths = default_endpoint_paths();
  std::string manifest_path = "resources";  // GET api/<this>: the resource manifest
  std::filesystem::path play_dir;  // the web game's folder, served at /play/; empty: none

  // Where the rules read time and draw prizes; empty means the system clock and the
  // kernel's random source. Tests put their own here.
  std::shared_ptr<const Clock> clock;
  std::shared_ptr<RandomSource> random;

  const std::string& endpoint_path(protocol::Endpoint e) const { return endpoint_paths[static_cast<std::size_t>(e)]; }
  static std::array<std::string, protocol::endpoint_count> default_endpoint_paths();
};

// Reads the flat keys of config/settings.json: the endpoint keys ("LoginLink", ...) and
// "service.*". Keys that are absent keep their defaults; other keys are ignored.
// Throws std::invalid_argument naming the key when a value has the wrong type or range.
ServiceSettings service_settings_from_json(const nlohmann::json& flat_settings);

// A relative content folder that does not exist from the working directory is taken
// below the source tree instead, so a build run from anywhere finds the bundled pack.
std::filesystem::path resolve_content_dir(const std::filesystem::path& dir);

}  // namespace bv::server
