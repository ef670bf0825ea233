/*
 * Sorts requests by URL prefix into a local queue or the outside client, with ids from one counter
 * so that callers cancel either kind the same way. Queued requests are answered inside poll, on
 * the caller's thread, and cookies set by one answer go out with the next request. Until the
 * service core is ready the queue is kept, while outside results are still delivered.
 */
#include "app/embedded_http_client.h"

#include "server/http_exchange.h"

namespace bv::app {

EmbeddedHttpClient::EmbeddedHttpClient(std::string api_link, std::shared_ptr<EmbeddedService> service,
                                       std::shared_ptr<platform::HttpClient> outside)
    : api_link_(std::move(api_link)), service_(std::move(service)), outside_(std::move(outside)) {}

platform::HttpClient::RequestId EmbeddedHttpClient::send(platform::HttpRequest request,
                                                         std::function<void(platform::HttpResult)> on_done) {
  const RequestId id = ++last_id_;
  if (request.url.starts_with(api_link_)) {
    waiting_.push_back({id, std::move(request), std::move(on_done)});
    return id;
  }
  (*outside_ids_)[id] = outside_->send(std::move(request), [ids = outside_ids_, id, on_done = std::move(on_done)](platform::HttpResult r) {
    // Forgotten before the callback runs, so an on_done that cancels this id finds nothing left to
    // cancel.
    ids->erase(id);
    on_done(std::move(r));
  });
  return id;
}

void EmbeddedHttpClient::cancel(RequestId id) {
  // An id is in at most one of the two places, and an unknown or finished one changes nothing.
  std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
  if (const auto it = outside_ids_->find(id); it != outside_ids_->end()) {
    outside_->cancel(it->second);
    outside_ids_->erase(it);
  }
}

std::size_t EmbeddedHttpClient::poll() {
  std::size_t handed = outside_->poll();
  const server::ServiceCore* core = service_ ? service_->ready() : nullptr;
  if (!core) return handed;
  std::deque<Waiting> now;
  // A callback may send again; its request lands in the emptied waiting_ for the next poll and
  // does not disturb the loop over this batch.
  now.swap(waiting_);
  for (auto& w : now) {
    w.on_done(answer(*core, w.request));
    ++handed;
  }
  return handed;
}

std::size_t EmbeddedHttpClient::in_flight() const { return waiting_.size() + outside_->in_flight(); }

// The request as the HTTP server would have read it: its path below the host, without the query.
platform::HttpResult EmbeddedHttpClient::answer(const server::ServiceCore& core, const platform::HttpRequest& request) {
  server::HttpRequest in;
  in.method = request.method;
  const std::string target = request.url.substr(api_link_.size());
  in.path = server::decode_path("/api/" + target.substr(0, target.find_first_of("?#")));
  in.headers = request.headers;
  if (request.method == "POST") in.body = request.body;
  std::string cookie;
  for (const auto& [name, value] : cookies_) cookie += (cookie.empty() ? "" : "; ") + name + "=" + value;
  if (!cookie.empty()) in.headers.emplace_back("Cookie", cookie);

  server::HttpResponse out = core.answer(in);
  for (const auto& [name, value] : out.headers) {
    if (!server::same_ascii_text(name, "Set-Cookie")) continue;
    // "sid=a=b; Path=/" is cut to "sid=a=b" and split at the first "=", which stores "a=b" under
    // "sid". A pair with no name is skipped.
    const std::string pair = value.substr(0, value.find(';'));
    const auto eq = pair.find('=');
    if (eq != std::string::npos && eq > 0) cookies_[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  // ok means that an answer came, even one with an error status.
  return {.ok = true, .status = out.status, .body = std::move(out.body), .error = {}};
}

}  // namespace bv::app
