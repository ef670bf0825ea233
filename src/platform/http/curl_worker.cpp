/*
 * Runs HTTP transfers on one background thread through a single multi handle. submit() and
 * cancel() fill an inbox under a mutex and wake the thread, whose loop takes the whole inbox,
 * starts and drops transfers, lets curl move data, pushes finished results and sleeps. If the
 * library or its handles cannot be set up, the reason is kept and answers waiting and later
 * requests alike.
 */
#include "platform/http/curl_worker.h"

namespace bv::platform::curl {
namespace {

// Upper bound of one wait; curl's own timers and wake_locked() end it sooner.
constexpr int idle_wait_ms = 1000;

Share make_cookie_share(const Api& api) {
  Share share(api.share_init(), ShareCleanup{&api});
  // Only the worker thread touches the share, so it needs no lock callbacks.
  if (share && api.share_setopt(share.get(), CURLSHOPT_SHARE,
                                CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
    // Null tells run() that the engine cannot start.
    share.reset();
  }
  return share;
}

}  // namespace

// Members are built in declaration order: api() reads through library, so it must be set before
// the handles are made.
Worker::Engine::Engine(LibraryRef loaded)
    : library(std::move(loaded)),
      multi(api().multi_init(), MultiCleanup{&api()}),
      cookies(multi ? make_cookie_share(api()) : Share{}) {}

Worker::Worker(HttpSettings settings, CompletionQueue& done, Load load)
    : settings_(std::move(settings)), done_(done), load_(std::move(load)) {}

Worker::~Worker() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(inbox_mutex_);
    inbox_.stop = true;
    wake_locked();
  }
  thread_.join();
}

void Worker::submit(HttpClient::RequestId id, HttpRequest request) {
  std::unique_lock lock(inbox_mutex_);
  if (broken_) {
    // Copied under the lock but pushed after it, because push() runs the on_push hook, which must
    // not run while the inbox is locked.
    HttpResult failure = transport_failure(*broken_);
    lock.unlock();
    done_.push(id, std::move(failure));
    return;
  }
  inbox_.added.emplace_back(id, std::move(request));
  // The thread stays joinable even after run() has returned, so it is started at most once.
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  wake_locked();
}

void Worker::cancel(HttpClient::RequestId id) {
  const std::lock_guard lock(inbox_mutex_);
  if (broken_) return;
  inbox_.cancelled.push_back(id);
  wake_locked();
}

// The caller must hold inbox_mutex_: run() clears engine_ under it before the multi handle is
// freed. A wake-up sent before the thread waits is not lost, as curl then ends the next multi_poll
// at once.
void Worker::wake_locked() {
  // Before the thread serves it reads the inbox anyway; no handle to wake.
  if (engine_ != nullptr) engine_->api().multi_wakeup(engine_->multi.get());
}

void Worker::run() {
  Loaded loaded = load_();
  if (!loaded.library) {
    fail_all(loaded.error);
    return;
  }
  Engine engine(std::move(loaded.library));
  if (!engine.multi || !engine.cookies) {
    fail_all("the HTTP engine could not start");
    return;
  }
  {
    const std::lock_guard lock(inbox_mutex_);
    engine_ = &engine;
  }
  serve(engine);
  const std::lock_guard lock(inbox_mutex_);
  engine_ = nullptr;
}  // the transfers, the handles, then this thread's hold on the library go

void Worker::fail_all(const std::string& reason) {
  Inbox waiting;
  {
    const std::lock_guard lock(inbox_mutex_);
    // Set in the same locked section as the swap, so a request is either in `waiting` or meets
    // broken_ in submit(), and none goes unanswered.
    broken_ = reason;  // later requests fail inside submit()
    std::swap(waiting, inbox_);
  }
  for (auto& [id, request] : waiting.added) done_.push(id, transport_failure(reason));
}

void Worker::serve(Engine& engine) {
  const Api& api = engine.api();
  for (;;) {
    Inbox inbox = take_inbox();
    // Transfers still running at a stop are dropped without a result.
    if (inbox.stop) return;
    start_transfers(engine, inbox);
    // Cancels come after starts: a request sent and cancelled in the same round is started, then
    // erased. In the other order it would keep running.
    for (const auto id : inbox.cancelled) engine.transfers.erase(id);
    int running = 0;
    api.multi_perform(engine.multi.get(), &running);
    collect_finished(engine);
    api.multi_poll(engine.multi.get(), nullptr, 0, idle_wait_ms, nullptr);
  }
}

Worker::Inbox Worker::take_inbox() {
  Inbox taken;
  const std::lock_guard lock(inbox_mutex_);
  std::swap(taken, inbox_);
  return taken;
}

void Worker::start_transfers(Engine& engine, Inbox& inbox) {
  for (auto& [id, request] : inbox.added) {
    auto transfer = std::make_unique<Transfer>(engine.api(), id, std::move(request));
    if (auto error = transfer->start(engine.multi.get(), engine.cookies.get(), settings_)) {
      done_.push(id, transport_failure(std::move(*error)));
      continue;
    }
    engine.transfers.emplace(id, std::move(transfer));
  }
}

void Worker::collect_finished(Engine& engine) {
  int left = 0;
  while (CURLMsg* message = engine.api().multi_info_read(engine.multi.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = Transfer::of(engine.api(), message->easy_handle);
    const CURLcode code = message->data.result;  // read before the erase
    // finish() must come before the erase, which destroys the transfer.
    done_.push(transfer->id(), transfer->finish(code));
    engine.transfers.erase(transfer->id());
  }
}

}  // namespace bv::platform::curl
