#pragma once
// What ties a handler (or a registration) to the object that keeps it: destroying the
// connection, or calling disconnect(), ends the handler, so a destroyed object is never
// reached. Keep it as a member of the object whose `this` the handler uses:
//
//   clicks_ += playbtn->button->on_click.attach([this] { Play(); });
//
// Move-only; an empty connection stands for nothing. It holds the handler's life flag weakly,
// so it may outlive the hook it came from.
#include <memory>
#include <utility>
#include <vector>

namespace bv::engine {

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<bool> live) : live_(std::move(live)) {}
  Connection(Connection&& other) noexcept : live_(std::exchange(other.live_, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      live_ = std::exchange(other.live_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto live = live_.lock()) *live = false;
    live_.reset();
  }
  [[nodiscard]] bool connected() const {
    const auto live = live_.lock();
    return live && *live;
  }

 private:
  std::weak_ptr<bool> live_;
};

// Connections that end together: a screen's button handlers, or those of one showing.
class Connections {
 public:
  Connections() = default;
  Connections(Connections&&) noexcept = default;
  Connections& operator=(Connections&&) noexcept = default;

  Connections& operator+=(Connection connection) {
    std::erase_if(all_, [](const Connection& c) { return !c.connected(); });
    all_.push_back(std::move(connection));
    return *this;
  }
  void clear() { all_.clear(); }
  [[nodiscard]] std::size_t size() const { return all_.size(); }

 private:
  std::vector<Connection> all_;
};

}  // namespace bv::engine
