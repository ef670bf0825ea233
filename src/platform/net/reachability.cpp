/*
 * Tells whether a network is up, from a fresh interface list on each call or from a fixed value.
 * make_reachability picks between the two by the setting's text, and the interface variant leaves
 * the decision to any_network_up.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace bv::platform {

namespace {

class InterfaceReachability : public Reachability {
 public:
  bool reachable() override {
    ifaddrs* list = nullptr;
    // A failed query counts as offline.
    if (::getifaddrs(&list) != 0) return false;
    const bool up = any_network_up(list);
    ::freeifaddrs(list);
    return up;
  }
};

class ForcedReachability : public Reachability {
 public:
  explicit ForcedReachability(bool value) : value_(value) {}
  bool reachable() override { return value_; }

 private:
  bool value_;
};

}  // namespace

bool any_network_up(const ifaddrs* list) {
  // Both bits are needed: an interface can be enabled (IFF_UP) yet not operational (IFF_RUNNING).
  constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
  for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so this check comes before the family
    // is read.
    if (i->ifa_addr == nullptr) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    if ((i->ifa_flags & IFF_LOOPBACK) != 0 || (i->ifa_flags & kUp) != kUp) continue;
    return true;
  }
  return false;
}

std::optional<std::unique_ptr<Reachability>> make_reachability(std::string_view forced) {
  if (forced.empty()) return std::make_unique<InterfaceReachability>();
  if (forced == "online") return std::make_unique<ForcedReachability>(true);
  if (forced == "offline") return std::make_unique<ForcedReachability>(false);
  return std::nullopt;
}

}  // namespace bv::platform
