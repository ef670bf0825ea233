#include "platform/http/curl_worker.h"

namespace bv::platform::curl {
namespace {

// Upper bound of one wait; curl's own timers and wake() end it sooner.
constexpr int idle_wait_ms = 1000;

Share make_cookie_share() {
  Share share(curl_share_init());
  // Only the worker thread touches the share, so it needs no lock callbacks.
  if (share && curl_share_setopt(share.get(), CURLSHOPT_SHARE,
                                 CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
    share.reset();
  }
  return share;
}

}  // namespace

Worker::Worker(HttpSettings settings, CompletionQueue& done)
    : settings_(settings),
      done_(done),
      multi_(global_ready() ? curl_multi_init() : nullptr),
      cookies_(multi_ ? make_cookie_share() : Share{}) {
  if (!multi_ || !cookies_) {
    broken_ = "the HTTP engine could not start";
    return;
  }
  thread_ = std::thread([this] { run(); });
}

Worker::~Worker() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(inbox_mutex_);
    inbox_.stop = true;
  }
  wake();
  thread_.join();
}

void Worker::submit(HttpClient::RequestId id, HttpRequest request) {
  if (broken_) {
    done_.push(id, transport_failure(*broken_));
    return;
  }
  {
    const std::lock_guard lock(inbox_mutex_);
    inbox_.added.emplace_back(id, std::move(request));
  }
  wake();
}

void Worker::cancel(HttpClient::RequestId id) {
  if (broken_) return;
  {
    const std::lock_guard lock(inbox_mutex_);
    inbox_.cancelled.push_back(id);
  }
  wake();
}

void Worker::wake() { curl_multi_wakeup(multi_.get()); }

void Worker::run() {
  for (;;) {
    Inbox inbox = take_inbox();
    if (inbox.stop) return;
    start_transfers(inbox);
    drop_transfers(inbox);
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    collect_finished();
    curl_multi_poll(multi_.get(), nullptr, 0, idle_wait_ms, nullptr);
  }
}

Worker::Inbox Worker::take_inbox() {
  Inbox taken;
  const std::lock_guard lock(inbox_mutex_);
  std::swap(taken, inbox_);
  return taken;
}

void Worker::start_transfers(Inbox& inbox) {
  for (auto& [id, request] : inbox.added) {
    auto transfer = std::make_unique<Transfer>(id, std::move(request));
    if (auto error = transfer->start(multi_.get(), cookies_.get(), settings_)) {
      done_.push(id, transport_failure(std::move(*error)));
      continue;
    }
    transfers_.emplace(id, std::move(transfer));
  }
}

void Worker::drop_transfers(const Inbox& inbox) {
  for (const auto id : inbox.cancelled) transfers_.erase(id);
}

void Worker::collect_finished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = Transfer::of(message->easy_handle);
    const CURLcode code = message->data.result;  // read before the erase
    done_.push(transfer->id(), transfer->finish(code));
    transfers_.erase(transfer->id());
  }
}

}  // namespace bv::platform::curl
