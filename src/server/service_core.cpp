/*
 * Puts the game service together in two steps. Opening checks the paths and rule settings, loads
 * the content and gathers storage, clock and random source into one heap-held Parts object. The
 * second step, serve_at, needs the public address, so it comes later: it makes the links, then the
 * rules that use them, then the context that requests are answered from, and last the encoded
 * manifest. Until it has run there is no context, and answering would dereference a null pointer.
 */
#include "server/service_core.h"

#include <stdexcept>

#include "server/account_limiter.h"
#include "server/content_loader.h"
#include "server/resource_manifest.h"
#include "server/session_table.h"
#include "server/sqlite_store.h"
#include "service/protocol/codec.h"

namespace bv::server {
namespace {

// Paths below api/ without a leading "/"; each must be distinct and plain.
std::string clean_path(std::string path, const std::string& what) {
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  // Checked after the leading slashes are gone, so "/" is refused as empty while "//login" passes
  // as "login". A query mark, fragment mark, percent sign or space is refused too.
  if (path.empty() || path.find_first_of("?#% ") != std::string::npos) {
    throw std::runtime_error("endpoint path for " + what + " must be a plain non-empty path, not \"" + path + "\"");
  }
  return path;
}

// Gathers the pack's picture paths into one set for the routes' context. A question may have no
// picture, and its blank path is left out.
std::unordered_set<std::string> pack_pictures(const ContentPack& pack) {
  std::unordered_set<std::string> out;
  for (const auto& m : pack.main_levels()) {
    out.insert(m.image);
    for (const auto& s : m.sub_levels) {
      out.insert(s.image);
      for (const auto& q : s.questions) {
        if (!q.picture.empty()) out.insert(q.picture);
      }
    }
  }
  return out;
}

// A bad time zone is rethrown as std::runtime_error, as open promises. Left as
// std::invalid_argument, it would make the program print its usage text as if a flag were wrong.
RuleSettings rule_settings(const ServiceSettings& settings) {
  RuleSettings rules;
  try {
    rules.time_zone = TimeZone::parse(settings.time_zone);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(std::string("service.time_zone: ") + e.what());
  }
  rules.starting_coins = settings.starting_coins;
  rules.level_award = settings.level_award;
  rules.vip_cooldown_s = settings.vip_cooldown_s;
  rules.min_seconds_per_question = settings.min_seconds_per_question;
  rules.completion_burst = settings.completion_burst;
  rules.completion_interval_s = settings.completion_interval_s;
  rules.quarantine_reports = settings.quarantine_reports;
  rules.quarantine_check_s = settings.quarantine_check_s;
  return rules;
}

}  // namespace

// Members are destroyed in reverse order, so the rules go before the pack, store, clock and links
// they were built from. Keep rules last. The object stays at one heap address, which keeps
// references into it good when its owning pointer moves.
struct ServiceCore::Parts {
  LogSink log;
  RuleSettings rules_settings;
  std::unordered_map<std::string, protocol::Endpoint> paths;
  std::string manifest_path;
  std::string public_address;
  ContentPack pack;
  std::unique_ptr<Store> store;
  std::unique_ptr<SessionStore> sessions;
  std::shared_ptr<const Clock> clock;
  std::shared_ptr<RandomSource> random;
  std::unique_ptr<AccountLimiter> accounts;
  std::unique_ptr<PublicLinks> links;
  std::unique_ptr<GameRules> rules;

  // An empty sink is allowed and drops the line.
  void say(const std::string& line) const {
    if (log) log(line);
  }
};

ServiceCore::ServiceCore(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

// Defined here because destroying the unique_ptr needs the full Parts type, which the header just
// declares.
ServiceCore::~ServiceCore() = default;

std::unique_ptr<ServiceCore> ServiceCore::open(const ServiceSettings& settings, LogSink log, bool picture_files,
                                               CoreStorage storage) {
  auto p = std::make_unique<Parts>();
  p->log = std::move(log);
  // A store handed in by the caller makes the data folder unnecessary. Checked first, before any
  // content is loaded.
  if (!storage.store && settings.data_dir.empty()) throw std::runtime_error("the service needs a data folder (data_dir)");
  p->rules_settings = rule_settings(settings);
  for (const auto& info : protocol::endpoints()) {
    const std::string path = clean_path(settings.endpoint_path(info.endpoint), std::string(info.setting));
    // emplace refuses a path already taken, so two endpoints set to "/play" and "play" clash here,
    // both being cleaned to "play".
    if (!p->paths.emplace(path, info.endpoint).second) {
      throw std::runtime_error("two endpoints share the path \"" + path + "\"");
    }
  }
  p->manifest_path = clean_path(settings.manifest_path, "service.manifest_path");
  if (p->paths.contains(p->manifest_path)) {
    throw std::runtime_error("the manifest path \"" + p->manifest_path + "\" is also an endpoint path");
  }
  p->public_address = settings.public_address;
  p->clock = settings.clock ? settings.clock : std::make_shared<SystemClock>();
  p->random = settings.random ? settings.random : std::make_shared<SystemRandom>();
  p->accounts = std::make_unique<AccountLimiter>(settings.account_limit, settings.account_window_s);

  const std::filesystem::path content_dir = resolve_content_dir(settings.content_dir);
  p->pack = load_sound_content(content_dir, picture_files);
  p->say("Service content : " + content_dir.string() + " (" + std::to_string(p->pack.main_levels().size()) +
         " main levels, " + std::to_string(p->pack.sub_level_count()) + " sub levels, " +
         std::to_string(p->pack.question_count()) + " questions)");
  // Store and sessions are filled in separately, so a caller may supply one and get the default
  // for the other.
  if (!storage.store) {
    auto sqlite = SqliteStore::open(settings.data_dir);
    storage.where = sqlite->file().string();
    storage.store = std::move(sqlite);
  }
  if (!storage.sessions) {
    storage.sessions = std::make_unique<SessionTable>(SessionLimits{settings.session_idle_s, settings.max_sessions});
  }
  p->say("Service storage : " + storage.where);
  p->store = std::move(storage.store);
  p->sessions = std::move(storage.sessions);
  return std::unique_ptr<ServiceCore>(new ServiceCore(std::move(p)));
}

void ServiceCore::serve_at(const std::string& public_base) {
  // The context doubles as the mark that this has run. A second call would replace the rules the
  // first context refers to and find the paths already moved out.
  if (context_) throw std::logic_error("ServiceCore::serve_at called twice");
  Parts& p = *parts_;
  // The configured public address wins over the address the caller passes.
  p.links = std::make_unique<PublicLinks>(p.public_address.empty() ? public_base : p.public_address);
  p.rules = std::make_unique<GameRules>(p.pack, *p.links, *p.store, *p.clock, *p.random, *p.accounts, p.rules_settings);
  context_.reset(new ApiContext{*p.rules, *p.sessions, *p.clock, p.pack, std::move(p.paths), std::move(p.manifest_path),
                                {}, pack_pictures(p.pack), p.log, {}, {}, {}, {}});
  // Encoded once here, since it depends on just the pack and the links, both settled by now.
  context_->manifest_json = protocol::encode(resource_manifest(p.pack, *p.links)).dump();
}

Store& ServiceCore::store() const { return *parts_->store; }

}  // namespace bv::server
