// Network reachability read from a list of interfaces as getifaddrs gives it.
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/net/reachability.h"

namespace bv::test {
namespace {

// One entry of the list to build. An interface with several addresses appears once for each, as lo
// does below.
struct Interface {
  const char* name;
  unsigned flags;
  int family;  // AF_UNSPEC: no address
};

// Builds the linked list over storage that lives as long as the returned vector.
struct InterfaceList {
  std::vector<ifaddrs> nodes;
  std::vector<sockaddr_storage> addresses;
  // Both vectors get their full size first and never grow, so the pointers set in the loop stay
  // valid. A copy of the struct would still point into the original's storage.
  explicit InterfaceList(const std::vector<Interface>& spec) : nodes(spec.size()), addresses(spec.size()) {
    for (std::size_t i = 0; i < spec.size(); ++i) {
      nodes[i] = {};
      // The C struct wants a mutable pointer, but the names are literals, so nothing may write
      // through it.
      nodes[i].ifa_name = const_cast<char*>(spec[i].name);
      nodes[i].ifa_flags = spec[i].flags;
      addresses[i] = {};
      addresses[i].ss_family = static_cast<sa_family_t>(spec[i].family);
      nodes[i].ifa_addr = spec[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addresses[i]);
      nodes[i].ifa_next = i + 1 < spec.size() ? &nodes[i + 1] : nullptr;
    }
  }
  // data() of an empty vector need not be null, so the empty list is given as null explicitly.
  const ifaddrs* head() const { return nodes.empty() ? nullptr : nodes.data(); }
};

TEST(Reachability, AnInterfaceOtherThanLoopbackThatIsUpRunningAndAddressed) {
  // IFF_UP says the interface is switched on, IFF_RUNNING that it is operational. The eth0 case
  // with the first flag alone must not count.
  constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
  struct Case {
    std::vector<Interface> interfaces;
    bool reachable;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{}, false, "no interfaces"},
      {{{"lo", kUp | IFF_LOOPBACK, AF_INET}, {"lo", kUp | IFF_LOOPBACK, AF_INET6}}, false, "loopback only"},
      {{{"lo", kUp | IFF_LOOPBACK, AF_INET}, {"wlan0", kUp, AF_INET}}, true, "wifi with IPv4"},
      {{{"eth0", kUp, AF_INET6}}, true, "IPv6 only"},
      {{{"eth0", IFF_UP, AF_INET}}, false, "up without a carrier"},
      {{{"eth0", 0, AF_INET}}, false, "down"},
      {{{"eth0", kUp, AF_UNSPEC}}, false, "up without an address"},
      {{{"eth0", kUp, AF_PACKET}}, false, "a link-layer entry only"},
  };
  for (const auto& c : cases) {
    // A named object keeps the nodes and addresses alive while the list is walked.
    const InterfaceList list(c.interfaces);
    EXPECT_EQ(platform::any_network_up(list.head()), c.reachable) << c.what;
  }
}

}  // namespace
}  // namespace bv::test
