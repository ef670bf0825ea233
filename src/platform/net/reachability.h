#pragma once
// Whether a network route exists, as the connectivity indicator asks about once a second. No
// traffic is sent: on the desktop a network is reachable when an interface other than loopback
// is up, running and has an address. A setting can force either answer.
#include <memory>
#include <optional>
#include <string_view>

struct ifaddrs;

namespace bv::platform {

class Reachability {
 public:
  virtual ~Reachability() = default;
  [[nodiscard]] virtual bool reachable() = 0;
};

// The answer read from a list of interfaces as getifaddrs gives it.
[[nodiscard]] bool any_network_up(const ifaddrs* list);

// "online" and "offline" force the answer; "" asks the interfaces. None for any other text.
[[nodiscard]] std::optional<std::unique_ptr<Reachability>> make_reachability(std::string_view forced);

}  // namespace bv::platform
