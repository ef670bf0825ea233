#pragma once
// Whether the network was reachable at the last connectivity check (about once a second).
namespace bv {

class InternetCheck {
 public:
  static inline bool isInternet = false;
};

}  // namespace bv
