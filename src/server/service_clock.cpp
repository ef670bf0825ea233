/*
 * Gives the service's rules the system's wall-clock time, cut to whole seconds.
 */
#include "server/service_clock.h"

#include <chrono>

namespace bv::server {

std::int64_t SystemClock::now() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace bv::server
