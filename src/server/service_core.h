#pragma once
// The game service without a server in front of it: the content pack, the accounts' storage,
// the rules, the sessions and the routes. The HTTP server carries requests to it over the
// wire; a page that holds the whole game asks it in-process, with the same records.
//
//   auto core = ServiceCore::open(settings, log);       // loads the pack, opens the storage
//   core->serve_at("http://127.0.0.1:8080/");             // the address pictures are given under
//   HttpResponse answer = core->answer(request);
#include <memory>
#include <string>

#include "server/api_routes.h"
#include "server/service_settings.h"
#include "server/session_store.h"
#include "server/store.h"

namespace bv::server {

// Where a core keeps its accounts and sessions, opened by the caller (the program chooses
// among SQLite and PostgreSQL). Empty: the SQLite file in settings.data_dir and sessions in
// this process's memory.
struct CoreStorage {
  std::unique_ptr<Store> store;
  std::unique_ptr<SessionStore> sessions;
  std::string where;  // for the log, without a password
};

class ServiceCore {
 public:
  // Checks the endpoint paths and rule settings, loads the content (its pictures checked on
  // disk unless `picture_files` is false, for a pack whose pictures are served from
  // elsewhere) and takes the storage (or opens it in settings.data_dir). Throws
  // std::runtime_error with a readable message.
  static std::unique_ptr<ServiceCore> open(const ServiceSettings& settings, LogSink log, bool picture_files = true,
                                           CoreStorage storage = {});

  ~ServiceCore();
  ServiceCore(const ServiceCore&) = delete;
  ServiceCore& operator=(const ServiceCore&) = delete;

  // Makes the rules and routes, with pictures given under `public_base` (settings'
  // public_address, when set, wins). Call once, before answering.
  void serve_at(const std::string& public_base);

  [[nodiscard]] HttpResponse answer(const HttpRequest& request) const { return answer_request(*context_, request); }
  [[nodiscard]] HttpResponse refuse(int status, const HttpRequest& head) const { return refuse_request(*context_, status, head); }
  [[nodiscard]] const ApiContext& context() const { return *context_; }
  // The operators' hooks of the routes (health, metrics, repeats), set before answering.
  [[nodiscard]] ApiContext& context() { return *context_; }
  [[nodiscard]] Store& store() const;

 private:
  struct Parts;
  explicit ServiceCore(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<ApiContext> context_;
};

}  // namespace bv::server
